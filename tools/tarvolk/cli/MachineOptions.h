// --rapid-speed, --hit-time and --tool-change-time: the machine settings the
// job-cost estimate uses, for `drill` and `stats`.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "tools/tarvolk/report/JobCost.h"

namespace tarvolk {

struct MachineFlags {
    std::string RapidSpeed;
    std::string HitTime;
    std::string ToolChangeTime;
};

// The options, each given its typical value as text to begin with.
void AddMachineOptions(CLI::App& app, MachineFlags& flags);

// The settings given, typical values for the rest.
bool MachineOf(const MachineFlags& flags, MachineSettings& machine, std::string& error);

} // namespace tarvolk
