/*
 * Draws the outcome of a compare as one SVG picture in millimetres. PageOf first measures
 * everything that will be drawn and derives the margin, text and mark sizes from it; the writers
 * then append to one string. Holes and slots are written in B's coordinates, A's being put through
 * the transform first, inside a group that flips y so that it runs up. The board, heading and
 * legend lie outside that group, where y runs down. SVG paints in document order, so slots come
 * first, then the holes that agree, then the differences on top.
 */
#include "tools/tarvolk/report/CompareMap.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/tarvolk/report/ArcGeometry.h"
#include "tools/tarvolk/report/SlotPaths.h"
#include "tools/tarvolk/report/SlotReport.h"
#include "tools/tarvolk/report/TextPieces.h"

namespace tarvolk {
namespace {

using text::Append;
using text::Escaped;
using text::Fixed;

// The drawing and the legend take their colours from here, which keeps the key true to the
// picture; Moved also fills the arrow head.
struct Colours {
    static constexpr const char* Same = "#9a9a9a";
    static constexpr const char* Missing = "#d62728";
    static constexpr const char* Extra = "#1f77b4";
    static constexpr const char* Moved = "#ff7f0e";
    static constexpr const char* Resized = "#9467bd";
};

// The box holds board coordinates, y up. The default box of 10 by 10 stays when there is nothing
// to draw, so the page never has zero size then. Line is the unit that text and line widths are
// multiples of, and Mark is the smallest radius of a marking ring.
struct Page {
    double MinX = 0, MinY = 0, MaxX = 10, MaxY = 10;
    double Margin = 4, Line = 0.6, Mark = 0.5;
    double Width() const { return MaxX - MinX; }
    double Height() const { return MaxY - MinY; }
};

// Where A's hole i falls on B's board; i indexes A's holes, not the pairs.
Point PlaceA(const CompareOutcome& o, std::size_t i)
{
    return Apply(o.Comparison.Transform, {o.A.Holes[i].X, o.A.Holes[i].Y});
}

Page PageOf(const CompareOutcome& o)
{
    Page page;
    bool first = true;
    // Grows the box by a disc, not a point. The first disc replaces the default box, which would
    // otherwise stay inside the result: a board lying from 100 to 150 would get a page starting at
    // 0.
    const auto include = [&](Point p, Millimetres diameter) {
        const double r = diameter.Value / 2;
        if (first) {
            page.MinX = page.MaxX = p.X.Value;
            page.MinY = page.MaxY = p.Y.Value;
            first = false;
        }
        page.MinX = std::min(page.MinX, p.X.Value - r);
        page.MaxX = std::max(page.MaxX, p.X.Value + r);
        page.MinY = std::min(page.MinY, p.Y.Value - r);
        page.MaxY = std::max(page.MaxY, p.Y.Value + r);
    };
    for (std::size_t i = 0; i < o.A.Holes.size(); ++i) {
        include(PlaceA(o, i), o.A.Holes[i].Diameter);
    }
    for (const CompareHole& hole : o.B.Holes) {
        include({hole.X, hole.Y}, hole.Diameter);
    }
    // A slot's ends, and the points of an arc's circle it passes.
    const auto includeSlot = [&](const CompareSlot& slot, const BoardTransform& transform) {
        for (const excellon::RouteSegment& s : PathIn(slot.Segments, transform)) {
            include({s.From.X, s.From.Y}, slot.Diameter);
            include({s.To.X, s.To.Y}, slot.Diameter);
            // The two ends do not bound an arc. Half a circle of radius 1 running anticlockwise
            // from (1, 0) to (-1, 0) also reaches (0, 1), which EachArcExtreme supplies relative
            // to the centre; the centre is added back here.
            if (s.Arc) {
                EachArcExtreme((s.From.X - s.Centre.X).Value, (s.From.Y - s.Centre.Y).Value,
                               ArcTurn((s.From.X - s.Centre.X).Value, (s.From.Y - s.Centre.Y).Value,
                                       (s.To.X - s.Centre.X).Value, (s.To.Y - s.Centre.Y).Value, s.Clockwise),
                               s.Clockwise, [&](double dx, double dy) {
                                   include({s.Centre.X + Millimetres(dx), s.Centre.Y + Millimetres(dy)}, slot.Diameter);
                               });
            }
        }
    };
    for (const CompareSlot& slot : o.A.Slots) {
        includeSlot(slot, o.Comparison.Transform);
    }
    for (const CompareSlot& slot : o.B.Slots) {
        includeSlot(slot, {});
    }
    // Sizes follow the longer side, with floors for small boards: 100 mm gives a margin of 6, a
    // line of 2.2 and a mark of 1.2, while 10 mm falls back to 4, 0.6 and 0.5.
    const double size = std::max(page.Width(), page.Height());
    page.Margin = std::max(4.0, 0.06 * size);
    page.Line = std::max(0.6, 0.022 * size);
    page.Mark = std::max(0.5, 0.012 * size);
    return page;
}

// The holes the same on both sides, B's, one path of dots a diameter.
void WriteSame(std::string& svg, const CompareOutcome& o)
{
    // Indexed by B's holes. Missing is not among the lists below because its pairs have no hole in
    // B.
    std::vector<bool> differs(o.B.Holes.size());
    for (const auto* pairs : {&o.Comparison.Extra, &o.Comparison.Moved, &o.Comparison.Resized}) {
        for (const HolePair& pair : *pairs) {
            differs[pair.B] = true;
        }
    }
    for (const SlotMatch& m : o.Slots.Matches) {
        // Hits index the holes of the side opposite the slot, so only a slot of A names holes of
        // B. Hits of a slot that is the same stay unmarked and are drawn as ordinary dots.
        for (const std::size_t j : m.OfA&& m.Verdict != SlotVerdict::Same ? m.Hits : std::vector<std::size_t>{}) {
            differs[j] = true; // drawn with their slot
        }
    }
    // Rounding to whole micrometres puts diameters that differ by floating-point noise into one
    // path, and the ordered map writes the sizes in ascending order whatever the order of the
    // holes.
    std::map<int64_t, std::string> paths; // by micrometres
    for (std::size_t j = 0; j < o.B.Holes.size(); ++j) {
        if (!differs[j]) {
            const CompareHole& hole = o.B.Holes[j];
            // A stroke of zero length shows only its caps. With the round caps set on the
            // enclosing group it becomes a dot as wide as the stroke, which is the hole's
            // diameter.
            Append(paths[std::llround(hole.Diameter.Value * 1000)], "M", Fixed{hole.X.Value, 4}, " ",
                   Fixed{hole.Y.Value, 4}, "h0");
        }
    }
    for (const auto& [micrometres, path] : paths) {
        Append(svg, "<path class=\"same\" stroke=\"", Colours::Same, "\" stroke-width=\"",
               Fixed{static_cast<double>(micrometres) / 1000, 3}, "\" d=\"", path, "\"/>\n");
    }
}

// Must be written inside the holes group: the centre is in board coordinates and the circle sets
// no fill of its own, so it is hollow only through the group's fill="none".
void Ring(std::string& svg, const char* kind, const char* colour, Point at, double r, const Page& page,
          const char* dash = nullptr)
{
    Append(svg, "<circle class=\"", kind, "\" cx=\"", Fixed{at.X.Value, 4}, "\" cy=\"", Fixed{at.Y.Value, 4}, "\" r=\"",
           Fixed{r, 4}, "\" stroke=\"", colour, "\" stroke-width=\"", Fixed{page.Line * 0.12, 4}, "\"");
    if (dash != nullptr) {
        Append(svg, " stroke-dasharray=\"", dash, "\"");
    }
    svg += "/>\n";
}

void WriteDifferences(std::string& svg, const CompareOutcome& o, const Page& page)
{
    const HoleComparison& c = o.Comparison;
    // A ring stands clear of its hole at 1.6 times the radius, but never below page.Mark: with a
    // mark of 0.5, a 1 mm hole gets 0.8 and a 0.3 mm hole gets 0.5 instead of 0.24.
    const auto mark = [&](const CompareHole& hole) { return std::max(page.Mark, hole.Diameter.Value / 2 * 1.6); };
    for (const HolePair& pair : c.Missing) {
        Ring(svg, "missing", Colours::Missing, PlaceA(o, pair.A), mark(o.A.Holes[pair.A]), page);
    }
    for (const HolePair& pair : c.Extra) {
        const CompareHole& hole = o.B.Holes[pair.B];
        Ring(svg, "extra", Colours::Extra, {hole.X, hole.Y}, mark(hole), page);
    }
    // Both rings are centred on B's hole. The dashed one has A's true radius; the solid one is a
    // marker, sized by the larger of the two holes, and does not show B's diameter.
    for (const HolePair& pair : c.Resized) {
        const CompareHole& hole = o.B.Holes[pair.B];
        Ring(svg, "resized-a", Colours::Resized, {hole.X, hole.Y}, o.A.Holes[pair.A].Diameter.Value / 2, page,
             "0.1 0.1");
        Ring(svg, "resized", Colours::Resized, {hole.X, hole.Y}, std::max(mark(hole), mark(o.A.Holes[pair.A])), page);
    }
    for (const HolePair& pair : c.Moved) {
        // The arrow starts at A's transformed place, so it shows the hole's own movement and not
        // that of the whole board.
        const Point from = PlaceA(o, pair.A);
        const CompareHole& to = o.B.Holes[pair.B];
        Ring(svg, "moved-a", Colours::Moved, from, o.A.Holes[pair.A].Diameter.Value / 2, page, "0.1 0.1");
        Ring(svg, "moved", Colours::Moved, {to.X, to.Y}, mark(to), page);
        Append(svg, "<path class=\"moved-arrow\" stroke=\"", Colours::Moved, "\" stroke-width=\"",
               Fixed{page.Line * 0.12, 4}, "\" marker-end=\"url(#arrow)\" d=\"M", Fixed{from.X.Value, 4}, " ",
               Fixed{from.Y.Value, 4}, "L", Fixed{to.X.Value, 4}, " ", Fixed{to.Y.Value, 4}, "\"/>\n");
    }
}

// The path of a slot's centre line, arcs as arcs (the page's y runs up: a
// clockwise arc sweeps the negative way), a whole circle in two halves.
std::string SlotStroke(const std::vector<excellon::RouteSegment>& segments, const BoardTransform& transform)
{
    std::string d;
    for (const excellon::RouteSegment& s : PathIn(segments, transform)) {
        // Each segment starts with its own move, so the path does not depend on one segment
        // beginning where the last ended. Joints are therefore covered by the round caps and not
        // by line joins.
        Append(d, "M", Fixed{s.From.X.Value, 4}, " ", Fixed{s.From.Y.Value, 4});
        if (s.Arc) {
            const double fromDx = (s.From.X - s.Centre.X).Value;
            const double fromDy = (s.From.Y - s.Centre.Y).Value;
            const double r = std::hypot(fromDx, fromDy);
            const double turn =
                ArcTurn(fromDx, fromDy, (s.To.X - s.Centre.X).Value, (s.To.Y - s.Centre.Y).Value, s.Clockwise);
            const int sweep = s.Clockwise ? 0 : 1;
            // The first half runs to the point opposite the start: about the centre (5, 5), a
            // start at (7, 5) goes to (3, 5). The arc written next for both cases then leads back
            // to the end.
            if (WholeCircle(turn)) {
                Append(d, "A", Fixed{r, 4}, " ", Fixed{r, 4}, " 0 1 ", sweep, " ", Fixed{s.Centre.X.Value - fromDx, 4},
                       " ", Fixed{s.Centre.Y.Value - fromDy, 4});
            }
            // The large-arc flag chooses between the two arcs that join the same ends: three
            // quarters of a circle, 4.71 radians, needs 1. After a first half only a half is left,
            // so a whole circle gets 0 here.
            Append(d, "A", Fixed{r, 4}, " ", Fixed{r, 4}, " 0 ", turn > Pi && !WholeCircle(turn) ? 1 : 0, " ", sweep,
                   " ", Fixed{s.To.X.Value, 4}, " ", Fixed{s.To.Y.Value, 4});
        } else {
            Append(d, "L", Fixed{s.To.X.Value, 4}, " ", Fixed{s.To.Y.Value, 4});
        }
    }
    return d;
}

// A slot's stroke, of its size; dashed for B's slot drawn with A's.
void Stroke(std::string& svg, const char* kind, const char* colour, const CompareSlot& slot,
            const BoardTransform& transform, bool dashed)
{
    Append(svg, "<path class=\"", kind, "\" stroke=\"", colour, "\" stroke-opacity=\"0.45\" stroke-width=\"",
           Fixed{slot.Diameter.Value, 3}, "\"");
    if (dashed) { // butt ends: round ones would close the gaps
        // Dashes are one diameter long with gaps of 0.7 diameters, so a 1 mm slot is drawn 1 on
        // and 0.7 off, and the pattern keeps its proportions at other sizes.
        Append(svg, " stroke-linecap=\"butt\" stroke-dasharray=\"", Fixed{slot.Diameter.Value, 3}, " ",
               Fixed{slot.Diameter.Value * 0.7, 3}, "\"");
    }
    Append(svg, " d=\"", SlotStroke(slot.Segments, transform), "\"/>\n");
}

// The other side's row of hits that stands for a differing slot: B's at
// their places, A's where the transform puts them.
void Row(std::string& svg, const CompareOutcome& o, const SlotMatch& m, const char* colour)
{
    std::string dots;
    for (const std::size_t i : m.Hits) {
        // Hits belong to the side opposite the slot: B's holes for a slot of A, and A's holes, put
        // through the transform, for a slot of B.
        const Point at = m.OfA ? Point{o.B.Holes[i].X, o.B.Holes[i].Y} : PlaceA(o, i);
        Append(dots, "M", Fixed{at.X.Value, 4}, " ", Fixed{at.Y.Value, 4}, "h0");
    }
    Append(svg, "<path class=\"slot-hits\" stroke=\"", colour, "\" stroke-width=\"", Fixed{m.OtherDiameter.Value, 3},
           "\" d=\"", dots, "\"/>\n");
}

// A moved slot's arrow, from A's start to B's.
void MovedArrow(std::string& svg, const CompareOutcome& o, const SlotMatch& m, const Page& page)
{
    const CompareSlot& slot = (m.OfA ? o.A : o.B).Slots[m.Slot];
    const Point own = m.OfA ? Apply(o.Comparison.Transform, {slot.X(), slot.Y()}) : Point{slot.X(), slot.Y()};
    // Offset runs from A to B whichever side the slot is on. For a slot of B it is taken off to
    // get back to A's place: a start at (12, 5) with an offset of (2, 0) gives an arrow from (10,
    // 5) to (12, 5).
    const Point from = m.OfA ? own : Point{own.X - m.Offset.X, own.Y - m.Offset.Y};
    const Point to{from.X + m.Offset.X, from.Y + m.Offset.Y};
    Append(svg, "<path class=\"slot-moved-arrow\" stroke=\"", Colours::Moved, "\" stroke-width=\"",
           Fixed{page.Line * 0.12, 4}, "\" marker-end=\"url(#arrow)\" d=\"M", Fixed{from.X.Value, 4}, " ",
           Fixed{from.Y.Value, 4}, "L", Fixed{to.X.Value, 4}, " ", Fixed{to.Y.Value, 4}, "\"/>\n");
}

// Each slot as a stroke of its size, coloured as its verdict; where it
// differs, the other side's slot dashed (B's, held to A's) or its row of
// hits as dots, a moved one's arrow, a gap or an end not reached ringed.
void WriteSlots(std::string& svg, const CompareOutcome& o, const Page& page)
{
    // Both tables are indexed by the numeric value of the verdict, so their entries must keep the
    // order of SlotVerdict, and a verdict added there needs an entry at the same place in each.
    static constexpr const char* Kinds[] = {"slot-same",   "slot-moved",   "slot-resized",
                                            "slot-gapped", "slot-missing", "slot-extra"};
    static constexpr const char* Colour[] = {Colours::Same,    Colours::Moved,   Colours::Resized,
                                             Colours::Missing, Colours::Missing, Colours::Extra};
    for (const SlotMatch& m : o.Slots.Matches) {
        const CompareSlot& slot = (m.OfA ? o.A : o.B).Slots[m.Slot];
        const auto verdict = static_cast<std::size_t>(m.Verdict);
        Stroke(svg, Kinds[verdict], Colour[verdict], slot, m.OfA ? o.Comparison.Transform : BoardTransform{}, false);
        if (m.Verdict == SlotVerdict::Same) {
            continue; // the other side's is this one
        }
        // OtherSlot is an index into B's slots and takes precedence over hits. B's slot is drawn
        // with a default transform, since it is already in the page's coordinates.
        if (m.OtherSlot != HolePair::None) {
            Stroke(svg, "slot-b", Colour[verdict], o.B.Slots[m.OtherSlot], {}, true);
        } else if (!m.Hits.empty()) {
            Row(svg, o, m, Colour[verdict]);
        }
        if (m.Verdict == SlotVerdict::Moved) {
            MovedArrow(svg, o, m, page);
        }
        if (m.Verdict == SlotVerdict::Gapped) {
            // Where is used as it stands, without the transform. The radius is at least the slot's
            // full diameter, twice the half width of its stroke, so the ring shows outside it.
            Ring(svg, "gapped", Colours::Missing, m.Where, std::max(page.Mark, slot.Diameter.Value), page);
        }
    }
}

// Written outside the flipped group, so y grows downwards and text stays upright. The top is the
// baseline of the first row, not its upper edge.
void WriteLegend(std::string& svg, const CompareOutcome& o, const Page& page, double top)
{
    const HoleComparison& c = o.Comparison;
    struct Row {
        const char* Colour;
        std::string Text;
    };
    // These counts are of holes alone, and a row is written even when its count is zero; slots get
    // lines of their own below.
    const Row rows[] = {{Colours::Same, std::to_string(c.Matched) + " the same"},
                        {Colours::Missing, std::to_string(c.Missing.size()) + " missing (in A, not in B)"},
                        {Colours::Extra, std::to_string(c.Extra.size()) + " extra (in B, not in A)"},
                        {Colours::Moved, std::to_string(c.Moved.size()) + " moved (arrow from A to B)"},
                        {Colours::Resized, std::to_string(c.Resized.size()) + " resized (dashed: A's size)"}};
    Append(svg, "<g class=\"legend\" font-size=\"", Fixed{page.Line * 0.9, 3}, "\">\n");
    double y = top;
    for (const Row& row : rows) {
        // The circle is centred 0.3 lines above the baseline to sit level with the middle of the
        // text.
        Append(svg, "<circle cx=\"", Fixed{page.Margin + page.Line * 0.4, 3}, "\" cy=\"", Fixed{y - page.Line * 0.3, 3},
               "\" r=\"", Fixed{page.Line * 0.35, 3}, "\" fill=\"none\" stroke=\"", row.Colour, "\" stroke-width=\"",
               Fixed{page.Line * 0.15, 3}, "\"/><text x=\"", Fixed{page.Margin + page.Line * 1.2, 3}, "\" y=\"",
               Fixed{y, 3}, "\">", Escaped{row.Text}, "</text>\n");
        y += page.Line * 1.3;
    }
    if (o.HasSlots()) {
        Append(svg, "<text x=\"", Fixed{page.Margin, 3}, "\" y=\"", Fixed{y, 3}, "\">",
               Escaped{"slots (strokes): " + SlotCounts(o.Slots)}, "</text>\n");
        y += page.Line * 1.3;
        Append(svg, "<text x=\"", Fixed{page.Margin, 3}, "\" y=\"", Fixed{y, 3}, "\">",
               Escaped{"a slot that differs: B's slot dashed, or the other side's hits as dots; moved: arrow"},
               "</text>\n");
    }
    svg += "</g>\n";
}

} // namespace

std::string CompareMapSvg(const CompareOutcome& o, const std::string& title)
{
    const Page page = PageOf(o);
    // The heading's baseline is at two margins plus the height, and the legend starts 2.5 lines
    // below it. A page of 100 by 80 has a margin of 6 and a line of 2.2, which puts them at 92 and
    // 97.5.
    const double legendTop = 2 * page.Margin + page.Height() + page.Line * 2.5;
    // The width is at least 30 lines, to leave room for the text beside a narrow board: 10 by 100
    // mm would give 22, but gets 66.
    const double viewWidth = std::max(page.Width() + 2 * page.Margin, 30 * page.Line);
    // The height reserved must cover the rows WriteLegend writes, 1.3 lines apart. Five rows end
    // 5.2 lines below the top and seven, with slots, 7.8; a further row needs larger constants
    // here.
    const double viewHeight = legendTop + page.Line * (o.HasSlots() ? 9.6 : 7) + page.Margin / 2;
    // Aims at a picture 1000 pixels wide within limits: a view 18 mm wide stops at 20 pixels per
    // mm and becomes 360 wide, and one of 2000 mm stays at 1 and becomes 2000.
    const double pixelsPerMm = std::clamp(1000.0 / viewWidth, 1.0, 20.0);
    std::string svg;
    Append(svg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"",
           Fixed{viewWidth * pixelsPerMm, 3}, "\" height=\"", Fixed{viewHeight * pixelsPerMm, 3}, "\" viewBox=\"0 0 ",
           Fixed{viewWidth, 3}, " ", Fixed{viewHeight, 3}, "\" font-family=\"sans-serif\">\n<title>", Escaped{title},
           "</title>\n<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"6\" "
           "markerHeight=\"6\" orient=\"auto-start-reverse\"><path d=\"M0 0L10 5L0 10z\" fill=\"",
           Colours::Moved, "\"/></marker></defs>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
    // The rectangle is the box around the holes and slots that PageOf measured, not an outline
    // read from the board.
    Append(svg, "<rect class=\"board\" x=\"", Fixed{page.Margin, 3}, "\" y=\"", Fixed{page.Margin, 3}, "\" width=\"",
           Fixed{page.Width(), 3}, "\" height=\"", Fixed{page.Height(), 3},
           "\" fill=\"#f4f1e4\" stroke=\"#999\" "
           "stroke-width=\"",
           Fixed{page.Line * 0.05, 4}, "\"/>\n");
    // The matrix takes (x, y) to (x + Margin - MinX, MaxY + Margin - y). With MinX 100, MaxY 80
    // and a margin of 6, the corner (100, 80) lands on (6, 6), the upper left of the board's
    // rectangle.
    Append(svg, "<g class=\"holes\" transform=\"matrix(1 0 0 -1 ", Fixed{page.Margin - page.MinX, 4}, " ",
           Fixed{page.MaxY + page.Margin, 4}, ")\" fill=\"none\" stroke-linecap=\"round\">\n");
    WriteSlots(svg, o, page);
    WriteSame(svg, o);
    WriteDifferences(svg, o, page);
    svg += "</g>\n";
    // The transform is named only when the outcome is not the same.
    const std::string verdict = o.Same() ? "same"
                                : o.Comparison.Transform.Kind != TransformKind::None
                                    ? "different: " + TransformText(o.Comparison.Transform)
                                    : "different";
    Append(svg, "<text x=\"", Fixed{page.Margin, 3}, "\" y=\"", Fixed{2 * page.Margin + page.Height(), 3},
           "\" font-size=\"", Fixed{page.Line * 0.9, 3}, "\" font-weight=\"bold\">", Escaped{title}, ": ",
           Escaped{verdict}, "</text>\n");
    WriteLegend(svg, o, page, legendTop);
    svg += "</svg>\n";
    return svg;
}

} // namespace tarvolk
