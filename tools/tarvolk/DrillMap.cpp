/*
 * Draws the holes of a drill program as one SVG string, in millimetres. It merges the tool
 * diameters, lists the tools that have holes, measures the extents around the hole edges and
 * derives margin, text size and page size from them. Then it writes the board, its dimensions, the
 * holes grouped by tool and a legend. A tool's index in the sorted list picks its colour and
 * symbol, so the holes and the legend must go through the same list in the same order.
 */
#include "DrillMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

namespace tarvolk {
namespace {

const char* const Palette[] = {"#d62728", "#1f77b4", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b",
                               "#e377c2", "#17becf", "#bcbd22", "#7f7f7f", "#393b79", "#637939"};
constexpr int PaletteSize = sizeof Palette / sizeof Palette[0];
// Twelve colours are a multiple of four symbols, so the index modulo 4 alone would repeat together
// with the colour. Adding tool / 12 shifts it: index 0 gets symbol 0, and index 12, with the same
// colour, gets 13 % 4 = 1. Colour and symbol together repeat from index 48 on.
constexpr int SymbolCount = 4; // ring, plus, cross, dot

// Tools whose colours repeat (every twelfth) get another symbol.
int SymbolOf(std::size_t tool) { return static_cast<int>((tool / PaletteSize + tool) % SymbolCount); }

// Used for positions and sizes in the SVG. Three decimals of a millimetre keep them to the
// micrometre.
std::string Number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

std::string Millimetres2(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Works one character at a time, so the '&' of an entity it has just written is not escaped again.
// Replacing the double quote makes the result fit for a quoted attribute as well as for text.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A mark inside the hole, so tools stay apart where colours look alike.
std::string Symbol(int symbol, double cx, double cy, double r)
{
    // Sizes follow the hole radius, so the mark stays inside at any scale. The cross reaches
    // furthest: its corners lie at 0.6 r in both directions, about 0.85 r from the centre.
    const double s = r * 0.6;
    std::ostringstream out;
    switch (symbol) {
    case 0:
        out << "<circle cx=\"" << Number(cx) << "\" cy=\"" << Number(cy) << "\" r=\"" << Number(s * 0.8)
            << "\" fill=\"none\" stroke=\"white\" stroke-width=\"" << Number(r * 0.15) << "\"/>";
        break;
    case 1:
        out << "<path d=\"M" << Number(cx - s) << ' ' << Number(cy) << "h" << Number(2 * s) << "M" << Number(cx) << ' '
            << Number(cy - s) << "v" << Number(2 * s) << "\" stroke=\"white\" stroke-width=\"" << Number(r * 0.2)
            << "\"/>";
        break;
    case 2:
        out << "<path d=\"M" << Number(cx - s) << ' ' << Number(cy - s) << "l" << Number(2 * s) << ' ' << Number(2 * s)
            << "M" << Number(cx - s) << ' ' << Number(cy + s) << "l" << Number(2 * s) << ' ' << Number(-2 * s)
            << "\" stroke=\"white\" stroke-width=\"" << Number(r * 0.2) << "\"/>";
        break;
    default:
        out << "<circle cx=\"" << Number(cx) << "\" cy=\"" << Number(cy) << "\" r=\"" << Number(r * 0.25)
            << "\" fill=\"white\"/>";
    }
    return out.str();
}

} // namespace

// Holes are in program units and are scaled by MillimetresPerUnit, while diameters are already in
// millimetres. A program without holes gives an empty 10 by 10 mm board.
std::string DrillMapSvg(const ReadProgram& program, const MapOptions& options)
{
    const double unit = options.MillimetresPerUnit;
    std::map<int32_t, double> diameters = options.KnownDiameters;
    // The program's own diameters are written last, so they win over the known ones for the same
    // tool number.
    for (const auto& [number, diameter] : program.Diameters) {
        diameters[number] = diameter;
    }
    std::vector<int32_t> tools;
    std::map<int32_t, int> counts;
    for (const ReadHole& h : program.Holes) {
        // The first hole of a tool adds it to the list, so each tool appears once. A tool that has
        // a diameter but drills nothing gets no group and no legend row.
        if (counts[h.ToolNumber]++ == 0) {
            tools.push_back(h.ToolNumber);
        }
    }
    std::sort(tools.begin(), tools.end());
    const auto diameterOf = [&](int32_t tool) {
        const auto found = diameters.find(tool);
        return found != diameters.end() && found->second > 0 ? found->second
                                                             : 0.5; // unknown: drawn at 0.5 mm, marked so
    };

    // These extents stand only when there are no holes.
    double minX = 0;
    double maxX = 10;
    double minY = 0;
    double maxY = 10;
    for (std::size_t i = 0; i < program.Holes.size(); ++i) {
        const ReadHole& h = program.Holes[i];
        const double r = diameterOf(h.ToolNumber) / 2;
        const double x = static_cast<double>(h.X) * unit;
        const double y = static_cast<double>(h.Y) * unit;
        // The first hole replaces the defaults. Otherwise a board far from the origin would be
        // stretched to take in 0 to 10 mm.
        if (i == 0) {
            minX = x - r;
            maxX = x + r;
            minY = y - r;
            maxY = y + r;
        }
        minX = std::min(minX, x - r);
        maxX = std::max(maxX, x + r);
        minY = std::min(minY, y - r);
        maxY = std::max(maxY, y + r);
    }
    const double width = maxX - minX;
    const double height = maxY - minY;
    // For holes spanning 100 by 80 mm with three tools, the margin is 6 mm, the text 2.2 mm and
    // the legend 2.2 * 6.4 = 14.08 mm, so the view is 112 by 106.08 mm. The minimums keep text and
    // margin readable on small boards.
    const double margin = std::max(4.0, 0.06 * std::max(width, height));
    const double line = std::max(0.6, 0.022 * std::max(width, height)); // text height in mm
    const double legendHeight = line * (2.5 + 1.3 * static_cast<double>(tools.size()));
    const double viewWidth = width + 2 * margin;
    const double viewHeight = height + 2 * margin + legendHeight;
    // Aims at a page 1000 pixels wide: a 112 mm view gets about 8.9 pixels per mm. Views under 50
    // mm stay at 20, and views over 1000 mm stay at 1 and become wider than that. The margins keep
    // viewWidth at 8 mm or more, so the division has no zero case.
    const double pixelsPerMm = std::clamp(1000.0 / viewWidth, 1.0, 20.0);
    // Board Y grows upwards, the page's downwards.
    const auto px = [&](double x) { return x - minX + margin; };
    // The top edge maxY lands at the margin and minY at margin + height.
    const auto py = [&](double y) { return maxY - y + margin; };

    std::ostringstream svg;
    // Width and height are in pixels but the viewBox is in millimetres, so everything drawn below
    // can use millimetres directly.
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(viewWidth * pixelsPerMm) << "\" height=\""
        << Number(viewHeight * pixelsPerMm) << "\" viewBox=\"0 0 " << Number(viewWidth) << ' ' << Number(viewHeight)
        << "\" font-family=\"sans-serif\">\n"
        << "<title>" << Escape(options.Title) << "</title>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<rect x=\"" << Number(margin) << "\" y=\"" << Number(margin) << "\" width=\"" << Number(width)
        << "\" height=\"" << Number(height) << "\" fill=\"#f4f1e4\" stroke=\"#999\" stroke-width=\""
        << Number(line * 0.05) << "\"/>\n";

    // Extents with dimensions.
    const double dimY = margin * 0.45;
    const double dimX = margin * 0.45;
    // Each path is a dimension line along the board with a tick at both ends, reaching 0.4 of the
    // text height to either side.
    svg << "<g stroke=\"#444\" stroke-width=\"" << Number(line * 0.06) << "\" fill=\"none\">"
        << "<path d=\"M" << Number(margin) << ' ' << Number(dimY) << "H" << Number(margin + width) << "M"
        << Number(margin) << ' ' << Number(dimY - line * 0.4) << "v" << Number(line * 0.8) << "M"
        << Number(margin + width) << ' ' << Number(dimY - line * 0.4) << "v" << Number(line * 0.8) << "\"/>"
        << "<path d=\"M" << Number(dimX) << ' ' << Number(margin) << "V" << Number(margin + height) << "M"
        << Number(dimX - line * 0.4) << ' ' << Number(margin) << "h" << Number(line * 0.8) << "M"
        << Number(dimX - line * 0.4) << ' ' << Number(margin + height) << "h" << Number(line * 0.8) << "\"/></g>\n";
    svg << "<text x=\"" << Number(margin + width / 2) << "\" y=\"" << Number(dimY - line * 0.3)
        << "\" text-anchor=\"middle\" font-size=\"" << Number(line) << "\">" << Millimetres2(width) << " mm</text>\n";
    // The position goes into the translate, so that the rotation turns the text about its own
    // anchor and not about the page corner.
    svg << "<text transform=\"translate(" << Number(dimX - line * 0.3) << ' ' << Number(margin + height / 2)
        << ") rotate(-90)\" text-anchor=\"middle\" font-size=\"" << Number(line) << "\">" << Millimetres2(height)
        << " mm</text>\n";
    // These are the program's coordinates in millimetres, not shifted by the margin as the drawn
    // ones are.
    svg << "<text x=\"" << Number(margin) << "\" y=\"" << Number(margin + height + line * 1.2) << "\" font-size=\""
        << Number(line * 0.7) << "\" fill=\"#555\">from (" << Millimetres2(minX) << ", " << Millimetres2(minY)
        << ") to (" << Millimetres2(maxX) << ", " << Millimetres2(maxY) << ") mm</text>\n";

    // Holes, one group per tool.
    for (std::size_t t = 0; t < tools.size(); ++t) {
        const int32_t tool = tools[t];
        const double r = diameterOf(tool) / 2;
        // The colour comes from the index t, while data-tool carries the tool number itself.
        svg << "<g class=\"tool\" data-tool=\"T" << tool << "\" fill=\"" << Palette[t % PaletteSize] << "\">\n";
        // Goes through all holes once for each tool, which keeps a tool's holes together in
        // program order. Groups written later lie on top.
        for (const ReadHole& h : program.Holes) {
            if (h.ToolNumber != tool) {
                continue;
            }
            const double cx = px(static_cast<double>(h.X) * unit);
            const double cy = py(static_cast<double>(h.Y) * unit);
            svg << "<circle class=\"hole\" cx=\"" << Number(cx) << "\" cy=\"" << Number(cy) << "\" r=\"" << Number(r)
                << "\"/>" << Symbol(SymbolOf(t), cx, cy, r) << "\n";
        }
        svg << "</g>\n";
    }

    // Legend.
    double y = margin * 2 + height + line * 1.5;
    svg << "<text x=\"" << Number(margin) << "\" y=\"" << Number(y) << "\" font-size=\"" << Number(line)
        << "\" font-weight=\"bold\">" << Escape(options.Title) << " - " << program.Holes.size() << " holes, "
        << tools.size() << " tools</text>\n";
    for (std::size_t t = 0; t < tools.size(); ++t) {
        // The row step matches the 1.3 per tool in legendHeight. The last baseline lies 1.5 + 1.3
        // n text heights below the margins and the view ends at 2.5 + 1.3 n, which leaves one
        // height free. Changing one of these needs the other changed too.
        y += line * 1.3;
        const double r = line * 0.5;
        const double cx = margin + r;
        // The baseline is at y, so the disc is raised to sit level with the middle of the letters.
        // Its size is the same for each tool and says nothing about the diameter.
        const double cy = y - line * 0.35;
        svg << "<circle cx=\"" << Number(cx) << "\" cy=\"" << Number(cy) << "\" r=\"" << Number(r) << "\" fill=\""
            << Palette[t % PaletteSize] << "\"/>" << Symbol(SymbolOf(t), cx, cy, r) << "<text y=\"" << Number(y)
            << "\" font-size=\"" << Number(line * 0.9) << "\"><tspan x=\"" << Number(margin + line * 1.6) << "\">T"
            << tools[t] << "</tspan><tspan x=\"" << Number(margin + line * 6) << "\">"
            << (diameters.count(tools[t]) != 0 ? Millimetres2(diameterOf(tools[t])) + " mm" : "diameter unknown")
            << "</tspan><tspan x=\"" << Number(margin + line * 11) << "\">" << counts[tools[t]]
            << " holes</tspan></text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

} // namespace tarvolk
