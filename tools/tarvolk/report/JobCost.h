// What a drilling job costs on the machine: holes, tools, tool changes, the
// rapid travel and an estimate of the time it takes, by the machine model
// the drill order uses (tools/tarvolk/order/MachineModel.h).
//
// The machine starts at the start position (the program's origin unless
// told otherwise) with the first tool in the spindle, goes from hole to hole
// in the order given, by the tool-change position at each change of tool
// where there is one, and to the park position after the last hole where
// there is one; otherwise it is not counted going back. Travel is the
// straight line of every move. The time is each rapid move's (both axes at
// once, each accelerating to its speed and braking again), a hit per hole
// and a tool change per change of tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/tarvolk/lengths/Lengths.h"
#include "tools/tarvolk/order/MachineModel.h"

namespace tarvolk {

struct CostHole {
    Millimetres X;
    Millimetres Y;
    int32_t Tool; // any number that tells the tools apart
};

using MachineSettings = order::MachineModel;

struct JobCost {
    std::size_t Holes = 0;
    std::size_t Tools = 0;
    std::size_t ToolChanges = 0;
    double Travel = 0;  // mm, straight lines
    double Seconds = 0; // estimated machine time
};

JobCost CostOf(std::span<const CostHole> holes, const MachineSettings& machine);

// The same holes grouped by tool (ascending tool), each tool's holes in
// their order: what `--order by-tool` drills.
std::vector<CostHole> GroupedByTool(std::span<const CostHole> holes);

// "45 s", "12 min 05 s", "3 h 07 min".
std::string Duration(double seconds);

} // namespace tarvolk
