// `tarvolk stats --json`: the program's holes, tools and costs by order as
// one JSON document (docs/json-reports.md gives its fields).
#pragma once

#include <string>
#include <vector>

#include "tools/tarvolk/report/ProgramStats.h"

namespace tarvolk {

// name is the program as messages name it; notes are the reading's, as
// said on standard error.
std::string StatsJson(const std::string& name, const ProgramHoles& holes, const MachineSettings& machine);

} // namespace tarvolk
