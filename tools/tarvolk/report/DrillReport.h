// What `tarvolk drill` says of its run, as messages for standard error: the
// warnings as they were found, then what went wrong, or what was read,
// fitted and written, the read-back and what the job costs by each order.
#pragma once

#include <string>
#include <vector>

#include "tools/tarvolk/job/DrillRun.h"

namespace tarvolk {

// "349 holes", or for a panel "panel 3x2 of 349 holes = 2094 holes".
std::string HolesDrilled(const DrillOutcome& outcome);

std::vector<std::string> DrillReport(const DrillOutcome& outcome);

} // namespace tarvolk
