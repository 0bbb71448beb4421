#include "tools/tarvolk/job/ToolFitting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "tools/tarvolk/job/OptionNumber.h"

namespace tarvolk {
namespace {

constexpr int64_t LargestField = std::numeric_limits<int32_t>::max(); // micrometres

std::string Named(const ToolRec& tool)
{
    char text[64];
    std::snprintf(text, sizeof text, "T%ld (%s mm)", static_cast<long>(tool.ToolNumber),
                  Millimetres(tool.Diameter).c_str());
    return text;
}

// The program writes diameters to 10 um, so an exact tool is one of those.
bool ExactTool(int32_t diameter, ToolRec& tool, std::string& error)
{
    const int64_t number = (int64_t{diameter} + 5) / 10;
    if (number == 0 || number * 10 > LargestField) {
        error = "a " + Millimetres(diameter) +
                " mm hole has no exact tool: the program writes diameters from 0.01 to " +
                Millimetres(static_cast<int32_t>(LargestField / 10 * 10)) + " mm";
        return false;
    }
    tool = ToolRec{};
    char name[64];
    std::snprintf(name, sizeof name, "T%lld (%s mm)", static_cast<long long>(number),
                  Millimetres(static_cast<int32_t>(number * 10)).c_str());
    const std::size_t length = std::min<std::size_t>(std::strlen(name), sizeof tool.Name.Chars);
    tool.Name.Length = static_cast<uint8_t>(length);
    std::memcpy(tool.Name.Chars, name, length);
    tool.Diameter = static_cast<int32_t>(number * 10);
    tool.Diameter2 = tool.Diameter;
    tool.Attr2 = 4;
    tool.ToolNumber = static_cast<int32_t>(number);
    return true;
}

int64_t Distance(const ToolRec& tool, int32_t diameter) { return std::llabs(int64_t{tool.Diameter} - diameter); }

// The library entry the rule picks, or -1 when none qualifies (Up with no
// larger tool); nearest is the nearest tool of all, for the message.
int32_t PickTool(const ToolRec* library, int32_t count, int32_t diameter, FitRule rule, int32_t& nearest)
{
    int32_t best = -1;
    nearest = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (Distance(library[k], diameter) < Distance(library[nearest], diameter)) {
            nearest = k;
        }
        const bool allowed = rule == FitRule::Nearest || library[k].Diameter >= diameter;
        if (allowed && (best < 0 || Distance(library[k], diameter) < Distance(library[best], diameter))) {
            best = k;
        }
    }
    return best;
}

bool WithinTolerance(const ToolRec& tool, int32_t diameter, const FitTolerance& tolerance)
{
    const double allowed = tolerance.Percent ? diameter * tolerance.Value / 100.0 : tolerance.Value * 1000.0;
    return static_cast<double>(Distance(tool, diameter)) <= allowed + 1e-6;
}

bool LibraryTool(int32_t diameter, const ToolRec* library, int32_t count, const FitOptions& options, ToolRec& tool,
                 std::string& error)
{
    int32_t nearest = 0;
    const int32_t picked = PickTool(library, count, diameter, options.Rule, nearest);
    if (picked >= 0 && WithinTolerance(library[picked], diameter, options.Tolerance)) {
        tool = library[picked];
        return true;
    }
    const std::string asked = "a " + Millimetres(diameter) + " mm hole";
    if (picked < 0) {
        error = asked + " has no larger tool in the library; the largest is " + Named(library[nearest]) +
                " (--fit nearest takes it, --exact-tools makes a tool for the hole)";
        return false;
    }
    error = asked + " has no tool within " + DescribeTolerance(options.Tolerance) + ": the nearest" +
            (options.Rule == FitRule::Up ? " larger" : "") + " is " + Named(library[picked]) +
            " (--fit-tolerance allows more, --exact-tools makes a tool for the hole)";
    return false;
}

FittedTool& ToolEntry(ToolFit& fit, const ToolRec& tool)
{
    for (FittedTool& f : fit.Tools) {
        if (f.Tool.ToolNumber == tool.ToolNumber && f.Tool.Diameter == tool.Diameter) {
            return f;
        }
    }
    fit.Tools.push_back({static_cast<int32_t>(fit.Tools.size() + 1), tool, {}});
    return fit.Tools.back();
}

bool IsNewTool(const ToolFit& fit, const ToolRec& tool)
{
    return std::none_of(fit.Tools.begin(), fit.Tools.end(), [&](const FittedTool& f) {
        return f.Tool.ToolNumber == tool.ToolNumber && f.Tool.Diameter == tool.Diameter;
    });
}

} // namespace

int32_t Micrometres(double millimetres) { return static_cast<int32_t>(std::llround(millimetres * 1000.0)); }

bool DiameterMicrometres(double millimetres, int32_t& micrometres, std::string& error)
{
    micrometres = 0;
    if (!std::isfinite(millimetres)) {
        error = "the diameter is not a finite number";
        return false;
    }
    if (millimetres <= 0) {
        error = "the diameter must be greater than 0";
        return false;
    }
    const double rounded = std::round(millimetres * 1000.0);
    if (rounded < 1) {
        error = "the diameter is less than 0.001 mm";
        return false;
    }
    if (rounded > static_cast<double>(LargestField)) {
        error =
            "the diameter is beyond the driver's largest, " + Millimetres(static_cast<int32_t>(LargestField)) + " mm";
        return false;
    }
    micrometres = static_cast<int32_t>(rounded);
    return true;
}

bool ParseFitTolerance(const std::string& text, FitTolerance& tolerance, std::string& error)
{
    FitTolerance parsed;
    std::string_view unit;
    if (!ParseOptionNumber(text, NumberFloor::ZeroOrMore, parsed.Value, &unit) ||
        !(unit.empty() || unit == "mm" || unit == "%")) {
        error =
            "--fit-tolerance takes millimetres (0.1, 0.1mm) or a percentage of the diameter (5%), at least 0, not '" +
            text + "'";
        return false;
    }
    parsed.Percent = unit == "%";
    tolerance = parsed;
    return true;
}

bool ParseFitRule(const std::string& text, FitRule& rule, std::string& error)
{
    if (text == "nearest" || text == "up") {
        rule = text == "up" ? FitRule::Up : FitRule::Nearest;
        return true;
    }
    error = "--fit takes nearest or up, not '" + text + "'";
    return false;
}

std::string DescribeTolerance(const FitTolerance& tolerance)
{
    char text[48];
    if (tolerance.Percent) {
        std::snprintf(text, sizeof text, "%g%%", tolerance.Value);
    } else {
        std::snprintf(text, sizeof text, "%g mm", tolerance.Value);
    }
    return text;
}

std::string Millimetres(int32_t micrometres)
{
    // Two decimals where they are exact, as the program writes diameters;
    // three where a requested diameter has a finer one.
    const long long magnitude = std::llabs(micrometres);
    char text[32];
    if (magnitude % 10 == 0) {
        std::snprintf(text, sizeof text, "%s%lld.%02lld", micrometres < 0 ? "-" : "", magnitude / 1000,
                      magnitude % 1000 / 10);
    } else {
        std::snprintf(text, sizeof text, "%s%lld.%03lld", micrometres < 0 ? "-" : "", magnitude / 1000,
                      magnitude % 1000);
    }
    return text;
}

bool FitTools(const std::vector<int32_t>& diameters, const ToolRec* library, int32_t libraryCount,
              const FitOptions& options, ToolFit& fit, std::string& error)
{
    fit = ToolFit{};
    std::vector<int32_t> distinct = diameters;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (!options.Exact && libraryCount <= 0) {
        error = "the driver's tool library is empty: use --exact-tools";
        return false;
    }
    for (int32_t diameter : distinct) {
        ToolRec tool{};
        const bool found = options.Exact ? ExactTool(diameter, tool, error)
                                         : LibraryTool(diameter, library, libraryCount, options, tool, error);
        if (!found) {
            fit.Refused = diameter;
            return false;
        }
        if (IsNewTool(fit, tool) && fit.Tools.size() == TARVOLK_MAX_TOOL_INDEX) {
            error = "the holes need " + std::to_string(options.Exact ? distinct.size() : fit.Tools.size() + 1) +
                    " or more different tools; a job can have at most 200";
            return false;
        }
        FittedTool& entry = ToolEntry(fit, tool);
        entry.Asked.push_back(diameter);
        fit.IndexOfDiameter.emplace_back(diameter, entry.Index);
    }
    return true;
}

bool FitTools(const std::vector<int32_t>& diameters, const ToolRec* library, int32_t libraryCount, bool exact,
              ToolFit& fit, std::string& error)
{
    FitOptions options;
    options.Exact = exact;
    return FitTools(diameters, library, libraryCount, options, fit, error);
}

int32_t IndexFor(const ToolFit& fit, int32_t diameter)
{
    const auto found =
        std::lower_bound(fit.IndexOfDiameter.begin(), fit.IndexOfDiameter.end(), std::make_pair(diameter, INT32_MIN));
    return found != fit.IndexOfDiameter.end() && found->first == diameter ? found->second : 0;
}

std::vector<std::string> SubstitutionReport(const ToolFit& fit)
{
    std::vector<std::string> lines;
    std::size_t count = 0;
    int64_t farthest = -1;
    std::string worst;
    for (const FittedTool& f : fit.Tools) {
        for (int32_t asked : f.Asked) {
            if (asked == f.Tool.Diameter) {
                continue;
            }
            const std::string line = Millimetres(asked) + " mm drilled with " + Named(f.Tool);
            if (Distance(f.Tool, asked) > farthest) {
                farthest = Distance(f.Tool, asked);
                worst = line;
            }
            ++count;
            if (count <= SubstitutionLinesAtMost) {
                lines.push_back(line);
            }
        }
    }
    if (count > SubstitutionLinesAtMost) {
        lines = {std::to_string(count) + " diameters drilled with tools of another size, the farthest " +
                 Millimetres(static_cast<int32_t>(farthest)) + " mm off: " + worst};
    }
    return lines;
}

} // namespace tarvolk
