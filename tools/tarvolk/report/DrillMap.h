// A picture of what a drill program drills, as an SVG page: every hole and
// slot to scale, a colour (and past twelve tools a mark) per tool, the
// legend beside the board, the extents, and on request the path the drill
// takes.
//
// Each tool's holes are one shared path of zero-length segments with round
// caps, drawn through <use>: a browser strokes a few paths instead of laying
// out an element per hole, so a page of 200000 holes stays quick to show.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

// What the map draws, on a grid of whole units (MapOptions::Grid).
struct MapHole {
    int64_t X;
    int64_t Y;
    int32_t ToolNumber;
};

// A slot or a routed path, a piece at a time: lines, or arcs about a centre.
struct MapSegment {
    int64_t FromX, FromY, ToX, ToY;
    bool Arc = false;
    bool Clockwise = false;
    int64_t CentreX = 0, CentreY = 0;
};

struct MapSlot {
    int32_t ToolNumber;
    std::vector<MapSegment> Segments;
};

struct MapContent {
    std::vector<MapHole> Holes;
    std::vector<MapSlot> Slots;
    std::map<int32_t, Millimetres> Diameters; // by tool number, as the file defines them
};

// A panel of boards: the first board's extent (its holes with their
// diameters), repeated at the pitch, drawn as one dashed outline a board.
struct MapPanel {
    int32_t Columns = 1;
    int32_t Rows = 1;
    Millimetres PitchX, PitchY;
    Millimetres MinX, MinY, MaxX, MaxY;
};

struct MapOptions {
    Resolution Grid;
    std::string Title;
    // Diameters of tools the program has no header for.
    std::map<int32_t, Millimetres> KnownDiameters;
    // A thin line per tool from hole to hole in the program's order.
    bool DrawPath = false;
    // The boards of a panel, outlined and named below the board.
    std::optional<MapPanel> Panel;
};

std::string DrillMapSvg(const MapContent& program, const MapOptions& options);

} // namespace tarvolk
