// --rapid-speed, --acceleration, --hit-time, --tool-change-time,
// --tool-change-at and --park: the machine model the job-cost estimate and
// the drill order use, for `drill` and `stats`.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "tools/tarvolk/report/JobCost.h"

namespace tarvolk {

// The options, each read into machine as it is given (a profile's value is
// then named by its line); machine's own values, the typical ones, stand
// for the rest.
void AddMachineOptions(CLI::App& app, MachineSettings& machine);

} // namespace tarvolk
