/*
 * Turns the slot matches of a finished comparison into size counts, summary words and the listing
 * of the text report. A match indexes a slot on the side its OfA flag names, and finds its
 * counterpart on the other side either through OtherSlot or through Hits, a row of holes; the
 * helpers here hide that difference. SlotSection prints the table in o.SlotSizes as it finds it,
 * then the totals of drilled rows, then sorts the matches by verdict and lists the differences.
 * Sides are printed A first, whichever side a match belongs to.
 */
#include "tools/tarvolk/report/SlotReport.h"

#include <algorithm>

#include "tools/tarvolk/lengths/LengthText.h"
#include "tools/tarvolk/report/TextPieces.h"

namespace tarvolk {
namespace {

using text::Append;
using text::Fixed;

// m.Slot counts within the side that OfA names; used on the other side it would pick an unrelated
// slot.
const CompareSlot& SlotOf(const CompareOutcome& o, const SlotMatch& m) { return (m.OfA ? o.A : o.B).Slots[m.Slot]; }

// Whether hits stand for the match on a side (else its own slot or the other side's).
bool HitsOn(const SlotMatch& m, bool sideA) { return m.OfA != sideA && m.OtherSlot == HolePair::None; }

void Xy(std::string& out, excellon::Position p)
{
    Append(out, "(", Fixed{p.X.Value, 4}, ", ", Fixed{p.Y.Value, 4}, ")");
}

// "slot (1.0000, 2.0000) -> (3.0000, 2.0000)", "route of 3 segments ...".
void Shape(std::string& out, const CompareSlot& slot)
{
    out += slot.Routed ? "route" : "slot";
    if (slot.Segments.size() > 1) {
        Append(out, " of ", slot.Segments.size(), " segments");
    }
    out += " ";
    // Only the two ends of the whole path are given, so the slot must have at least one segment.
    Xy(out, slot.Segments.front().From);
    out += " -> ";
    Xy(out, slot.Segments.back().To);
}

// " 1.000 mm", or A's size and B's where they differ: " 1.500 mm -> 1.600 mm".
void Size(std::string& out, const CompareSlot& slot, const SlotMatch& m)
{
    // A match with another verdict, such as a moved one, can also have its Resized flag set, so
    // both are tested before a single size is printed.
    if (m.Verdict != SlotVerdict::Resized && !m.Resized) {
        Append(out, " ", Fixed{slot.Diameter.Value, 3}, " mm");
        return;
    }
    // OtherDiameter belongs to the side the slot is not on. For a slot of B at 1.6 with
    // OtherDiameter 1.5, a becomes 1.5 and b 1.6, so the text still reads from A to B.
    const Millimetres a = m.OfA ? slot.Diameter : m.OtherDiameter;
    const Millimetres b = m.OfA ? m.OtherDiameter : slot.Diameter;
    Append(out, " ", Fixed{a.Value, 3}, " mm -> ", Fixed{b.Value, 3}, " mm");
}

// The heading carries the full count even when the list below it is cut at ListedPerKind. line(k)
// must write to the same out, since the indent and line end are put around it.
template <class Line> void Kind(std::string& out, const std::string& heading, std::size_t count, Line line)
{
    if (count == 0) {
        return;
    }
    Append(out, heading, ": ", count, "\n");
    for (std::size_t k = 0; k < std::min(count, ListedPerKind); ++k) {
        out += "  ";
        line(k);
        out += "\n";
    }
    if (count > ListedPerKind) {
        Append(out, "  ... and ", count - ListedPerKind, " more slots (--json lists them all)\n");
    }
}

// "3 slots of A drilled as rows of 52 holes of B".
void Rows(std::string& out, const CompareOutcome& o)
{
    // The verdict is not looked at: a gapped slot with hits counts here too, while a match without
    // hits adds nothing.
    for (const bool ofA : {true, false}) {
        std::size_t slots = 0, hits = 0;
        for (const SlotMatch& m : o.Slots.Matches) {
            if (m.OfA == ofA && m.OtherSlot == HolePair::None && !m.Hits.empty()) {
                ++slots;
                hits += m.Hits.size();
            }
        }
        if (slots > 0) {
            Append(out, "  ", slots, slots == 1 ? " slot of " : " slots of ", ofA ? "A" : "B", " drilled as rows of ",
                   hits, hits == 1 ? " hole of " : " holes of ", ofA ? "B" : "A", "\n");
        }
    }
}

} // namespace

// Each slot becomes one entry in its own side's list, and a matched one also an entry of
// OtherDiameter in the other's. A slot of A drilled as 20 hits of B thus adds one to each side,
// not 20 to B. The counterpart borrows this slot's position, with zeros for input and line.
std::vector<SizeCount> CountSlotSizes(const CompareOutcome& o)
{
    std::vector<CompareHole> a, b;
    std::vector<SameAcross> same; // a slot held the same as one of another size
    for (const SlotMatch& m : o.Slots.Matches) {
        const CompareSlot& slot = SlotOf(o, m);
        const bool other = m.Verdict != SlotVerdict::Missing && m.Verdict != SlotVerdict::Extra;
        (m.OfA ? a : b).push_back({slot.X(), slot.Y(), slot.Diameter, slot.Input, slot.Line});
        if (other) {
            (m.OfA ? b : a).push_back({slot.X(), slot.Y(), m.OtherDiameter, 0, 0});
        }
        if (m.Verdict == SlotVerdict::Same) {
            same.push_back(m.OfA ? SameAcross{slot.Diameter, m.OtherDiameter}
                                 : SameAcross{m.OtherDiameter, slot.Diameter});
        }
    }
    return CountSizes(a, b, same);
}

std::string SlotCounts(const SlotComparison& s)
{
    std::string text;
    Append(text, s.Count(SlotVerdict::Missing), " missing, ", s.Count(SlotVerdict::Extra), " extra, ",
           s.Count(SlotVerdict::Moved), " moved, ", s.Count(SlotVerdict::Resized), " resized, ",
           s.Count(SlotVerdict::Gapped), " gapped; ", s.Count(SlotVerdict::Same), " the same");
    return text;
}

int LastLineOfRow(const CompareSide& side, const SlotMatch& m)
{
    const CompareHole& first = side.Holes[m.Hits.front()];
    int last = first.Line;
    for (const std::size_t i : m.Hits) {
        last = side.Holes[i].Input == first.Input ? std::max(last, side.Holes[i].Line) : last;
    }
    return last;
}

std::string SlotPlace(const CompareOutcome& o, const SlotMatch& m, bool sideA)
{
    const CompareSide& side = sideA ? o.A : o.B;
    // False when the side holds the match's own slot or OtherSlot is a real index, so None is
    // never used as an index. Past this branch the row must have a hit, so a missing or extra slot
    // may be asked for only on its own side.
    if (!HitsOn(m, sideA)) {
        const CompareSlot& slot = m.OfA == sideA ? SlotOf(o, m) : side.Slots[m.OtherSlot];
        return side.Files[slot.Input].Name + ":" + std::to_string(slot.Line);
    }
    const CompareHole& first = side.Holes[m.Hits.front()];
    const int last = LastLineOfRow(side, m);
    std::string text = PlaceOf(side, first);
    if (last != first.Line) {
        Append(text, "-", last);
    }
    Append(text, " (", m.Hits.size(), m.Hits.size() == 1 ? " hit)" : " hits)");
    return text;
}

void SlotSection(std::string& out, const CompareOutcome& o)
{
    SizeRows(out, "slots by size", o.SlotSizes);
    Rows(out, o);
    // Indexed by the verdict's numeric value, so a verdict of value 6 or more would need a larger
    // array. Same is collected as well but gets no list.
    std::vector<const SlotMatch*> of[6];
    for (const SlotMatch& m : o.Slots.Matches) {
        of[static_cast<int>(m.Verdict)].push_back(&m);
    }
    // Writes the shape and size common to all differences, then lets more add what is particular
    // to the verdict on the same line.
    const auto list = [&](SlotVerdict verdict, const std::string& heading, auto more) {
        const std::vector<const SlotMatch*>& matches = of[static_cast<int>(verdict)];
        Kind(out, heading, matches.size(), [&](std::size_t k) {
            const SlotMatch& m = *matches[k];
            Shape(out, SlotOf(o, m));
            Size(out, SlotOf(o, m), m);
            more(m);
        });
    };
    const auto alone = [&](const SlotMatch& m) { out += "  " + SlotPlace(o, m, m.OfA); };
    list(SlotVerdict::Missing, "slots missing (in A, not in B)", alone);
    list(SlotVerdict::Extra, "slots extra (in B, not in A)", alone);
    const auto pair = [&](const SlotMatch& m) {
        out += "  " + SlotPlace(o, m, true) + " -> " + SlotPlace(o, m, false);
    };
    list(SlotVerdict::Moved,
         "slots moved (the whole slot elsewhere, within " + MillimetresText(o.Tolerances.MovedWithin) + " mm)",
         [&](const SlotMatch& m) {
             Append(out, " by (", Fixed{m.Offset.X.Value, 4}, ", ", Fixed{m.Offset.Y.Value, 4}, ") mm");
             pair(m);
         });
    list(SlotVerdict::Resized, "slots resized (same place, another diameter)", pair);
    list(SlotVerdict::Gapped, "slots gapped (hits along them that do not cut them whole)", [&](const SlotMatch& m) {
        pair(m);
        // A positive Gap means two neighbouring hits lie too far apart, and Where is that gap's
        // place; otherwise Where is the end without a hit.
        if (m.Gap.Value > 0) {
            Append(out, ": a gap of ", Fixed{m.Gap.Value, 3}, " mm at (", Fixed{m.Where.X.Value, 4}, ", ",
                   Fixed{m.Where.Y.Value, 4}, "), more than the ", Fixed{m.Step.Value, 3}, " mm step of a ",
                   Fixed{m.OtherDiameter.Value, 3}, " mm drill (--slot-cusp ", MillimetresText(o.Tolerances.SlotCusp),
                   ")");
        } else {
            Append(out, ": no hit at its end (", Fixed{m.Where.X.Value, 4}, ", ", Fixed{m.Where.Y.Value, 4}, ")");
        }
    });
}

} // namespace tarvolk
