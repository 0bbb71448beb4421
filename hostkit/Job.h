// One drilling job as every host of ours runs it: the settings applied, the
// job's tool table filled, OpenEquip, one DrillHole per hole, CloseEquip,
// and every byte the output procedure received collected.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hostkit/DriverHost.h"
#include "tarvolk.h"

namespace hostkit {

// A parameter value by its index in the driver's parameter table.
struct ParamSetting {
    int32_t Index;
    int32_t Value;
};

// One entry of the job's tool table: JobToolTable[Index] gets this tool
// number and diameter (micrometres).
struct JobTool {
    int32_t Index;
    int32_t ToolNumber;
    int32_t Diameter;
};

// One DrillHole call, in the library's integer units.
struct JobHole {
    int32_t X;
    int32_t Y;
    int32_t Index;
};

struct JobRequest {
    std::span<const ParamSetting> Settings;
    std::span<const JobTool> Tools;
    std::span<const JobHole> Holes;
};

struct JobResult {
    std::string Program;          // every byte sent through the output procedure
    uint32_t HolesDrilled = 0;    // DrillHole calls that returned
    DriverError Error;            // Raised when the driver refused
};

// Runs the whole job; the driver's error ends it and is returned in Error.
// One job at a time per process: the output procedure has no context.
JobResult RunJob(const DriverApi& api, const JobRequest& job);

} // namespace hostkit
