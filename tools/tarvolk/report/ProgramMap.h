// The drill map of a drill file, read by the one reader of drill text:
// shared by `map` (any drill file) and `drill --map` (the program just
// written, read back from its bytes).
#pragma once

#include <string>
#include <vector>

#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/excellon/DrillFile.h"
#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/report/DrillMap.h"

namespace tarvolk {

struct ProgramMapRequest {
    excellon::ReadOptions Reading;
    FormatStyle Style = FormatStyle::ExtendedTable; // of our programs: framed ones must be whole
    MapOptions Map;                                 // its unit is the file's own step
    std::vector<std::string> Inputs;                // the map may name none of these
};

// What the map draws of a file, on the grid of its finest step.
MapContent MapContentOf(const excellon::DrillFile& file, Resolution& grid);

// Reads bytes and draws the SVG page; notes gets what the reading assumed
// and any tool drawn without a diameter. A program of ours cut off (no
// M30, or ending in its header) is an error.
bool ProgramMapPage(const ProgramMapRequest& request, const std::string& bytes, std::string& page,
                    std::vector<std::string>& notes, std::string& error);

// The same page, written to path.
bool WriteProgramMap(const ProgramMapRequest& request, const std::string& bytes, const std::string& path,
                     std::vector<std::string>& notes, std::string& error);

} // namespace tarvolk
