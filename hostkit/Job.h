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
    // Receives the bytes instead of JobResult::Program when set (a host that
    // streams or only counts them).
    TarvolkOutputProc Output = nullptr;
};

struct JobResult {
    std::string Program;       // every byte sent through the output procedure
    uint32_t HolesDrilled = 0; // DrillHole calls that returned
    DriverError Error;         // Raised when the driver refused
};

// Stores each setting with SetParamValue.
void ApplySettings(const DriverApi& api, std::span<const ParamSetting> settings);
// Fills the job's tool table entries named by the tools.
void FillJobTools(const DriverApi& api, std::span<const JobTool> tools);

// The output procedure of our hosts: appends every byte to the string last
// given to CollectOutputInto (bytes with no string set are dropped).
void TARVOLK_CALL CollectOutput(const uint8_t* buffer, int32_t count);
// Where CollectOutput appends from now on; returns where it appended before.
std::string* CollectOutputInto(std::string* program);

// Runs the whole job; the driver's error ends it and is returned in Error.
// One job at a time per process: the output procedure has no context.
// The bytes go to JobResult::Program through a procedure of RunJob's own,
// so the string CollectOutput appends to is left as it was.
JobResult RunJob(const DriverApi& api, const JobRequest& job);

} // namespace hostkit
