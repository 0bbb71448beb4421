#include "tools/tarvolk/report/DrillMap.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "tools/tarvolk/report/ArcGeometry.h"
#include "tools/tarvolk/report/TextPieces.h"

namespace tarvolk {
namespace {

const char* const Palette[] = {"#d62728", "#1f77b4", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b",
                               "#e377c2", "#17becf", "#bcbd22", "#7f7f7f", "#393b79", "#637939"};
constexpr std::size_t PaletteSize = sizeof Palette / sizeof Palette[0];

// Past the palette colours repeat; a white mark inside tells those tools apart.
enum class Mark { None, Dot, Ring };
// The cast relies on the order of Mark. Slots 0 to 11 get None, 12 to 23 Dot and 24 to 35 Ring;
// slot 36 looks like slot 0 again, so 36 tools can be told apart.
Mark MarkOf(std::size_t slot) { return static_cast<Mark>(slot / PaletteSize % 3); }

using text::Append;
using text::Escaped;
using text::Fixed;

struct ToolLayer {
    int32_t Tool;
    double Diameter; // mm; an unknown one is drawn at 0.5 mm
    bool DiameterKnown;
    std::vector<uint32_t> Holes; // indices into the program's holes, in its order
    std::vector<uint32_t> Slots; // and into its slots
};

// The layer of tool, made when it is new.
std::size_t LayerOf(int32_t tool, std::vector<ToolLayer>& layers, std::map<int32_t, std::size_t>& slots)
{
    // The map gives a tool's index in `layers`, and try_emplace leaves an existing entry alone.
    // The indices hold only while layers are added at the back, so the map is of no use once
    // LayersOf has sorted them.
    const auto [found, added] = slots.try_emplace(tool, layers.size());
    if (added) {
        layers.push_back({tool, 0, false, {}, {}});
    }
    return found->second;
}

std::vector<ToolLayer> LayersOf(const MapContent& program, const MapOptions& options)
{
    std::vector<ToolLayer> layers;
    std::map<int32_t, std::size_t> slots;
    std::size_t slot = 0;
    for (uint32_t i = 0; i < program.Holes.size(); ++i) {
        const int32_t tool = program.Holes[i].ToolNumber;
        if (i == 0 || program.Holes[i - 1].ToolNumber != tool) {
            slot = LayerOf(tool, layers, slots);
        }
        layers[slot].Holes.push_back(i);
    }
    for (uint32_t i = 0; i < program.Slots.size(); ++i) {
        layers[LayerOf(program.Slots[i].ToolNumber, layers, slots)].Slots.push_back(i);
    }
    for (ToolLayer& layer : layers) {
        const auto known = [&](const std::map<int32_t, Millimetres>& table) {
            const auto found = table.find(layer.Tool);
            return found != table.end() && found->second.Value > 0 ? found->second.Value : 0.0;
        };
        const double diameter = known(program.Diameters) > 0 ? known(program.Diameters) : known(options.KnownDiameters);
        layer.DiameterKnown = diameter > 0;
        layer.Diameter = layer.DiameterKnown ? diameter : 0.5;
    }
    std::sort(layers.begin(), layers.end(), [](const ToolLayer& a, const ToolLayer& b) { return a.Tool < b.Tool; });
    return layers;
}

// Where everything goes on the page, in millimetres.
struct Layout {
    // These extents stand when there is nothing to draw: Bounds then never calls Include, and the
    // page shows an empty 10 by 10 mm board.
    double MinX = 0, MaxX = 10, MinY = 0, MaxY = 10;
    double Width = 10, Height = 10, Margin = 4, Line = 0.6;
    double LegendX = 0, ColumnWidth = 0;
    std::size_t Rows = 1;
    double ViewWidth = 0, ViewHeight = 0;
};

// Grows the layout's extents to hold a circle of radius r about (x, y).
void Include(double x, double y, double r, bool& first, Layout& layout)
{
    // The first point replaces the default extents. Otherwise a board lying from 100 to 150 mm
    // would be stretched back to take in 0 to 10.
    if (first) {
        layout.MinX = layout.MaxX = x;
        layout.MinY = layout.MaxY = y;
        first = false;
    }
    layout.MinX = std::min(layout.MinX, x - r);
    layout.MaxX = std::max(layout.MaxX, x + r);
    layout.MinY = std::min(layout.MinY, y - r);
    layout.MaxY = std::max(layout.MaxY, y + r);
}

// How far a segment's arc turns (ArcGeometry.h).
double TurnOf(const MapSegment& s)
{
    const auto dx = [&](int64_t x) { return static_cast<double>(x - s.CentreX); };
    const auto dy = [&](int64_t y) { return static_cast<double>(y - s.CentreY); };
    return tarvolk::ArcTurn(dx(s.FromX), dy(s.FromY), dx(s.ToX), dy(s.ToY), s.Clockwise);
}

// Both ends of a line or an arc, and each point of an arc's circle farthest
// along an axis that the arc passes (a quarter arc's extent is its own, not
// its circle's).
void IncludeSegment(const MapSegment& s, double unit, double r, bool& first, Layout& layout)
{
    Include(static_cast<double>(s.FromX) * unit, static_cast<double>(s.FromY) * unit, r, first, layout);
    Include(static_cast<double>(s.ToX) * unit, static_cast<double>(s.ToY) * unit, r, first, layout);
    if (!s.Arc) {
        return;
    }
    const double cx = static_cast<double>(s.CentreX);
    const double cy = static_cast<double>(s.CentreY);
    EachArcExtreme(static_cast<double>(s.FromX - s.CentreX), static_cast<double>(s.FromY - s.CentreY), TurnOf(s),
                   s.Clockwise,
                   [&](double dx, double dy) { Include((cx + dx) * unit, (cy + dy) * unit, r, first, layout); });
}

void Bounds(const MapContent& program, const std::vector<ToolLayer>& layers, double unit, Layout& layout)
{
    bool first = true;
    for (const ToolLayer& layer : layers) {
        const double r = layer.Diameter / 2;
        for (const uint32_t i : layer.Holes) {
            Include(static_cast<double>(program.Holes[i].X) * unit, static_cast<double>(program.Holes[i].Y) * unit, r,
                    first, layout);
        }
        for (const uint32_t i : layer.Slots) {
            for (const MapSegment& segment : program.Slots[i].Segments) {
                IncludeSegment(segment, unit, r, first, layout);
            }
        }
    }
}

// The legend stands right of the board in columns as tall as the board
// (at least twelve rows), so it is neither over the board nor off the page.
Layout LayoutOf(const MapContent& program, const std::vector<ToolLayer>& layers, double unit)
{
    Layout l;
    Bounds(program, layers, unit, l);
    l.Width = l.MaxX - l.MinX;
    l.Height = l.MaxY - l.MinY;
    const double size = std::max(l.Width, l.Height);
    l.Margin = std::max(4.0, 0.06 * size);
    l.Line = std::max(0.6, 0.022 * size); // text height
    // The rows that fit beside the board, less one for the heading. A board of 100 by 80 mm has
    // text 2.2 mm high, so 80 / 2.86 - 1 gives 26 rows. A very low board would give a negative
    // number, which must not be cast to an unsigned type, hence the floor of 0.
    const auto rowsBesideBoard = static_cast<std::size_t>(std::max(0.0, l.Height / (1.3 * l.Line) - 1));
    l.Rows = std::max<std::size_t>({1, rowsBesideBoard, std::min<std::size_t>(layers.size(), 12)});
    // Rounds up, so a last column that is partly filled still gets its width: 30 tools in 26 rows
    // take two columns. Without tools one column is kept for the heading.
    const std::size_t columns = std::max<std::size_t>(1, (layers.size() + l.Rows - 1) / l.Rows);
    l.ColumnWidth = 17 * l.Line;
    l.LegendX = 2 * l.Margin + l.Width;
    l.ViewWidth = l.LegendX + static_cast<double>(columns) * l.ColumnWidth + 0.5 * l.Margin;
    const double legendBottom = l.Margin + l.Line * (1.5 + 1.3 * static_cast<double>(l.Rows));
    // The board needs room below it for two lines of text, the lower one 2.5 text heights down,
    // which is why 3.2 are kept. The page is as tall as the taller of board and legend asks.
    l.ViewHeight = std::max(l.Margin + l.Height + std::max(l.Margin, 3.2 * l.Line), legendBottom + 0.5 * l.Margin);
    return l;
}

void WriteFrame(std::string& svg, const Layout& l, const std::string& title)
{
    // The board about 1000 pixels wide, the legend beside it.
    const double pixelsPerMm = std::clamp(1000.0 / (l.Width + 2 * l.Margin), 1.0, 20.0);
    // Only width and height are in pixels. The viewBox is in millimetres, so the coordinates
    // written after it need no scaling to pixels.
    Append(svg,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"",
           l.ViewWidth * pixelsPerMm, "\" height=\"", l.ViewHeight * pixelsPerMm, "\" viewBox=\"0 0 ", l.ViewWidth, " ",
           l.ViewHeight, "\" font-family=\"sans-serif\">\n<title>", Escaped{title},
           "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
    Append(svg, "<rect class=\"board\" x=\"", l.Margin, "\" y=\"", l.Margin, "\" width=\"", l.Width, "\" height=\"",
           l.Height, "\" fill=\"#f4f1e4\" stroke=\"#999\" stroke-width=\"", l.Line * 0.05, "\"/>\n");
    // Extents with dimensions, above and left of the board.
    const double d = l.Margin * 0.45;
    const double tick = l.Line * 0.4;
    const double right = l.Margin + l.Width;
    const double bottom = l.Margin + l.Height;
    Append(svg, "<g stroke=\"#444\" stroke-width=\"", l.Line * 0.06, "\" fill=\"none\"><path d=\"M", l.Margin, " ", d,
           "H", right, "M", l.Margin, " ", d - tick, "v", 2 * tick, "M", right, " ", d - tick, "v", 2 * tick,
           "\"/><path d=\"M", d, " ", l.Margin, "V", bottom, "M", d - tick, " ", l.Margin, "h", 2 * tick, "M", d - tick,
           " ", bottom, "h", 2 * tick, "\"/></g>\n");
    Append(svg, "<text x=\"", l.Margin + l.Width / 2, "\" y=\"", d - l.Line * 0.3,
           "\" text-anchor=\"middle\" font-size=\"", l.Line, "\">", Fixed{l.Width, 2}, " mm</text>\n");
    // The translation moves the origin to the text's anchor, so the text turns about its own
    // middle and reads upwards along the left dimension line.
    Append(svg, "<text transform=\"translate(", d - l.Line * 0.3, " ", l.Margin + l.Height / 2,
           ") rotate(-90)\" text-anchor=\"middle\" font-size=\"", l.Line, "\">", Fixed{l.Height, 2}, " mm</text>\n");
    Append(svg, "<text x=\"", l.Margin, "\" y=\"", bottom + l.Line * 1.2, "\" font-size=\"", l.Line * 0.7,
           "\" fill=\"#555\">from (", Fixed{l.MinX, 2}, ", ", Fixed{l.MinY, 2}, ") to (", Fixed{l.MaxX, 2}, ", ",
           Fixed{l.MaxY, 2}, ") mm</text>\n");
}

// Each board of a panel as a dashed outline of its holes' extent, named by
// its column and row.
void WritePanel(std::string& svg, const Layout& l, const MapPanel& panel)
{
    const double width = (panel.MaxX - panel.MinX).Value;
    const double height = (panel.MaxY - panel.MinY).Value;
    Append(svg, "<g class=\"panel\" fill=\"none\" stroke=\"#888\" stroke-width=\"", l.Line * 0.05,
           "\" stroke-dasharray=\"", l.Line * 0.3, " ", l.Line * 0.2, "\">\n");
    for (int32_t row = 0; row < panel.Rows; ++row) {
        for (int32_t column = 0; column < panel.Columns; ++column) {
            const double left = l.Margin + (panel.MinX + panel.PitchX * column).Value - l.MinX;
            // Page Y grows downwards, so a board's top edge is measured from the layout's highest
            // Y. With both at 50 mm for row 0, a pitch of 60 and a layout reaching 110, row 1
            // starts at the margin and row 0 lies 60 mm below it.
            const double top = l.Margin + l.MaxY - (panel.MaxY + panel.PitchY * row).Value;
            Append(svg, "<rect class=\"panel-board\" x=\"", left, "\" y=\"", top, "\" width=\"", width, "\" height=\"",
                   height, "\"/><text x=\"", left + l.Line * 0.2, "\" y=\"", top + l.Line * 0.7, "\" font-size=\"",
                   l.Line * 0.6, "\" fill=\"#888\" stroke=\"none\">", column + 1, ",", row + 1, "</text>\n");
        }
    }
    svg += "</g>\n";
}

// The element (a <use> of a tool's holes, or a swatch's own path) drawn
// in the tool's colour, then its mark.
void WriteDots(std::string& svg, std::string_view element, std::string_view kind, int32_t tool, std::size_t slot,
               double width)
{
    const char* colour = Palette[slot % PaletteSize];
    // `element` is the tag name together with its first attributes, placed straight after the
    // bracket, so it must not close the tag itself. The round caps that turn the stroke into a
    // disc come from the enclosing group.
    Append(svg, "<", element, " class=\"", kind, "\" data-tool=\"T", tool, "\" stroke=\"", colour, "\" stroke-width=\"",
           width, "\"/>\n");
    switch (MarkOf(slot)) {
    case Mark::Dot:
        Append(svg, "<", element, " class=\"mark\" stroke=\"white\" stroke-width=\"", width * 0.4, "\"/>\n");
        break;
    case Mark::Ring:
        // Three discs on top of each other: the tool's colour at full width, white at 0.56 of it
        // and the colour again at 0.3. What stays white is the ring between the last two.
        Append(svg, "<", element, " class=\"mark\" stroke=\"white\" stroke-width=\"", width * 0.56, "\"/>\n<", element,
               " class=\"mark\" stroke=\"", colour, "\" stroke-width=\"", width * 0.3, "\"/>\n");
        break;
    case Mark::None:
        break;
    }
}

// Each tool's holes as one path of zero-length segments, one hole a line;
// round caps make each a disc as wide as the stroke.
void WriteHolePaths(std::string& svg, const MapContent& program, const std::vector<ToolLayer>& layers)
{
    svg += "<defs>\n";
    for (std::size_t t = 0; t < layers.size(); ++t) {
        // The path has no stroke of its own, so each <use> can draw it in another colour and
        // width. The number in the id is the layer's index and must match the one WriteBoard
        // refers to.
        Append(svg, "<path id=\"holes", t, "\" d=\"\n");
        for (const uint32_t i : layers[t].Holes) {
            Append(svg, "M", program.Holes[i].X, " ", program.Holes[i].Y, "h0\n");
        }
        svg += "\"/>\n";
    }
    svg += "</defs>\n";
}

// A tool's path in pieces of a few hundred moves: a browser strokes many
// short paths much faster than one of tens of thousands of vertices.
void WriteDrillPaths(std::string& svg, const MapContent& program, const std::vector<ToolLayer>& layers, double width)
{
    constexpr std::size_t MovesPerPiece = 256;
    for (std::size_t t = 0; t < layers.size(); ++t) {
        const std::vector<uint32_t>& holes = layers[t].Holes;
        // A piece ends on the hole the next one starts from, so the line has no gap: 300 holes
        // give pieces 0 to 256 and 256 to 299. A tool with a single hole gets no path.
        for (std::size_t start = 0; start + 1 < holes.size(); start += MovesPerPiece) {
            Append(svg, "<path class=\"drill-path\" data-tool=\"T", layers[t].Tool, "\" stroke=\"",
                   Palette[t % PaletteSize], "\" stroke-width=\"", width, "\" d=\"M");
            const std::size_t end = std::min(holes.size() - 1, start + MovesPerPiece);
            for (std::size_t k = start; k <= end; ++k) {
                const MapHole& h = program.Holes[holes[k]];
                Append(svg, h.X, " ", h.Y, k == start ? "L" : " ");
            }
            // The loop above wrote at least two points, so the last character is the space after
            // the final one; the closing quote takes its place.
            svg.back() = '"';
            svg += "/>\n";
        }
    }
}

// An arc to its end, as SVG draws it: the radius, whether it is the larger
// arc of its circle, and its direction; a whole circle in two halves.
void WriteArc(std::string& svg, const MapSegment& s)
{
    const double r = std::hypot(static_cast<double>(s.FromX - s.CentreX), static_cast<double>(s.FromY - s.CentreY));
    const double turn = TurnOf(s);
    const int sweep = s.Clockwise ? 0 : 1;
    if (WholeCircle(turn)) {
        Append(svg, "A", r, " ", r, " 0 1 ", sweep, " ", 2 * s.CentreX - s.FromX, " ", 2 * s.CentreY - s.FromY);
    }
    Append(svg, "A", r, " ", r, " 0 ", turn > Pi && !WholeCircle(turn) ? 1 : 0, " ", sweep, " ", s.ToX, " ", s.ToY);
}

// Each slot a stroke as wide as its tool along its lines and arcs. The
// board's Y grows upwards, so a clockwise arc sweeps the negative way.
void WriteSlots(std::string& svg, const MapContent& program, const std::vector<ToolLayer>& layers, double unit)
{
    for (std::size_t t = 0; t < layers.size(); ++t) {
        for (const uint32_t i : layers[t].Slots) {
            // The group's matrix scales stroke widths too, so the width is given in program units:
            // a 1 mm tool at 0.01 mm a unit is 100 wide.
            Append(svg, "<path class=\"slot\" data-tool=\"T", layers[t].Tool, "\" stroke=\"", Palette[t % PaletteSize],
                   "\" stroke-opacity=\"0.85\" stroke-width=\"", layers[t].Diameter / unit, "\" d=\"");
            const std::vector<MapSegment>& segments = program.Slots[i].Segments;
            for (std::size_t k = 0; k < segments.size(); ++k) {
                const MapSegment& s = segments[k];
                // The pen is moved only where a piece does not start at the end of the last.
                // Connected pieces thus stay one line with rounded joins, and the half-transparent
                // stroke does not darken where they meet.
                if (k == 0 || s.FromX != segments[k - 1].ToX || s.FromY != segments[k - 1].ToY) {
                    Append(svg, "M", s.FromX, " ", s.FromY);
                }
                if (s.Arc) {
                    WriteArc(svg, s);
                } else if (s.FromX == s.ToX && s.FromY == s.ToY) {
                    svg += "h0"; // a plunge: a dot as wide as the tool
                } else {
                    Append(svg, "L", s.ToX, " ", s.ToY);
                }
            }
            svg += "\"/>\n";
        }
    }
}

// Holes (and paths) in the program's units, flipped: board Y grows upwards.
void WriteBoard(std::string& svg, const MapContent& program, const std::vector<ToolLayer>& layers, const Layout& l,
                double unit, bool drawPath)
{
    WriteHolePaths(svg, program, layers);
    // Page x is unit * X + margin - MinX, and page y is MaxY + margin - unit * Y. With a unit of
    // 0.01, a margin of 4, MinX 0 and MaxY 50, a hole at (1000, 2000) lands on (14, 34). The scale
    // needs nine decimals, as three would turn 0.00254 into 0.003.
    Append(svg, "<g class=\"holes\" transform=\"matrix(", Fixed{unit, 9}, " 0 0 ", Fixed{-unit, 9}, " ",
           l.Margin - l.MinX, " ", l.MaxY + l.Margin,
           ")\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
    if (drawPath) {
        WriteDrillPaths(svg, program, layers, l.Line * 0.06 / unit);
    }
    WriteSlots(svg, program, layers, unit);
    // The holes are drawn last and so lie over the drill paths and slots. A tool with slots alone
    // has an empty hole path and needs no <use>.
    for (std::size_t t = 0; t < layers.size(); ++t) {
        if (!layers[t].Holes.empty()) {
            const std::string use = "use xlink:href=\"#holes" + std::to_string(t) + "\"";
            WriteDots(svg, use, "tool", layers[t].Tool, t, layers[t].Diameter / unit);
        }
    }
    svg += "</g>\n";
}

// "12 holes", "12 holes, 2 slots", "3 slots".
std::string Counted(const ToolLayer& layer)
{
    std::string text;
    if (!layer.Holes.empty() || layer.Slots.empty()) {
        Append(text, layer.Holes.size(), layer.Holes.size() == 1 ? " hole" : " holes");
    }
    if (!layer.Slots.empty()) {
        Append(text, text.empty() ? "" : ", ", layer.Slots.size(), layer.Slots.size() == 1 ? " slot" : " slots");
    }
    return text;
}

void WriteLegend(std::string& svg, const MapContent& program, const std::vector<ToolLayer>& layers, const Layout& l,
                 const MapOptions& options)
{
    Append(svg, "<text x=\"", l.Margin, "\" y=\"", l.Margin + l.Height + l.Line * 2.5, "\" font-size=\"", l.Line * 0.9,
           "\" font-weight=\"bold\">", Escaped{options.Title}, " - ", program.Holes.size(),
           program.Holes.size() == 1 ? " hole, " : " holes, ",
           program.Slots.empty()
               ? ""
               : std::to_string(program.Slots.size()) + (program.Slots.size() == 1 ? " slot, " : " slots, "),
           layers.size(), layers.size() == 1 ? " tool" : " tools");
    if (options.Panel) {
        const MapPanel& p = *options.Panel;
        Append(svg, ", panel ", p.Columns, "x", p.Rows, " at ", Fixed{p.PitchX.Value, 2}, " x ",
               Fixed{p.PitchY.Value, 2}, " mm");
    }
    svg += "</text>\n";
    Append(svg, "<g class=\"legend\" fill=\"none\" stroke-linecap=\"round\">\n<text x=\"", l.LegendX, "\" y=\"",
           l.Margin + l.Line * 0.8, "\" font-size=\"", l.Line, "\" font-weight=\"bold\" fill=\"black\">Tools</text>\n");
    for (std::size_t t = 0; t < layers.size(); ++t) {
        const std::size_t column = t / l.Rows;
        const double x = l.LegendX + static_cast<double>(column) * l.ColumnWidth;
        const double y = l.Margin + l.Line * (0.8 + 1.3 * static_cast<double>(t % l.Rows + 1));
        std::string swatch = "path d=\"M";
        Append(swatch, x + l.Line * 0.5, " ", y - l.Line * 0.35, "h0\"");
        WriteDots(svg, swatch, "swatch", layers[t].Tool, t, l.Line);
        std::string diameter = "diameter unknown";
        if (layers[t].DiameterKnown) {
            diameter.clear();
            Append(diameter, Fixed{layers[t].Diameter, 2}, " mm");
        }
        Append(svg, "<text y=\"", y, "\" font-size=\"", l.Line * 0.9, "\" fill=\"black\"><tspan x=\"", x + l.Line * 1.5,
               "\">T", layers[t].Tool, "</tspan><tspan x=\"", x + l.Line * 8.5, "\" text-anchor=\"end\">", diameter,
               "</tspan><tspan x=\"", x + l.Line * 16, "\" text-anchor=\"end\">", Counted(layers[t]),
               "</tspan></text>\n");
    }
    svg += "</g>\n";
}

} // namespace

std::string DrillMapSvg(const MapContent& program, const MapOptions& options)
{
    const double unit = options.Grid.MillimetresPerUnit; // the drawing's scale, in its own doubles
    const std::vector<ToolLayer> layers = LayersOf(program, options);
    const Layout layout = LayoutOf(program, layers, unit);
    std::string svg;
    // About 14 bytes a hole, twice that with the path: one allocation.
    svg.reserve(8192 + layers.size() * 768 + program.Holes.size() * (options.DrawPath ? 40 : 20));
    WriteFrame(svg, layout, options.Title);
    if (options.Panel) {
        WritePanel(svg, layout, *options.Panel);
    }
    WriteBoard(svg, program, layers, layout, unit, options.DrawPath);
    WriteLegend(svg, program, layers, layout, options);
    svg += "</svg>\n";
    return svg;
}

} // namespace tarvolk
