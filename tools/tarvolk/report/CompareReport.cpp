/*
 * Compares two sides of holes and slots and words the result as text. CompareSides fills the
 * outcome's slots, comparison, size counts and resize groups from its sides and tolerances, and
 * CompareText and InchHint read them, so it has to run first. The pairs in the comparison are
 * indexes into A.Holes and B.Holes, which must therefore not be reordered or trimmed afterwards.
 * CompareText puts the verdict first, then the files, tolerances and sizes, and ends with the
 * differences by kind. InchHint repeats the whole comparison on a converted copy.
 */
#include "tools/tarvolk/report/CompareReport.h"

#include <algorithm>

#include "tools/tarvolk/lengths/LengthText.h"
#include "tools/tarvolk/report/SlotReport.h"
#include "tools/tarvolk/report/TextPieces.h"

namespace tarvolk {
namespace {

using text::Append;
using text::Fixed;

std::string Holes(std::size_t count) { return std::to_string(count) + (count == 1 ? " hole" : " holes"); }

// Builds one line for a side, such as "A: x.drl (drill file, 12 holes, 1 slot), y.csv (hole list,
// 3 holes)". The remark about no holes needs both lists empty, so a side that has just slots does
// not get it.
std::string SideLine(const char* label, const CompareSide& side)
{
    std::string line = label;
    for (std::size_t i = 0; i < side.Files.size(); ++i) {
        const CompareFile& file = side.Files[i];
        Append(line, i == 0 ? " " : ", ", file.Name, " (", file.DrillFile ? "drill file, " : "hole list, ",
               Holes(file.Holes));
        if (file.Slots > 0) {
            Append(line, ", ", file.Slots, file.Slots == 1 ? " slot" : " slots");
        }
        line += ")";
    }
    return line + (side.Holes.empty() && side.Slots.empty() ? ": the side has no holes\n" : "\n");
}

void Place(std::string& out, const CompareHole& hole)
{
    Append(out, "(", Fixed{hole.X.Value, 4}, ", ", Fixed{hole.Y.Value, 4}, ") ", Fixed{hole.Diameter.Value, 3}, " mm");
}

// A kind's heading with its number of holes, then its first lines (a hole
// each, or a group), then how many more.
template <class Line>
void Kind(std::string& out, const std::string& heading, std::size_t holes, std::size_t count, Line line,
          const char* more = "holes")
{
    // holes is the figure in the heading, count the number of lines that could follow. They differ
    // for resized holes, where a line stands for a group: 50 holes in 23 groups print 50 in the
    // heading, 20 lines, then "3 more sizes". An empty kind prints nothing, not even its heading.
    if (count == 0) {
        return;
    }
    Append(out, heading, ": ", holes, "\n");
    for (std::size_t k = 0; k < std::min(count, ListedPerKind); ++k) {
        out += "  ";
        line(k);
        out += "\n";
    }
    if (count > ListedPerKind) {
        Append(out, "  ... and ", count - ListedPerKind, " more ", more, " (--json lists them all)\n");
    }
}

std::string Verdict(const CompareOutcome& o)
{
    const HoleComparison& c = o.Comparison;
    if (o.Same()) {
        std::string line = "same: " + Holes(c.Matched);
        if (o.HasSlots()) {
            const std::size_t slots = o.Slots.Matches.size();
            Append(line, " and ", slots, slots == 1 ? " slot" : " slots");
        }
        return line + " on each side, within the tolerances\n";
    }
    std::string line = "different:";
    if (c.Transform.Kind != TransformKind::None) {
        Append(line, " ", TransformText(c.Transform), ";");
    }
    Append(line, " ", c.Missing.size(), " missing, ", c.Extra.size(), " extra, ", c.Moved.size(), " moved, ",
           c.Resized.size(), " resized; ", Holes(c.Matched), " the same");
    if (o.HasSlots()) {
        line += "; slots: " + SlotCounts(o.Slots);
    }
    return line + "\n";
}

void SizesTable(std::string& out, const std::vector<SizeCount>& sizes, std::size_t across)
{
    SizeRows(out, "holes by size", sizes);
    // The note is needed when matched pairs have two different sizes, because a row can then show
    // unequal counts without a star.
    if (across > 0) {
        Append(out, "  (", Holes(across), across == 1 ? " is" : " are",
               " the same within the diameter tolerance though their sizes differ; * marks only a size "
               "whose counts differ beyond them)\n");
    }
}

void Differences(std::string& out, const CompareOutcome& o)
{
    const HoleComparison& c = o.Comparison;
    const auto& a = o.A.Holes;
    const auto& b = o.B.Holes;
    Kind(out, "missing (in A, not in B)", c.Missing.size(), c.Missing.size(), [&](std::size_t k) {
        Place(out, a[c.Missing[k].A]);
        out += "  " + PlaceOf(o.A, a[c.Missing[k].A]);
    });
    Kind(out, "extra (in B, not in A)", c.Extra.size(), c.Extra.size(), [&](std::size_t k) {
        Place(out, b[c.Extra[k].B]);
        out += "  " + PlaceOf(o.B, b[c.Extra[k].B]);
    });
    std::string moved = "moved (a hole of B near one of A, beyond ";
    Append(moved, MillimetresText(o.Tolerances.Position), " mm)");
    Kind(out, moved, c.Moved.size(), c.Moved.size(), [&](std::size_t k) {
        const CompareHole& from = a[c.Moved[k].A];
        const CompareHole& to = b[c.Moved[k].B];
        const Point at = Apply(c.Transform, {from.X, from.Y}); // where the board's transform puts it
        // The copy keeps the diameter of A's hole and takes the transformed place. The offset
        // printed below is measured from there, so it leaves out the board's own shift: with a
        // shift of 10 mm, a hole at X 1 in A and 11.2 in B is listed as moved by 0.2, not 10.2.
        CompareHole placed = from;
        placed.X = at.X;
        placed.Y = at.Y;
        Place(out, placed);
        Append(out, " -> (", Fixed{to.X.Value, 4}, ", ", Fixed{to.Y.Value, 4}, ") by (", Fixed{(to.X - at.X).Value, 4},
               ", ", Fixed{(to.Y - at.Y).Value, 4}, ") mm  ", PlaceOf(o.A, from), " -> ", PlaceOf(o.B, to));
    });
    Kind(
        out, "resized (same place, another diameter)", c.Resized.size(), o.Resized.size(),
        [&](std::size_t k) {
            // A group's Pairs are indexes into c.Resized, not into the holes, hence the two
            // lookups. front() relies on a group having at least one pair.
            const ResizeGroup& group = o.Resized[k];
            const HolePair& first = c.Resized[group.Pairs.front()];
            Append(out, Fixed{group.From.Value, 3}, " mm -> ", Fixed{group.To.Value, 3},
                   " mm: ", Holes(group.Pairs.size()), ", the first ", PlaceOf(o.A, a[first.A]), " -> ",
                   PlaceOf(o.B, b[first.B]));
        },
        "sizes");
    // Slots count here too, so the explanation also appears when no hole was resized and the list
    // above printed nothing.
    if (!c.Resized.empty() || o.Slots.Count(SlotVerdict::Resized) > 0) {
        out += "  (drill fits each hole to the nearest drill of its library or rack: a CAD file and its program "
               "differ by that fit; --diameter-tolerance MM admits it)\n";
    }
}

} // namespace

void SizeRows(std::string& out, const std::string& heading, const std::vector<SizeCount>& sizes)
{
    out += heading + ":           A         B\n";
    for (const SizeCount& size : sizes) {
        std::string row = "  ";
        Append(row, Fixed{size.Diameter.Value, 3}, " mm");
        // Pads so that the number ends at the given column of the row. After "  0.800 mm" (10
        // characters) a count of 12 gets 27 - 10 - 2 = 15 spaces. The test before the subtraction
        // keeps the unsigned sizes from wrapping, and a number too wide for its column still gets
        // one space.
        const auto column = [&row](std::size_t count, std::size_t width) {
            const std::string number = std::to_string(count);
            row += std::string(width > row.size() + number.size() ? width - row.size() - number.size() : 1, ' ');
            row += number;
        };
        column(size.A, 27);
        column(size.B, 37);
        out += row + (size.Differs ? "   *\n" : "\n");
    }
}

void CompareSides(CompareOutcome& o)
{
    // Slot ends join the hole centres, so a board whose features are mostly slots still offers
    // points to align by.
    const auto points = [](const CompareSide& side) {
        std::vector<Point> all = SlotEnds(side.Slots);
        for (const CompareHole& hole : side.Holes) {
            all.push_back({hole.X, hole.Y});
        }
        return all;
    };
    // Found once and handed to both comparisons below, so slots and holes are judged in the same
    // alignment.
    const BoardTransform transform = FindTransform(points(o.A), points(o.B), o.Tolerances.Position);
    // Has to precede CompareHoles, which takes the ClaimedA and ClaimedB flags set here: a hole
    // that drills a slot of the other side is then not also reported as missing or extra.
    o.Slots = CompareSlots({o.A.Holes, o.A.Slots}, {o.B.Holes, o.B.Slots}, transform, o.Tolerances);
    o.Comparison = CompareHoles(o.A.Holes, o.B.Holes, o.Tolerances, transform, o.Slots.ClaimedA, o.Slots.ClaimedB);
    // The flags run parallel to the holes, one for each. Only the size count gets these shortened
    // lists; CompareHoles above is given the full ones, so its indexes stay valid for the report.
    const auto unclaimed = [](const std::vector<CompareHole>& holes, const std::vector<bool>& claimed) {
        std::vector<CompareHole> left;
        for (std::size_t i = 0; i < holes.size(); ++i) {
            if (!claimed[i]) {
                left.push_back(holes[i]);
            }
        }
        return left;
    };
    const std::vector<SameAcross> across = AcrossSizes(o.Comparison, o.A.Holes, o.B.Holes);
    o.SameAcrossSizes = across.size();
    o.Sizes = CountSizes(unclaimed(o.A.Holes, o.Slots.ClaimedA), unclaimed(o.B.Holes, o.Slots.ClaimedB), across);
    o.SlotSizes = CountSlotSizes(o);
    o.Resized = GroupResized(o.Comparison, o.A.Holes, o.B.Holes);
}

std::string InchHint(const CompareOutcome& o)
{
    std::string lists;
    // Works on a copy, so the caller's outcome stays as it was. The tolerances are copied with it
    // and remain in millimetres.
    CompareOutcome inches = o;
    for (CompareSide* side : {&inches.A, &inches.B}) {
        for (const CompareFile& file : side->Files) {
            lists += file.MillimetresAssumed ? (lists.empty() ? "" : " and ") + file.Name : "";
        }
        for (CompareHole& hole : side->Holes) {
            if (side->Files[hole.Input].MillimetresAssumed) {
                // Position and diameter are converted together, while the file index and line are
                // kept so that the hole can still be traced to its source.
                hole = {ReadAsInches(hole.X), ReadAsInches(hole.Y), ReadAsInches(hole.Diameter), hole.Input, hole.Line};
            }
        }
    }
    // Nothing to suggest when the sides already agree or no file had its unit assumed; this also
    // saves the second comparison.
    if (o.Same() || lists.empty()) {
        return {};
    }
    CompareSides(inches);
    // The gain in matched holes, held at 0 when the inch reading matches fewer: 3 against 5 gives
    // 3 - 3 = 0 instead of wrapping round.
    const std::size_t more = inches.Comparison.Matched - std::min(inches.Comparison.Matched, o.Comparison.Matched);
    // Short of full agreement, the gain must exceed half of A's holes. With 100 holes, 50 more
    // give no hint and 51 do.
    if (!inches.Same() && more * 2 <= o.A.Holes.size()) {
        return {};
    }
    std::string hint = "warning: if " + lists + (lists.find(" and ") == std::string::npos ? " is" : " are") +
                       " in inches, --inch reads " + (lists.find(" and ") == std::string::npos ? "it" : "them") +
                       " so: ";
    return hint +
           (inches.Same() ? std::string("the sides are then the same") : Holes(more) + " more are then the same");
}

std::string PlaceOf(const CompareSide& side, const CompareHole& hole)
{
    const std::string& name = side.Files[hole.Input].Name;
    // A line of 0 stands for a hole without one, and the name is then given alone.
    return hole.Line > 0 ? name + ":" + std::to_string(hole.Line) : name;
}

std::string PositionToleranceSource(const CompareOutcome& o)
{
    if (o.PositionGiven) {
        return "--tolerance";
    }
    return o.PositionFrom.empty() ? "the default: neither side is a drill file"
                                  : "the coarser unit of the two sides, of " + o.PositionFrom;
}

std::string CompareText(const CompareOutcome& o)
{
    std::string out = Verdict(o);
    out += SideLine("A:", o.A) + SideLine("B:", o.B);
    Append(out, "tolerances: position ", MillimetresText(o.Tolerances.Position), " mm (", PositionToleranceSource(o),
           "), diameter ", MillimetresText(o.Tolerances.Diameter), " mm, moved within ",
           MillimetresText(o.Tolerances.MovedWithin), " mm\n");
    // Tells the reader that the positions listed for moved holes are not those written in A's
    // files.
    if (o.Comparison.Transform.Kind != TransformKind::None) {
        out += TransformText(o.Comparison.Transform) + ": A's holes are compared after it\n";
    }
    SizesTable(out, o.Sizes, o.SameAcrossSizes);
    if (o.HasSlots()) {
        SlotSection(out, o);
    }
    Differences(out, o);
    return out;
}

} // namespace tarvolk
