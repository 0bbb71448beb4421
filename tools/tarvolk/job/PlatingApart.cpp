/*
 * Splits the tools of a finished fit into a plated group followed by a non-plated one, and gives a
 * second drill wherever both would use the same tool. KeepPlatingApart builds the new list in a
 * ToolFit of its own, asking SecondDrill first and NearestOther only when a rack has no spare
 * left. IndexDiameters then moves the diameters over to the new indexes, which NonPlatedIndexFor
 * looks up for the non-plated holes. The caller's fit is rewritten only when every tool has found
 * its place.
 */
#include "tools/tarvolk/job/PlatingApart.h"

#include <algorithm>
#include <cmath>

#include "tools/tarvolk/lengths/LengthText.h"

namespace tarvolk {
namespace {

// How far above the plated tool's number a second drill of the library's is numbered.
constexpr int32_t TwinNumberOffset = 1000;

// The binary search needs sorted to be ascending, as the callers' lists of diameters are.
bool Among(std::span<const Millimetres> sorted, Millimetres diameter)
{
    return std::binary_search(sorted.begin(), sorted.end(), diameter);
}

// Which of the fit's tools (by index) the diameters use.
std::vector<bool> ToolsUsed(std::span<const Millimetres> diameters, const ToolFit& fit)
{
    // Tool indexes count from 1, so the list has one slot more than there are tools and slot 0
    // belongs to none.
    std::vector<bool> used(fit.Tools.size() + 1, false);
    for (const Millimetres d : diameters) {
        used[static_cast<std::size_t>(IndexFor(fit, d))] = true;
    }
    return used;
}

std::vector<Millimetres> AskedAmong(const FittedTool& tool, std::span<const Millimetres> diameters)
{
    std::vector<Millimetres> asked;
    std::copy_if(tool.Asked.begin(), tool.Asked.end(), std::back_inserter(asked),
                 [&](Millimetres d) { return Among(diameters, d); });
    return asked;
}

bool NumberTaken(const std::vector<FittedTool>& tools, int32_t number)
{
    return std::any_of(tools.begin(), tools.end(), [&](const FittedTool& t) { return t.Tool.ToolNumber == number; });
}

// A second drill of the tool's size, numbered apart from every tool of the
// job: the rack's spare, else a number of its own.
bool SecondDrill(const ToolRec& first, const ToolRack* rack, const ToolFit& fit, const ToolFit& apart, ToolRec& second)
{
    const int32_t number = first.ToolNumber; // copies: the record is packed
    if (rack != nullptr) {
        // A rack's tools must be drills it really has, so no number is made up here. A spare
        // already given out in apart is passed over, and false means none is left.
        for (const RackDrill& drill : rack->Drills) {
            if (drill.SpareOf == number && !NumberTaken(apart.Tools, drill.Tool.ToolNumber)) {
                second = drill.Tool;
                return true;
            }
        }
        return false;
    }
    // T100 gets 1100, or 1101 where 1100 is taken. Both lists are searched: fit holds tools that
    // may not have been placed yet, and apart the second drills numbered so far.
    int32_t twin = number + TwinNumberOffset;
    while (NumberTaken(fit.Tools, twin) || NumberTaken(apart.Tools, twin)) {
        ++twin;
    }
    second = MakeToolRecord(twin, DiameterOf(first));
    return true;
}

// Drill stays null when the rack lists nothing but the tool itself and spares. It points into the
// rack, which must outlive it.
struct NearDrill {
    const RackDrill* Drill = nullptr;
    bool Fits = false;
};

// Where the rack has no spare of the size: the other drill nearest to it,
// and whether it is free and the rule and tolerance allow it for the
// non-plated holes it would drill.
NearDrill NearestOther(const FittedTool& tool, const std::vector<Millimetres>& asked, const ToolRack& rack,
                       const FitOptions& options, const ToolFit& fit, const ToolFit& apart)
{
    NearDrill best;
    double bestApart = 0;
    for (const RackDrill& drill : rack.Drills) {
        const int32_t number = drill.Tool.ToolNumber;
        if (number == tool.Tool.ToolNumber || drill.SpareOf != 0) {
            continue;
        }
        const bool free = !NumberTaken(fit.Tools, number) && !NumberTaken(apart.Tools, number);
        // The fit is run with this one drill as all there is at hand, so the rule and tolerance
        // are applied by the same code as for the whole job. A drill already in use is not tried,
        // and the error text is dropped.
        const ToolAtHand one{drill.Tool, drill.Diameter};
        ToolFit alone;
        std::string error;
        const bool fits = free && FitTools(asked, std::span(&one, 1), options, alone, error);
        const double off = std::fabs(drill.Diameter.Value - tool.Diameter.Value);
        // A drill that fits beats one that does not, however near that one is; between two alike
        // the nearer wins, and on a tie the earlier in the rack. For a 1.00 mm tool, a 1.05 mm
        // drill in use gives way to a free 1.10 mm one that fits.
        if (best.Drill == nullptr || (fits && !best.Fits) || (fits == best.Fits && off < bestApart)) {
            best = {&drill, fits};
            bestApart = off;
        }
    }
    return best;
}

std::string WhyNotTaken(const NearDrill& near, const FittedTool& tool, const ToolFit& fit, const ToolFit& apart,
                        const FitOptions& options)
{
    if (near.Drill == nullptr) {
        return "the rack has no other drill";
    }
    const RackDrill& drill = *near.Drill;
    const int32_t number = drill.Tool.ToolNumber;
    const std::string named = ToolLabel(number) + " (" + MillimetresText(drill.Diameter) + " mm)";
    // Tested before the distance, since a drill in use was never put to the fit and may well be
    // within tolerance.
    if (NumberTaken(fit.Tools, number) || NumberTaken(apart.Tools, number)) {
        return "the nearest other drill, " + named + ", drills other holes of the job";
    }
    return "the nearest other drill, " + named + ", is " +
           MillimetresText(Millimetres(std::fabs(drill.Diameter.Value - tool.Diameter.Value))) +
           " mm off, which --fit " + (options.Rule == FitRule::Up ? "up" : "nearest") + " within " +
           DescribeTolerance(options.Tolerance) + " does not allow";
}

void IndexDiameters(std::span<const Millimetres> plated, std::span<const Millimetres> nonPlated,
                    const std::vector<int32_t>& platedIndex, const std::vector<int32_t>& nonPlatedIndex, ToolFit& fit,
                    PlatingSplit& split)
{
    std::vector<std::pair<Millimetres, int32_t>> platedOfDiameter;
    // The entries are walked in the fit's order, so both new lists stay ascending as the lookups
    // need. A diameter that is both plated and non-plated goes into both, with a different index
    // in each.
    for (const auto& [diameter, index] : fit.IndexOfDiameter) {
        const auto i = static_cast<std::size_t>(index);
        if (Among(plated, diameter)) {
            platedOfDiameter.emplace_back(diameter, platedIndex[i]);
        }
        if (Among(nonPlated, diameter)) {
            split.NonPlatedIndex.emplace_back(diameter, nonPlatedIndex[i]);
        }
    }
    fit.IndexOfDiameter = std::move(platedOfDiameter);
}

} // namespace

// Say the fit has T100, T101 and T102, the plated holes use the first two and the non-plated the
// last two. Without a rack the result is T100, T101, T1101, T102 with indexes 1 to 4,
// NonPlatedTools is 3 and 4, and Twins holds the pair T101 and T1101.
bool KeepPlatingApart(std::span<const Millimetres> plated, std::span<const Millimetres> nonPlated, const ToolRack* rack,
                      const FitOptions& options, ToolFit& fit, PlatingSplit& split, std::string& error)
{
    split = PlatingSplit{};
    const std::vector<bool> usedPlated = ToolsUsed(plated, fit);
    const std::vector<bool> usedNonPlated = ToolsUsed(nonPlated, fit);
    ToolFit apart;
    // From a tool's index in the old fit to its index in the new list; 0 where that group does not
    // use the tool.
    std::vector<int32_t> platedIndex(usedPlated.size(), 0);
    std::vector<int32_t> nonPlatedIndex(usedPlated.size(), 0);
    // All plated tools go in before any non-plated one, so the search for second drills below sees
    // every number they hold.
    for (const FittedTool& tool : fit.Tools) {
        if (usedPlated[static_cast<std::size_t>(tool.Index)]) {
            platedIndex[static_cast<std::size_t>(tool.Index)] = static_cast<int32_t>(apart.Tools.size() + 1);
            apart.Tools.push_back({platedIndex[static_cast<std::size_t>(tool.Index)], tool.Tool,
                                   AskedAmong(tool, plated), tool.Diameter});
        }
    }
    for (const FittedTool& tool : fit.Tools) {
        const auto i = static_cast<std::size_t>(tool.Index);
        if (!usedNonPlated[i]) {
            continue;
        }
        ToolRec drill = tool.Tool;
        NearDrill near;
        if (usedPlated[i] && !SecondDrill(tool.Tool, rack, fit, apart, drill)) {
            // SecondDrill fails only where there is a rack, so rack is not null here.
            near = NearestOther(tool, AskedAmong(tool, nonPlated), *rack, options, fit, apart);
            if (!near.Fits) {
                // The loop goes on after a tool without a second drill, so that Lacking names all
                // of them at once. LackingWhy grows in step with it.
                split.Lacking.push_back(tool.Index);
                split.LackingWhy.push_back(WhyNotTaken(near, tool, fit, apart, options));
                continue;
            }
            drill = near.Drill->Tool;
        }
        if (apart.Tools.size() == static_cast<std::size_t>(options.MaxTools)) {
            const std::string most = std::to_string(options.MaxTools);
            error = "the holes need more than " + most +
                    " tools with the plated and the non-plated apart; a job can have at most " + most +
                    " (--merge-plating drills them together)";
            return false;
        }
        if (usedPlated[i]) {
            // near.Fits is still false when a spare or a library twin was found, so Near marks
            // only a drill of another size.
            split.Twins.push_back({tool.Tool, drill, near.Fits, near.Fits ? near.Drill->Diameter : tool.Diameter});
        }
        nonPlatedIndex[i] = static_cast<int32_t>(apart.Tools.size() + 1);
        split.NonPlatedTools.push_back(nonPlatedIndex[i]);
        // A second drill is of the first's size as read: a spare, or the library's number 1000 above.
        apart.Tools.push_back({nonPlatedIndex[i], drill, AskedAmong(tool, nonPlated), tool.Diameter});
    }
    // Must come before fit is touched: a lacking tool has no new index, and its diameters would be
    // mapped to 0.
    if (!split.Lacking.empty()) {
        return false;
    }
    IndexDiameters(plated, nonPlated, platedIndex, nonPlatedIndex, fit, split);
    fit.Tools = std::move(apart.Tools);
    split.Apart = true;
    return true;
}

// Takes fit as fitting left it. After KeepPlatingApart its IndexOfDiameter holds plated diameters
// alone, and non-plated ones could no longer be looked up.
std::vector<ToolRec> SharedTools(std::span<const Millimetres> plated, std::span<const Millimetres> nonPlated,
                                 const ToolFit& fit)
{
    const std::vector<bool> usedPlated = ToolsUsed(plated, fit);
    const std::vector<bool> usedNonPlated = ToolsUsed(nonPlated, fit);
    std::vector<ToolRec> shared;
    for (const FittedTool& tool : fit.Tools) {
        const auto i = static_cast<std::size_t>(tool.Index);
        if (usedPlated[i] && usedNonPlated[i]) {
            shared.push_back(tool.Tool);
        }
    }
    return shared;
}

int32_t NonPlatedIndexFor(const PlatingSplit& split, Millimetres diameter)
{
    const auto found = std::lower_bound(split.NonPlatedIndex.begin(), split.NonPlatedIndex.end(), diameter,
                                        [](const auto& entry, Millimetres d) { return entry.first < d; });
    // The search stops at the first entry not below diameter, which may be a larger one: with
    // entries for 0.8 and 1.0, 0.9 lands on 1.0. Hence the test for equality before its index is
    // used.
    return found != split.NonPlatedIndex.end() && found->first == diameter ? found->second : 0;
}

} // namespace tarvolk
