// A picture of what a drill program drills, as an SVG page: every hole to
// scale, a colour (and past twelve tools a mark) per tool, the legend beside
// the board, the extents, and on request the path the drill takes.
//
// Each tool's holes are one shared path of zero-length segments with round
// caps, drawn through <use>: a browser strokes a few paths instead of laying
// out an element per hole, so a page of 200000 holes stays quick to show.
#pragma once

#include <map>
#include <string>

#include "tools/tarvolk/excellon/ProgramReader.h"

namespace tarvolk {

struct MapOptions {
    double MillimetresPerUnit = 0.01;
    std::string Title;
    // Diameters (mm) of tools the program has no header for.
    std::map<int32_t, double> KnownDiameters;
    // A thin line per tool from hole to hole in the program's order.
    bool DrawPath = false;
};

std::string DrillMapSvg(const ReadProgram& program, const MapOptions& options);

} // namespace tarvolk
