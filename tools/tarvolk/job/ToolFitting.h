// Which tool drills which hole: one tool index per distinct diameter, in
// ascending order, each drilled with a tool of the driver's library (the
// nearest, or the nearest larger) within a tolerance, or with an exact tool
// made for it.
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
    // The diameter (um) that no tool fits when fitting failed, else 0.
    int32_t Refused = 0;
};

// Which library tool a diameter gets: the nearest (ties take the smaller),
// or the nearest that is not smaller, since fabs drill oversize.
enum class FitRule { Nearest, Up };

// How far a library tool may be from the diameter asked: millimetres, or a
// percentage of the diameter.
struct FitTolerance {
    double Value = 0.1;
    bool Percent = false;
};

struct FitOptions {
    bool Exact = false; // a tool made for each diameter instead of the library's
    FitRule Rule = FitRule::Nearest;
    FitTolerance Tolerance;
};

// "0.1", "0.1mm" or "5%" (at least 0).
bool ParseFitTolerance(const std::string& text, FitTolerance& tolerance, std::string& error);
// "nearest" or "up".
bool ParseFitRule(const std::string& text, FitRule& rule, std::string& error);
// "0.10 mm" or "5%".
std::string DescribeTolerance(const FitTolerance& tolerance);

// Micrometres of a diameter in millimetres, checked before it is converted:
// zero, negative, not finite, less than 1 um or beyond the driver's 32-bit
// field of micrometres is an error saying which.
bool DiameterMicrometres(double millimetres, int32_t& micrometres, std::string& error);

// Micrometres of a diameter in millimetres, unchecked (for diameters the
// program itself wrote).
int32_t Micrometres(double millimetres);

// diameters: one per hole, in micrometres, each checked. library:
// libraryCount entries. Library fitting gives one index per library tool
// used, so no tool is defined twice. Fails with more than 200 tools, and for
// a diameter no tool fits within the tolerance (fit.Refused names it).
bool FitTools(const std::vector<int32_t>& diameters, const ToolRec* library, int32_t libraryCount,
              const FitOptions& options, ToolFit& fit, std::string& error);
bool FitTools(const std::vector<int32_t>& diameters, const ToolRec* library, int32_t libraryCount, bool exact,
              ToolFit& fit, std::string& error);

// The tool index for a hole of this diameter.
int32_t IndexFor(const ToolFit& fit, int32_t diameter);

// "0.33 mm drilled with T35 (0.35 mm)", one per substitution; beyond
// SubstitutionLinesAtMost substitutions one line sums them up.
constexpr std::size_t SubstitutionLinesAtMost = 10;
std::vector<std::string> SubstitutionReport(const ToolFit& fit);

// "0.35" for 350 um.
std::string Millimetres(int32_t micrometres);

} // namespace tarvolk
