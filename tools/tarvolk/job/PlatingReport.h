// What `drill` says of plating after drilling: the non-plated holes'
// tools, the sizes whose plated and non-plated holes were kept apart, the
// inputs that do not say whether their holes are plated; or, with
// --merge-plating, the tools that drill both. Nothing where every hole is
// plated or not said.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/tarvolk/job/DrillJob.h"

namespace tarvolk {

// nonPlatedLast: the order drills tools ascending (not the inputs' order),
// so the non-plated tools come after the plated.
std::vector<std::string> PlatingReport(const DrillJob& job, std::span<const JobInput> inputs, bool nonPlatedLast);

} // namespace tarvolk
