// Two sets of holes matched as multisets: each hole of A paired with at
// most one of B, the nearest first. A pair within the position and diameter
// tolerances is the same hole; what is left is a difference: resized (the
// same place, another diameter), moved (a hole of B near one of A, beyond
// the position tolerance), missing (in A alone) or extra (in B alone).
// A whole-board shift or mirror (BoardTransform.h) is found first, and the
// holes of A compared after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/tarvolk/lengths/Lengths.h"
#include "tools/tarvolk/report/BoardTransform.h"

namespace tarvolk {

struct CompareHole {
    Millimetres X;
    Millimetres Y;
    Millimetres Diameter;
    std::size_t Input = 0; // which file of its side
    int Line = 0;          // where it stands in that file (0: nowhere)
};

struct CompareTolerances {
    Millimetres Position = Millimetres(0.01);
    Millimetres Diameter = Millimetres(0.01);
    // How far a hole of B may be from one of A to be that hole moved.
    Millimetres MovedWithin = Millimetres(1.0);
    // The highest ridge two neighbouring hits of a slot may leave, as
    // `drill --slot-cusp` has it: the step a row of hits is held to.
    Millimetres SlotCusp = Millimetres(0.01);
};

// A pair of holes, or one alone (the other index none).
struct HolePair {
    static constexpr std::size_t None = SIZE_MAX;
    std::size_t A = None;
    std::size_t B = None;
};

struct HoleComparison {
    BoardTransform Transform; // what was undone before the holes were paired
    std::size_t Matched = 0;
    std::vector<HolePair> Matches; // the Matched pairs, within both tolerances
    std::vector<HolePair> Missing; // A alone
    std::vector<HolePair> Extra;   // B alone
    std::vector<HolePair> Moved;
    std::vector<HolePair> Resized;
    bool Same() const
    {
        return Transform.Kind == TransformKind::None && Missing.empty() && Extra.empty() && Moved.empty() &&
               Resized.empty();
    }
};

HoleComparison CompareHoles(const std::vector<CompareHole>& a, const std::vector<CompareHole>& b,
                            const CompareTolerances& tolerances);
// After the transform, the holes claimed (by a slot: SlotCompare.h) left out.
HoleComparison CompareHoles(const std::vector<CompareHole>& a, const std::vector<CompareHole>& b,
                            const CompareTolerances& tolerances, const BoardTransform& transform,
                            const std::vector<bool>& claimedA, const std::vector<bool>& claimedB);

// The holes of each size on either side, each at its own diameter to the
// micrometre (as the report shows it), never merged across the tolerance.
// A size differs where its counts differ beyond the pairs taken as the same
// within the diameter tolerance across two sizes (a 0.33 mm hole of A and
// a 0.35 mm one of B: one less at 0.33 in B, one more at 0.35, explained).
struct SizeCount {
    Millimetres Diameter;
    std::size_t A = 0;
    std::size_t B = 0;
    bool Differs = false;
};
struct SameAcross { // the diameters of a pair taken as the same
    Millimetres A;
    Millimetres B;
};
std::vector<SizeCount> CountSizes(const std::vector<CompareHole>& a, const std::vector<CompareHole>& b,
                                  const std::vector<SameAcross>& same);
// The pairs of the comparison whose sizes differ (as the table shows them).
std::vector<SameAcross> AcrossSizes(const HoleComparison& comparison, const std::vector<CompareHole>& a,
                                    const std::vector<CompareHole>& b);

// The resized pairs grouped by their sizes (A's, then B's), for the report:
// "0.33 mm -> 0.40 mm: 12 holes".
struct ResizeGroup {
    Millimetres From;
    Millimetres To;
    std::vector<std::size_t> Pairs; // indices into HoleComparison::Resized
};
std::vector<ResizeGroup> GroupResized(const HoleComparison& comparison, const std::vector<CompareHole>& a,
                                      const std::vector<CompareHole>& b);

} // namespace tarvolk
