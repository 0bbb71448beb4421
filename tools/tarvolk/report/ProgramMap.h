// The drill map of a program the driver wrote, read back from its bytes:
// shared by `map` and by `drill --map`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/report/DrillMap.h"

namespace tarvolk {

struct ProgramMapRequest {
    ProgramSettings Settings;
    MapOptions Map;
    std::vector<std::string> Inputs; // the map may name none of these
};

// Reads bytes back in their coding and draws the SVG page; notes gets what
// the reading assumed and any tool drawn without a diameter.
bool ProgramMapPage(const ProgramMapRequest& request, const std::string& bytes, std::string& page,
                    std::vector<std::string>& notes, std::string& error);

// The same page, written to path.
bool WriteProgramMap(const ProgramMapRequest& request, const std::string& bytes, const std::string& path,
                     std::vector<std::string>& notes, std::string& error);

} // namespace tarvolk
