/*
 * Assigns a tool to every requested hole diameter and answers questions about the result. FitTools
 * must run first: it sorts the distinct diameters, picks or makes a tool for each, and merges
 * those that end up with the same tool. IndexFor then searches the table it built, and
 * SubstitutionReport lists the diameters whose tool differs in size. Diameters are whole
 * micrometres throughout.
 */
#include "ToolFitting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarvolk {
namespace {

ToolRec ExactTool(int32_t diameter)
{
    // The program writes diameters to 10 um, so an exact tool is one of those.
    ToolRec tool{};
    // Rounds to the nearest 10 um and uses the result as the tool number: 328 and 333 both give
    // number 33 and a diameter of 330, so they share one tool.
    const int32_t number = (diameter + 5) / 10;
    diameter = number * 10;
    char name[64];
    std::snprintf(name, sizeof name, "T%d (%s mm)", static_cast<int>(number), Millimetres(diameter).c_str());
    // The name is cut to the room in the record, and its length is stored apart because no
    // terminating zero is copied.
    const std::size_t length = std::min<std::size_t>(std::strlen(name), sizeof tool.Name.Chars);
    tool.Name.Length = static_cast<uint8_t>(length);
    std::memcpy(tool.Name.Chars, name, length);
    tool.Diameter = diameter;
    tool.Diameter2 = diameter;
    tool.Attr2 = 4;
    tool.ToolNumber = number;
    return tool;
}

} // namespace

// Rounding matters because the product can fall just below the whole number, where a plain cast
// would lose a micrometre.
int32_t Micrometres(double millimetres) { return static_cast<int32_t>(std::llround(millimetres * 1000.0)); }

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

bool FitTools(const std::vector<int32_t>& diameters, const ToolRec* library, int32_t libraryCount, bool exact,
              ToolFit& fit, std::string& error)
{
    fit = ToolFit{};
    std::vector<int32_t> distinct = diameters;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (!exact && libraryCount <= 0) {
        error = "the driver's tool library is empty: use --exact-tools";
        return false;
    }
    for (int32_t diameter : distinct) {
        ToolRec tool{};
        if (exact) {
            tool = ExactTool(diameter);
        } else {
            int32_t best = 0;
            // The strict comparison keeps the earlier entry on a tie: for 325 between 300 and 350,
            // the one listed first wins. The difference is taken in 64 bits so that it cannot
            // overflow.
            for (int32_t k = 1; k < libraryCount; ++k) {
                if (std::llabs(int64_t{library[k].Diameter} - diameter) <
                    std::llabs(int64_t{library[best].Diameter} - diameter)) {
                    best = k;
                }
            }
            tool = library[best];
        }
        FittedTool* same = nullptr;
        for (FittedTool& f : fit.Tools) {
            // Number and diameter must both match, so library entries that share a number but
            // differ in size remain separate tools.
            if (f.Tool.ToolNumber == tool.ToolNumber && f.Tool.Diameter == tool.Diameter) {
                same = &f;
            }
        }
        if (same == nullptr) {
            // The limit is tested only when a new tool is needed; further diameters that share an
            // existing tool still fit.
            if (fit.Tools.size() == TARVOLK_MAX_TOOL_INDEX) {
                error = "the holes need " + std::to_string(exact ? distinct.size() : fit.Tools.size() + 1) +
                        " or more different tools; a job can have at most 200";
                return false;
            }
            fit.Tools.push_back({static_cast<int32_t>(fit.Tools.size() + 1), tool, {}});
            same = &fit.Tools.back();
        }
        same->Asked.push_back(diameter);
        // Diameters arrive in ascending order, which keeps this table sorted for the binary search
        // in IndexFor.
        fit.IndexOfDiameter.emplace_back(diameter, same->Index);
    }
    return true;
}

int32_t IndexFor(const ToolFit& fit, int32_t diameter)
{
    // INT32_MIN sorts before any tool index, so the search lands on the entry for this diameter if
    // there is one. Otherwise the result is 0, which is no tool's index because they start at 1.
    const auto found =
        std::lower_bound(fit.IndexOfDiameter.begin(), fit.IndexOfDiameter.end(), std::make_pair(diameter, INT32_MIN));
    return found != fit.IndexOfDiameter.end() && found->first == diameter ? found->second : 0;
}

std::vector<std::string> SubstitutionReport(const ToolFit& fit)
{
    std::vector<std::string> lines;
    for (const FittedTool& f : fit.Tools) {
        for (int32_t asked : f.Asked) {
            // Exact tools are reported too when rounding changed the size, as with 333 drilled at
            // 330.
            if (asked != f.Tool.Diameter) {
                lines.push_back(Millimetres(asked) + " mm drilled with T" + std::to_string(f.Tool.ToolNumber) + " (" +
                                Millimetres(f.Tool.Diameter) + " mm)");
            }
        }
    }
    return lines;
}

} // namespace tarvolk
