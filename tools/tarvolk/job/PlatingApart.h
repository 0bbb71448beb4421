// Plated and non-plated holes kept apart, as `drill` does by default: no
// tool drills both, so the program tells them apart, and a fab can drill
// the non-plated holes in a second pass after plating.
//
// A hole is non-plated where its drill file or its input's name says so
// (excellon/Plating.h); every other hole, plated or not said, goes with the
// plated: a file that says nothing is most often a board's only drill file
// or its plated one (the non-plated file says so, by its attributes or its
// name), and the jobs of such files stay as they were.
//
// The tools of the plated holes come first, in fitting's order, then those
// of the non-plated ones, so tools ascending drill the plated holes first.
// A tool both would share is given twice: the non-plated holes take a
// second drill of its size. The driver changes tools only where the tool
// number changes, and defines each number once, so the second needs a
// number of its own: a spare of that size in the rack (the drills a rack
// lists after the first of a size), or, with the driver's library or exact
// tools, the number 1000 above the first (T1100 beside T100; the next free
// above it where that is taken). A rack without the spare cannot keep the
// holes apart: the job is refused, naming the drills (see DrillJob.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/job/ToolRack.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

struct PlatingTwin {
    ToolRec Plated;
    ToolRec NonPlated; // the second drill of its size
    // A rack without a spare of the size: the nearest other drill the fit
    // allows, its diameter as read.
    bool Near = false;
    Millimetres NearDiameter;
};

struct PlatingSplit {
    bool Apart = false; // the job has non-plated holes, on tools of their own
    // The non-plated holes' tool index by diameter, ascending (the plated
    // holes' is the fit's IndexOfDiameter).
    std::vector<std::pair<Millimetres, int32_t>> NonPlatedIndex;
    std::vector<int32_t> NonPlatedTools; // their indexes, ascending
    std::vector<PlatingTwin> Twins;
    // Not apart: the fit's indexes of the rack's drills that plated and
    // non-plated holes would share, for want of a spare.
    std::vector<int32_t> Lacking;
    std::vector<std::string> LackingWhy; // beside each: the nearest other drill, and why it is not taken
    // With --merge-plating: the tools that drill holes of both.
    std::vector<ToolRec> Shared;
};

// plated and nonPlated: the distinct diameters of each (ascending), which
// fit gave tools to (fit.Refused empty). Rewrites fit as the job's tools
// with the non-plated holes apart; rack, where the tools are a rack's,
// gives the second drills: a spare of the size, else the nearest other
// drill that options' rule and tolerance allow for the non-plated holes.
// Fails with split.Lacking, or where the job would need more than
// options.MaxTools tools (error says so).
bool KeepPlatingApart(std::span<const Millimetres> plated, std::span<const Millimetres> nonPlated, const ToolRack* rack,
                      const FitOptions& options, ToolFit& fit, PlatingSplit& split, std::string& error);

// --merge-plating: the tools of fit that drill holes of both.
std::vector<ToolRec> SharedTools(std::span<const Millimetres> plated, std::span<const Millimetres> nonPlated,
                                 const ToolFit& fit);

// The tool index of a non-plated hole of this diameter (0 for none).
int32_t NonPlatedIndexFor(const PlatingSplit& split, Millimetres diameter);

} // namespace tarvolk
