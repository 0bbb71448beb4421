// `tarvolk tools --json`: the driver's tool library, or a rack's drills, as
// one JSON document (docs/json-reports.md gives its fields).
#pragma once

#include <span>
#include <string>

#include "tarvolk.h"
#include "tools/tarvolk/job/ToolRack.h"

namespace tarvolk {

// The library's tools in table order, each with its name.
std::string LibraryJson(std::span<const ToolRec> tools);
std::string RackJson(const ToolRack& rack);

} // namespace tarvolk
