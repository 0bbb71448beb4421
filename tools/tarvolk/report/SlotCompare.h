// Slots and routes compared as slots, each one difference whatever its
// hits. A slot of either side is held to a slot of the other (the same
// segments, either way round) or else to the row of hits that drills it
// there, as `drill --slots drill` makes one: a hit on both ends of every
// segment, the others on its centre line between them, one place each, of
// one size, no two neighbours farther apart than the step that size and
// the cusp allow (SlotStep, Slots.h). What is left is a difference: moved
// (the whole slot or row elsewhere, within MovedWithin, of its size or
// another), resized (the same place, another size), gapped (a row of its
// size that leaves a wider gap, or stops short of an end), missing (A's,
// nothing in B) or extra (B's).
#pragma once

#include <cstddef>
#include <vector>

#include "tools/tarvolk/excellon/DrillFile.h"
#include "tools/tarvolk/report/HoleCompare.h"

namespace tarvolk {

struct CompareSlot {
    std::vector<excellon::RouteSegment> Segments;
    Millimetres Diameter;
    std::size_t Input = 0; // which file of its side
    int Line = 0;          // where it starts in that file
    bool Routed = false;   // M15 to M16; else a G85 slot
    // Where it starts, as a hole's place.
    Millimetres X() const { return Segments.front().From.X; }
    Millimetres Y() const { return Segments.front().From.Y; }
};

enum class SlotVerdict { Same, Moved, Resized, Gapped, Missing, Extra };

struct SlotMatch {
    SlotVerdict Verdict = SlotVerdict::Missing;
    bool OfA = true;                        // whose slot: A's, or B's (held to A's hits)
    std::size_t Slot = 0;                   // in its side's Slots
    std::size_t OtherSlot = HolePair::None; // the other side's slot, or none: Hits drill it
    std::vector<std::size_t> Hits;          // the other side's holes along it, in file order
    Point Offset;                           // B less A after the board's transform (moved)
    Millimetres OtherDiameter;              // the other side's size
    // Gapped: the widest gap and the most the step allows, halfway along
    // it; or the end not reached (Gap 0).
    Millimetres Gap, Step;
    Point Where;
    bool Resized = false; // moved, and of another size as well (OtherDiameter)
};

struct SlotComparison {
    std::vector<SlotMatch> Matches; // every slot of A, then B's not matched with a slot of A
    std::vector<bool> ClaimedA;     // the holes of A that drill a slot of B
    std::vector<bool> ClaimedB;
    std::size_t Count(SlotVerdict verdict) const;
    bool Same() const { return Count(SlotVerdict::Same) == Matches.size(); }
};

struct SlotSide {
    const std::vector<CompareHole>& Holes;
    const std::vector<CompareSlot>& Slots;
};

// Every segment's ends, for finding the board's transform with the holes.
std::vector<Point> SlotEnds(const std::vector<CompareSlot>& slots);

SlotComparison CompareSlots(SlotSide a, SlotSide b, const BoardTransform& transform,
                            const CompareTolerances& tolerances);

} // namespace tarvolk
