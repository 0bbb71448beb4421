// Which tool drills which hole: one tool index per distinct diameter, in
// ascending order, each drilled with the library tool of the nearest
// diameter (or with an exact tool made for it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tarvolk.h"

namespace tarvolk {

struct FittedTool {
    int32_t Index;              // tool index passed with each hole, 1..200
    ToolRec Tool;               // what goes into JobToolTable[Index]
    std::vector<int32_t> Asked; // the diameters (um) of the holes it drills
};

struct ToolFit {
    std::vector<FittedTool> Tools;
    // Tool index for each distinct requested diameter, by diameter.
    std::vector<std::pair<int32_t, int32_t>> IndexOfDiameter;
};

// Micrometres of a diameter in millimetres.
int32_t Micrometres(double millimetres);

// diameters: one per hole, in micrometres. library: ToolCount entries.
// Library fitting gives one index per library tool used, so no tool is
// defined twice. Fails with more than 200 tools.
bool FitTools(const std::vector<int32_t>& diameters, const ToolRec* library, int32_t libraryCount, bool exact,
              ToolFit& fit, std::string& error);

// The tool index for a hole of this diameter.
int32_t IndexFor(const ToolFit& fit, int32_t diameter);

// "0.33 mm drilled with T35 (0.35 mm)", one per substitution.
std::vector<std::string> SubstitutionReport(const ToolFit& fit);

// "0.35" for 350 um.
std::string Millimetres(int32_t micrometres);

} // namespace tarvolk
