// Reads Excellon drill files written by other programs into a hole list:
// inch or metric (INCH/METRIC, M71/M72), leading or trailing zeros kept
// (LZ/TZ) with the number format of the header, decimal coordinates, tool
// definitions TnCd in the header or the body, absolute and incremental
// coordinates (G90/G91), R repeat codes, ';' comments. Routed paths and
// slots are no holes: they are reported, not imported.
//
// Where the header names no zeros, the writer's comments (;FORMAT={...})
// decide, then the digits of the coordinates; the choice is reported.
#pragma once

#include <string>
#include <vector>

#include "tools/tarvolk/job/HoleList.h"

namespace tarvolk {

struct ImportResult {
    std::vector<ListedHole> Holes; // millimetres
    std::vector<std::string> Notes;
};

// What the user says about the file, over what it says itself.
struct ImportOptions {
    std::string Zeros;  // "lz" or "tz"; empty: as the file says
    std::string Format; // "I:D"; empty: as the file says
};

bool ImportExcellon(const std::string& text, const std::string& name, ImportResult& result, std::string& error,
                    const ImportOptions& options = {});

} // namespace tarvolk
