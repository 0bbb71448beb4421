// A picture of what a drill program drills, as an SVG page: every hole to
// scale, a colour and a symbol per tool, a legend and the extents.
#pragma once

#include <map>
#include <string>

#include "ProgramReader.h"

namespace tarvolk {

struct MapOptions {
    double MillimetresPerUnit = 0.01;
    std::string Title;
    // Diameters (mm) of tools the program has no header for.
    std::map<int32_t, double> KnownDiameters;
};

std::string DrillMapSvg(const ReadProgram& program, const MapOptions& options);

} // namespace tarvolk
