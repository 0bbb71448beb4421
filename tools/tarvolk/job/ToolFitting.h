// Which tool drills which hole: one tool index per distinct diameter, in
// ascending order, each drilled with one of the tools at hand (the driver's
// library, or the drills of a rack) within a tolerance, or with an exact
// tool made for it.
//
// A diameter is fitted as it was read, at full precision, to each tool's
// diameter as read too (ToolAtHand): the nearest tool
// (a tie, a hole exactly between two tools, takes the smaller), or with
// FitRule::Up the smallest not smaller than the hole, and the tolerance
// measured from the hole as read. An exact tool is the diameter rounded
// once, to the 10 um the program writes (halves up; with Up the next step
// not smaller).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tarvolk.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

// A tool fitting may choose: its record, and its diameter as read, which
// every comparison with a hole takes, both sides at one precision (a
// rack's 0.126 in drill is 3.2004 mm, a hole of 0.126 in its size, though
// its record keeps 3.200 mm). The library's tools are their records.
struct ToolAtHand {
    ToolRec Tool;
    Millimetres Diameter;
};
std::vector<ToolAtHand> AtHand(std::span<const ToolRec> records);

struct FittedTool {
    int32_t Index;                  // tool index passed with each hole, 1..200
    ToolRec Tool;                   // what goes into JobToolTable[Index]
    std::vector<Millimetres> Asked; // the diameters of the holes it drills
    Millimetres Diameter;           // the tool's as read, which they were compared with
};

// A diameter no tool fits, and the tool nearest to it by the rule.
struct Refusal {
    enum class Reason { BeyondTolerance, NoneLarger, NoExactTool };
    Millimetres Diameter;
    Reason Why = Reason::BeyondTolerance;
    ToolRec Nearest{}; // the rule's pick (BeyondTolerance), the largest tool (NoneLarger)
};

struct ToolFit {
    std::vector<FittedTool> Tools;
    // Tool index for each distinct requested diameter, by diameter.
    std::vector<std::pair<Millimetres, int32_t>> IndexOfDiameter;
    // Every diameter no tool fits, ascending, when fitting failed for them.
    std::vector<Refusal> Refused;
};

// Which tool a diameter gets: the nearest, or the nearest that is not
// smaller, since fabs drill oversize.
enum class FitRule { Nearest, Up };

// How far a tool may be from the diameter asked: millimetres, or a
// percentage of the diameter.
struct FitTolerance {
    double Value = 0.1;
    bool Percent = false;

    Millimetres Allowed(Millimetres diameter) const
    {
        return Percent ? diameter * (Value / 100.0) : Millimetres(Value);
    }
};

struct FitOptions {
    bool Exact = false; // a tool made for each diameter instead of the tools at hand
    FitRule Rule = FitRule::Nearest;
    FitTolerance Tolerance;
    // The most tools a job may have: the indexes 1..MaxTools a program defines.
    int32_t MaxTools = TARVOLK_MAX_TOOL_INDEX;
};

// "0.1", "0.1mm" or "5%" (at least 0).
bool ParseFitTolerance(const std::string& text, FitTolerance& tolerance, std::string& error);
// "nearest" or "up".
bool ParseFitRule(const std::string& text, FitRule& rule, std::string& error);
// "0.1 mm" or "5%".
std::string DescribeTolerance(const FitTolerance& tolerance);

// Whether a diameter can be drilled at all: zero, negative, not finite,
// less than 1 um or beyond the driver's 32-bit field of micrometres is an
// error saying which.
bool CheckDiameter(Millimetres diameter, std::string& error);

// diameters: each checked, in any order, repeats allowed. tools: the
// driver's library or a rack's drills (unused with options.Exact). Gives
// one index per tool used, so no tool is defined twice. Fails when the
// holes need more than 200 tools (error says so), and when a diameter has
// no tool within the tolerance: every such diameter is in fit.Refused, and
// error describes the first.
bool FitTools(std::span<const Millimetres> diameters, std::span<const ToolAtHand> tools, const FitOptions& options,
              ToolFit& fit, std::string& error);

// The tool index for a hole of this diameter (0 for one not fitted).
int32_t IndexFor(const ToolFit& fit, Millimetres diameter);

// "a 0.36 mm hole has no tool within 0.1 mm: the nearest larger is T80 (0.80 mm)".
std::string RefusalText(const Refusal& refusal, const FitOptions& options);
// What to do about it: "(--fit-tolerance allows more, --exact-tools makes a tool for the hole)".
std::string RefusalAdvice(const Refusal& refusal);

// "T35".
std::string ToolLabel(int32_t number);
// "T35 (0.35 mm)".
std::string NamedTool(const ToolRec& tool);

// A tool record as the library's are made: named "T35 (0.35 mm)".
ToolRec MakeToolRecord(int32_t number, Micrometres diameter);
// The record's diameter field (plain micrometres, as the driver reads it) as its type.
Micrometres DiameterOf(const ToolRec& tool);

// "0.33 mm drilled with T35 (0.35 mm)", one per substitution; beyond
// SubstitutionLinesAtMost substitutions one line sums them up.
constexpr std::size_t SubstitutionLinesAtMost = 10;
std::vector<std::string> SubstitutionReport(const ToolFit& fit);

} // namespace tarvolk
