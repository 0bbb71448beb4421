// What a drilling job costs on the machine: holes, tools, tool changes, the
// rapid travel between holes and an estimate of the time it takes.
//
// The machine starts at the start position (the program's origin unless
// told otherwise), goes from hole to hole in the order given and is not
// counted going back. Travel is the straight line between consecutive holes.
// The time model moves both axes at once, each at the rapid speed, so a move
// takes as long as its longer axis needs (max(|dx|, |dy|) / speed), which is
// how a rapid move runs on a machine whose axes are driven separately;
// acceleration is left out. The first tool is in the spindle at the start:
// a tool change is a hole whose tool differs from the one before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarvolk {

struct CostHole {
    double X; // millimetres
    double Y;
    int32_t Tool; // any number that tells the tools apart
};

// Typical values for a small PCB drilling machine, to be set by the user:
// 250 mm/s (15 m/min) rapids, 0.15 s for a hit (down, drill, up) and 30 s
// for a tool change, the time of about 200 hits.
struct MachineSettings {
    double RapidSpeed = 250;    // mm/s, each axis
    double HitTime = 0.15;      // s
    double ToolChangeTime = 30; // s
    double StartX = 0;          // mm
    double StartY = 0;
};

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
