/*
 * Checks the SVG text that DrillMapSvg returns for small programs of holes and slots built by
 * hand. Each test fills a MapContent, whose positions are whole units of 0.01 mm, renders it, and
 * reads values back out of the text with regular expressions instead of an XML parser. The
 * patterns therefore hold the order of attributes and the line breaks between elements as well as
 * the values, so a change of layout alone can fail a test. The tests share helpers but no state,
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <regex>

#include "tools/tarvolk/report/DrillMap.h"

namespace tarvolk {
namespace {

// Collects one capture group from each match, in the order of the text, so that a result can be
// compared with the tools or rows as they are drawn. No match gives an empty list, which some
// tests expect.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern, int group = 1)
{
    std::vector<std::string> found;
    // The iterator keeps a pointer to the expression, so it has to be a named object that outlives
    // the loop.
    const std::regex expression(pattern);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), expression); m != std::sregex_iterator(); ++m) {
        found.push_back((*m)[group].str());
    }
    return found;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts) {
        // The space goes in only once something has been joined, so one part comes back unchanged
        // and two become "a b".
        joined += (joined.empty() ? "" : " ") + part;
    }
    return joined;
}

// Tools interleaved as a program in list order drills them.
MapContent Interleaved(int holes)
{
    MapContent program;
    // The list starts with 80 so that the program's order differs from the ascending order of the
    // tools. Of nine holes, tool 80 gets holes 0, 3 and 6, and tool 30 gets holes 1, 4 and 7, at
    // (100, 250), (400, 1000) and (700, 0).
    const int32_t tools[] = {80, 30, 120};
    for (int64_t i = 0; i < holes; ++i) {
        program.Holes.push_back({i * 100, (i % 7) * 250, tools[i % 3]});
    }
    program.Diameters = {{30, Millimetres(0.3)}, {80, Millimetres(0.8)}, {120, Millimetres(1.2)}};
    return program;
}

double Attribute(const std::string& svg, const std::string& pattern)
{
    const std::vector<std::string> found = Matches(svg, pattern);
    // Takes the first match. The patterns passed here capture only digits and dots, so -1 cannot
    // be mistaken for a value that was read.
    return found.empty() ? -1 : std::stod(found.front());
}

TEST(DrillMap, DrawsEachToolOnceWhateverTheNumberOfHoles)
{
    const std::string small = DrillMapSvg(Interleaved(9), {});
    const std::string large = DrillMapSvg(Interleaved(9000), {});
    // Opening and closing tags both count, which is enough here: the totals can agree for 9 and
    // 9000 holes only if the extra holes add no tags.
    const auto elements = [](const std::string& svg) { return std::count(svg.begin(), svg.end(), '<'); };
    EXPECT_EQ(elements(small), elements(large)) << "an element per hole";
    // Tools come in ascending order although the program starts with T80. T80 is the second of
    // them, so its shared path is holes1, counting from zero; its last hole, number 6, lies at
    // (600, 6 * 250).
    EXPECT_EQ(Matches(large, "class=\"tool\" data-tool=\"(T\\d+)\""), (std::vector<std::string>{"T30", "T80", "T120"}));
    // Each tool's shared path holds its holes in the program's order.
    EXPECT_EQ(Join(Matches(small, "<path id=\"holes1\" d=\"([^\"]*)\"")), "\nM0 0h0\nM300 750h0\nM600 1500h0\n");
    EXPECT_EQ(std::count(large.begin(), large.end(), '\n') - std::count(small.begin(), small.end(), '\n'), 9000 - 9)
        << "one line a hole";
    // Widths in units: 0.8 mm at 0.01 mm a unit.
    EXPECT_EQ(Matches(small, "data-tool=\"T80\" stroke=\"#[0-9a-f]+\" stroke-width=\"([0-9.]+)\"").front(), "80.000");
}

TEST(DrillMap, DrawsEachToolsPathInTheProgramsOrder)
{
    MapOptions options;
    EXPECT_TRUE(Matches(DrillMapSvg(Interleaved(9), options), "(drill-path)").empty());
    options.DrawPath = true;
    const std::string svg = DrillMapSvg(Interleaved(9), options);
    // In SVG path data further pairs after an L are further line ends, so this is one polyline
    // through holes 1, 4 and 7.
    EXPECT_EQ(Matches(svg, "class=\"drill-path\" data-tool=\"T30\"[^>]* d=\"([^\"]*)\""),
              (std::vector<std::string>{"M100 250L400 1000 700 0"}));

    // A long path comes in pieces that meet: together they visit every
    // hole of the tool once, in order.
    MapContent row;
    for (int i = 0; i < 1000; ++i) {
        row.Holes.push_back({i, 0, 1});
    }
    const std::string long_ = DrillMapSvg(row, options);
    std::vector<std::string> pieces = Matches(long_, "class=\"drill-path\" data-tool=\"T1\"[^>]* d=\"M([^\"]*)\"");
    // With a single piece the check of the joins below would have nothing to test.
    ASSERT_GT(pieces.size(), 1U);
    std::vector<int> visited;
    for (const std::string& piece : pieces) {
        // Each y in this row is 0, so a match takes one whole pair and captures its x.
        std::vector<std::string> xs = Matches(piece, "(-?\\d+) 0");
        ASSERT_TRUE(visited.empty() || std::stoi(xs.front()) == visited.back()) << "pieces do not meet";
        // Pieces after the first start on the hole where the last one ended. If a piece ends at
        // 499, the next has to begin at 499, and skipping that entry counts the hole once.
        for (std::size_t k = visited.empty() ? 0 : 1; k < xs.size(); ++k) {
            visited.push_back(std::stoi(xs[k]));
        }
    }
    ASSERT_EQ(visited.size(), 1000U);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(visited[static_cast<std::size_t>(i)], i);
    }
}

TEST(DrillMap, LegendStandsBesideTheBoardOnThePage)
{
    const struct {
        const char* Name;
        int Tools;
        int64_t Width, Height; // units
    } cases[] = {{"square", 7, 10000, 8000},
                 {"many tools", 200, 10000, 8000},
                 {"flat strip", 30, 30000, 500},
                 {"one hole", 1, 0, 0}};
    for (const auto& c : cases) {
        MapContent program;
        for (int t = 0; t < c.Tools; ++t) {
            // Spreads the tools over the whole width, alternately on the two long edges, so that
            // the board gets its full size. Seven tools on 10000 units stand at 0, 1666, 3333 and
            // so on up to 10000. The max keeps a single tool from dividing by zero.
            program.Holes.push_back({c.Width * t / std::max(1, c.Tools - 1), c.Height * (t % 2), t + 1});
        }
        const std::string svg = DrillMapSvg(program, {});
        const double pageWidth = Attribute(svg, "viewBox=\"0 0 ([0-9.]+)");
        const double pageHeight = Attribute(svg, "viewBox=\"0 0 [0-9.]+ ([0-9.]+)\"");
        const double boardRight = Attribute(svg, "class=\"board\" x=\"([0-9.]+)\"") +
                                  Attribute(svg, "class=\"board\" x=\"[0-9.]+\" y=\"[0-9.]+\" width=\"([0-9.]+)\"");
        // The font size of the legend's first text is the unit in which the checks below measure a
        // row.
        const double line = Attribute(svg, "class=\"legend\"[^>]*>\n<text [^>]*font-size=\"([0-9.]+)\"");
        const std::vector<std::string> xs = Matches(svg, "<path d=\"M([0-9.]+) [0-9.]+h0\" class=\"swatch\"");
        const std::vector<std::string> ys = Matches(svg, "<path d=\"M[0-9.]+ ([0-9.]+)h0\" class=\"swatch\"");
        // Has to hold before the loop, which uses one index for both lists.
        ASSERT_EQ(xs.size(), static_cast<std::size_t>(c.Tools)) << c.Name;
        for (std::size_t t = 0; t < xs.size(); ++t) {
            const double x = std::stod(xs[t]);
            // A swatch is a stroke of no length at its centre, so its left edge lies half a line
            // to the left of x.
            EXPECT_GT(x - line / 2, boardRight) << c.Name << ": swatch " << t << " over the board";
            // The row's text ends 16 lines right of its swatch's left edge.
            EXPECT_LE(x - line / 2 + 16 * line, pageWidth) << c.Name << ": row " << t << " off the page";
            EXPECT_LE(std::stod(ys[t]) + line, pageHeight) << c.Name << ": row " << t << " below the page";
        }
    }
}

// An arc's extent is its own: the ends, and the points of its circle
// farthest along an axis where it passes them, in either direction.
TEST(DrillMap, ArcsSpanTheirOwnExtentNotTheirCircles)
{
    // The 1.0 mm tool adds 0.5 mm on each side of the path. The quarter stays within 0 to 10 mm
    // and gives -0.50 to 10.50; the half through the left reaches x = -10 but not +10, hence
    // -10.50 to 0.50. An arc that ends where it starts is a whole circle, not an empty one.
    const struct {
        const char* Name;
        MapSegment Arc; // units of 0.01 mm, about (0, 0) at 10 mm
        const char* Extent;
    } cases[] = {
        {"a quarter anticlockwise", {1000, 0, 0, 1000, true, false, 0, 0}, "from (-0.50, -0.50) to (10.50, 10.50) mm"},
        {"three quarters clockwise",
         {1000, 0, 0, 1000, true, true, 0, 0},
         "from (-10.50, -10.50) to (10.50, 10.50) mm"},
        {"a quarter clockwise", {0, 1000, 1000, 0, true, true, 0, 0}, "from (-0.50, -0.50) to (10.50, 10.50) mm"},
        {"a half through the left",
         {0, 1000, 0, -1000, true, false, 0, 0},
         "from (-10.50, -10.50) to (0.50, 10.50) mm"},
        {"the whole circle", {1000, 0, 1000, 0, true, false, 0, 0}, "from (-10.50, -10.50) to (10.50, 10.50) mm"},
        {"a line", {1000, 0, 0, 1000, false, false, 0, 0}, "from (-0.50, -0.50) to (10.50, 10.50) mm"},
    };
    for (const auto& c : cases) {
        MapContent program;
        program.Slots.push_back({1, {c.Arc}});
        program.Diameters = {{1, Millimetres(1.0)}};
        const std::string svg = DrillMapSvg(program, {});
        EXPECT_NE(svg.find(c.Extent), std::string::npos) << c.Name << ": " << Join(Matches(svg, ">(from [^<]*)<"));
    }
}

TEST(DrillMap, ToolsWhoseColoursRepeatGetAMark)
{
    MapContent program;
    for (int32_t t = 0; t < 36; ++t) {
        program.Holes.push_back({int64_t{t} * 100, 0, t + 1});
    }
    const std::string svg = DrillMapSvg(program, {});
    std::vector<std::string> looks;
    // The back reference ties the marks to the tool drawn just before them. The third group takes
    // the run of mark lines and is empty for a tool without any.
    const std::regex tool("<use xlink:href=\"#holes(\\d+)\" class=\"tool\"[^>]* stroke=\"(#[0-9a-f]+)\"[^>]*/>\n"
                          "((<use xlink:href=\"#holes\\1\" class=\"mark\"[^>]*/>\n)*)");
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), tool); m != std::sregex_iterator(); ++m) {
        // A tool's look is its colour and its number of marks, one line a mark, so two tools may
        // share a colour if their marks differ.
        looks.push_back((*m)[2].str() + " " + std::to_string(std::count((*m)[3].first, (*m)[3].second, '\n')));
    }
    ASSERT_EQ(looks.size(), 36U);
    // unique compares only neighbours, so equal looks have to be brought together first.
    std::sort(looks.begin(), looks.end());
    EXPECT_EQ(std::unique(looks.begin(), looks.end()), looks.end()) << "two tools look alike";
}

TEST(DrillMap, LegendSaysWhichDiametersAreUnknown)
{
    MapContent program = Interleaved(3);
    program.Diameters.erase(120);
    MapOptions options;
    options.KnownDiameters = {{30, Millimetres(0.35)}}; // the header's word wins
    const std::string svg = DrillMapSvg(program, options);
    // Rows follow the tool numbers 30, 80, 120. Tool 30 keeps the program's 0.30 although the
    // options say 0.35, and tool 120 is in neither list.
    EXPECT_EQ(Matches(svg, "text-anchor=\"end\">([^<]*)</tspan><tspan"),
              (std::vector<std::string>{"0.30 mm", "0.80 mm", "diameter unknown"}));
    EXPECT_EQ(Matches(svg, "data-tool=\"T120\" stroke=\"#[0-9a-f]+\" stroke-width=\"([0-9.]+)\"").front(), "50.000")
        << "drawn at 0.5 mm";
}

TEST(DrillMap, TitleIsEscaped)
{
    MapOptions options;
    options.Title = "a<b>&\"c\"";
    const std::string svg = DrillMapSvg(Interleaved(3), options);
    EXPECT_NE(svg.find("<title>a&lt;b&gt;&amp;&quot;c&quot;</title>"), std::string::npos);
    // The raw title must not turn up elsewhere in the drawing either, such as in a visible
    // heading.
    EXPECT_EQ(svg.find("a<b>"), std::string::npos);
}

// A panel's boards outlined where their holes are: each the first board's
// extent moved by its pitches, named by column and row.
TEST(DrillMap, APanelOutlinesEachBoard)
{
    MapContent program;
    for (const int64_t dx : {0, 1000}) {
        program.Holes.push_back({100 + dx, 100, 80});
        program.Holes.push_back({500 + dx, 300, 80});
    }
    program.Diameters = {{80, Millimetres(0.8)}};
    MapOptions options;
    // Two columns and one row at a pitch of 10 mm, then the first board's extent. Its holes lie at
    // (1, 1) and (5, 3) mm, and the 0.4 mm radius widens that to 0.6, 0.6, 5.4, 3.4, which gives
    // the width of 4.8 below.
    options.Panel = MapPanel{
        2, 1, Millimetres(10), Millimetres(0), Millimetres(0.6), Millimetres(0.6), Millimetres(5.4), Millimetres(3.4)};
    const std::string svg = DrillMapSvg(program, options);
    const double margin = Attribute(svg, "<rect class=\"board\" x=\"([0-9.]+)\"");
    const std::vector<std::string> left = Matches(svg, "<rect class=\"panel-board\" x=\"([0-9.]+)\"");
    ASSERT_EQ(left.size(), 2U);
    EXPECT_DOUBLE_EQ(std::stod(left[0]), margin); // the first board where its holes are
    // The page is measured in millimetres, so the pitch appears as it is.
    EXPECT_DOUBLE_EQ(std::stod(left[1]), margin + 10);
    EXPECT_EQ(Matches(svg, "class=\"panel-board\" x=\"[0-9.]+\" y=\"[0-9.]+\" width=\"([0-9.]+)\""),
              (std::vector<std::string>{"4.800", "4.800"}));
    EXPECT_EQ(Matches(svg, ">(\\d,\\d)</text>"), (std::vector<std::string>{"1,1", "2,1"}));
    EXPECT_NE(svg.find(" - 4 holes, 1 tool, panel 2x1 at 10.00 x 0.00 mm</text>"), std::string::npos);
    EXPECT_EQ(DrillMapSvg(program, {}).find("panel"), std::string::npos);
}

} // namespace
} // namespace tarvolk
