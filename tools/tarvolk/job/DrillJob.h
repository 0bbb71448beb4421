// From the holes read to the job the driver drills: the coordinates in the
// driver's units, each checked against the digit count; the tools fitted
// to the diameters as read (from the driver's library, or a rack's drills);
// the board repeated over a panel; each hole's tool index.
//
// A job whose diameters no tool fits is refused in one message naming them
// all, with how many holes each has and where the first one is; where the
// list was read in millimetres only by default and reads as a board in
// inches (every hole then fits, the board at most 24 in), the message says
// so, and so does a warning where every hole is smaller than the smallest
// tool.
//
// Plated and non-plated holes are kept apart on tools of their own
// (PlatingApart.h), unless MergePlating joins them.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "hostkit/Job.h"
#include "tools/tarvolk/job/HoleList.h"
#include "tools/tarvolk/job/Panel.h"
#include "tools/tarvolk/job/PlatingApart.h"
#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/job/ToolRack.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

// The holes of one input, as read, in millimetres.
struct JobInput {
    std::string Name; // for messages: "board.csv"
    std::span<const ListedHole> Holes;
    // Read in millimetres for want of --mm or --inch: the inch hint may be given.
    bool MillimetresAssumed = false;
};

struct JobOptions {
    Resolution Units;
    int32_t Digits = 5; // the program's number of digits
    bool AllowOverflow = false;
    FitOptions Fit;
    std::span<const ToolAtHand> Tools; // the driver's library, or the rack's drills
    const ToolRack* Rack = nullptr;    // where the tools are a rack's
    PanelLayout Panel;
    bool MergePlating = false; // one tool for plated and non-plated holes, for a shop that does not plate
};

// Where a board's holes lie, their diameters included, in millimetres.
struct BoardExtent {
    Millimetres MinX, MinY, MaxX, MaxY;
};

struct DrillJob {
    std::vector<hostkit::JobTool> Tools;
    std::vector<hostkit::JobHole> Holes; // the whole panel, board after board
    ToolFit Fit;
    std::size_t BoardHoles = 0;
    BoardExtent Board; // the first board's, for a panel
    // The tools' diameters by tool number, for the map.
    std::map<int32_t, Millimetres> Diameters;
    PlatingSplit Plating;
    std::vector<std::string> Warnings;
};

bool MakeDrillJob(std::span<const JobInput> inputs, const JobOptions& options, DrillJob& job, std::string& error);

} // namespace tarvolk
