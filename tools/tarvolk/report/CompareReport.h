// What `tarvolk compare` found, and its report as text: same or not, the
// tolerances, the transform, the holes of each size on either side, then
// every difference by kind, each hole with its file and line (past
// ListedPerKind of a kind, their number).
#pragma once

#include <string>
#include <vector>

#include "tools/tarvolk/report/CompareSide.h"
#include "tools/tarvolk/report/HoleCompare.h"

namespace tarvolk {

struct CompareOutcome {
    CompareSide A, B;
    CompareTolerances Tolerances;
    bool PositionGiven = false; // --tolerance; else the coarser unit's
    std::string PositionFrom;   // the file whose unit it is (empty: none)
    HoleComparison Comparison;  // the holes that drill no slot of the other side
    SlotComparison Slots;
    std::vector<SizeCount> Sizes;
    std::size_t SameAcrossSizes = 0;  // pairs the same within the diameter tolerance, at two sizes
    std::vector<SizeCount> SlotSizes; // each slot, or row of hits that drills one, once
    std::vector<ResizeGroup> Resized;
    bool HasSlots() const { return !A.Slots.empty() || !B.Slots.empty(); }
    bool Same() const { return Comparison.Same() && Slots.Same(); }
};

// Compares the sides and counts their sizes: the board's transform found
// from the holes and the slots' ends, the slots held first (SlotCompare.h),
// then the holes they leave.
void CompareSides(CompareOutcome& outcome);

// Where the sides differ and read the same (or more than half of A's holes
// more the same) with the hole lists read in millimetres for want of --mm
// taken as inches: drill's hint, "if in.csv is in inches, --inch reads it
// so", and what it would change; else empty.
std::string InchHint(const CompareOutcome& outcome);

inline constexpr std::size_t ListedPerKind = 20;

// "board.drl:15", or the name alone for a hole without a line.
std::string PlaceOf(const CompareSide& side, const CompareHole& hole);
// "the coarser unit (0.01 mm, of board.nc)" or "--tolerance".
std::string PositionToleranceSource(const CompareOutcome& outcome);

std::string CompareText(const CompareOutcome& outcome);

// A table of sizes with each side's count ("holes by size", "slots by
// size"), a size whose counts differ marked *.
void SizeRows(std::string& out, const std::string& heading, const std::vector<SizeCount>& sizes);

} // namespace tarvolk
