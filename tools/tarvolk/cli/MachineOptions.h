// --rapid-speed, --acceleration, --hit-time, --tool-change-time,
// --tool-change-at and --park: the machine model the job-cost estimate and
// the drill order use, for `drill` and `stats`.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "tools/tarvolk/report/JobCost.h"

namespace tarvolk {

struct MachineFlags {
    std::string RapidSpeed;
    std::string Acceleration;
    std::string HitTime;
    std::string ToolChangeTime;
    std::string ToolChangeAt;
    std::string Park;
};

// The options, each given its typical value as text to begin with.
void AddMachineOptions(CLI::App& app, MachineFlags& flags);

// The settings given, typical values for the rest.
bool MachineOf(const MachineFlags& flags, MachineSettings& machine, std::string& error);

} // namespace tarvolk
