/*
 * Checks how listed holes become a drill job: coordinates in whole units, each hole with the index
 * of a fitted tool, the board repeated over a panel, and errors or warnings that name the line in
 * the list. Most tests go through Make, which runs MakeDrillJob on one list called b.csv, with the
 * driver's library unless the test brings its own tools. Holes numbers the lines, so the b.csv:N
 * in an expected message follows from a hole's place in the braces. The panel options are parsed
 * and checked on their own at the end.
 */
#include <gtest/gtest.h>

#include "tools/tarvolk/job/DrillJob.h"

namespace tarvolk {
namespace {

// The driver's library: 0.20 to 5.00 mm in steps of 0.05, then to 9.00 in 0.1.
const std::vector<ToolRec>& DriverLibrary()
{
    // Built once and kept until the program ends, so the reference returned stays valid in each
    // test.
    static const std::vector<ToolRec> library = [] {
        std::vector<ToolRec> tools;
        // Sizes are in micrometres and a tool's number is its size in hundredths of a millimetre:
        // 800 becomes T80. The step is chosen by the size just added, so 5000 is followed by 5100.
        for (int32_t d = 200; d <= 9000; d += d >= 5000 ? 100 : 50) {
            tools.push_back(MakeToolRecord(d / 10, Micrometres(d)));
        }
        return tools;
    }();
    return library;
}

std::vector<ListedHole> Holes(std::initializer_list<std::array<double, 3>> holes)
{
    std::vector<ListedHole> listed;
    int line = 1;
    for (const auto& h : holes) {
        listed.push_back({Millimetres(h[0]), Millimetres(h[1]), Millimetres(h[2]), ++line});
    }
    return listed;
}

// Keeps the result, the message and the job together, so that a test can look at the error of a
// refused job or the warnings of an accepted one.
struct Made {
    bool Done;
    std::string Error;
    DrillJob Job;
};

// Takes the options by value, so filling in the library does not change the caller's. With assumed
// set, the list counts as read in millimetres for want of a unit, which is what allows the hint
// about inches.
Made Make(const std::vector<ListedHole>& holes, JobOptions options, bool assumed = false)
{
    // A rack given without tools is left so, rather than being hidden behind the driver's library.
    if (options.Tools.empty() && options.Rack == nullptr) {
        options.Tools = DriverLibrary();
    }
    const JobInput input{"b.csv", holes, assumed};
    Made made{false, "", {}};
    made.Done = MakeDrillJob({&input, 1}, options, made.Job, made.Error);
    return made;
}

TEST(DrillJob, HolesBecomeUnitsWithTheirToolIndices)
{
    // A unit is 0.01 mm here, so 1.006 mm rounds to 101. The 0.33 mm hole takes T35, 0.02 mm away,
    // rather than T30 at 0.03.
    const Made made = Make(Holes({{1.006, -2, 0.8}, {3, 4, 0.33}, {5, 6, 0.8}}), {});
    ASSERT_TRUE(made.Done) << made.Error;
    ASSERT_EQ(made.Job.Holes.size(), 3U);
    EXPECT_EQ(made.Job.Holes[0].X, 101);
    EXPECT_EQ(made.Job.Holes[0].Y, -200);
    // Indices count from 1 into the job's tools, which stand by size and not by first use: 0.8 mm
    // is listed first but is tool 2, after 0.35.
    EXPECT_EQ(made.Job.Holes[0].Index, 2);
    EXPECT_EQ(made.Job.Holes[1].Index, 1);
    ASSERT_EQ(made.Job.Tools.size(), 2U);
    EXPECT_EQ(made.Job.Tools[0].ToolNumber, 35);
    EXPECT_EQ(made.Job.Tools[1].Diameter, 800);
    // Looked up by tool number, not by index, and in millimetres, where the tool record has
    // micrometres.
    EXPECT_EQ(made.Job.Diameters.at(35), 0.35);
    EXPECT_EQ(made.Job.BoardHoles, 3U);
}

TEST(DrillJob, CoordinatesAndDiametersAreCheckedWithTheirLine)
{
    JobOptions options;
    EXPECT_EQ(Make(Holes({{1, 2, 0.8}, {1000, 2, 0.8}}), options).Error,
              "b.csv:3: the coordinate needs 6 digits but the program has 5 (--number-of-digits); a reader would "
              "misplace it (--allow-overflow writes it anyway)");
    // 3e7 mm is 3e9 units, above the 2147483647 a 32-bit integer holds, and this is said instead
    // of the count of digits.
    EXPECT_EQ(Make(Holes({{1, 3e7, 0.8}}), options).Error,
              "b.csv:2: the coordinate does not fit the library's 32-bit units at this resolution");
    EXPECT_EQ(Make(Holes({{1, 2, 0.8}, {1, 2, 1e-9}}), options).Error, "b.csv:3: the diameter is less than 0.001 mm");
    // Turns the refusal for too many digits into a warning that counts the holes.
    options.AllowOverflow = true;
    const Made made = Make(Holes({{1, 2, 0.8}, {1000, 2, 0.8}}), options);
    ASSERT_TRUE(made.Done) << made.Error;
    EXPECT_EQ(made.Job.Warnings, std::vector<std::string>{"warning: 1 hole has coordinates wider than 5 digits"});
}

// Every diameter no tool fits is named in one message, with its holes and
// where the first of them is.
TEST(DrillJob, EveryDiameterNoToolFitsIsSaidInOneMessage)
{
    const std::vector<ListedHole> holes = Holes({{1, 1, 0.8}, {2, 2, 12}, {3, 3, 0.05}, {4, 4, 12}, {5, 5, 0.05}});
    // A single diameter gets its message on one line, without the heading and the indent of the
    // list.
    EXPECT_EQ(Make(Holes({{1, 1, 0.8}, {2, 2, 12}}), {}).Error,
              "b.csv:3: a 12.00 mm hole has no tool within 0.1 mm: the nearest is T900 (9.00 mm) (--fit-tolerance "
              "allows more, --exact-tools makes a tool for the hole)");
    EXPECT_EQ(Make(holes, {}).Error,
              "2 diameters have no tool:\n"
              "  b.csv:4 (2 holes): a 0.05 mm hole has no tool within 0.1 mm: the nearest is T20 (0.20 mm)\n"
              "  b.csv:3 (2 holes): a 12.00 mm hole has no tool within 0.1 mm: the nearest is T900 (9.00 mm)\n"
              "(--fit-tolerance allows more, --exact-tools makes a tool for the hole)");
    ToolRack rack;
    std::string error;
    ASSERT_TRUE(ParseToolRack("T1 0.3\nT2 0.8\nT3 3.2\n", "rack.txt", rack, error)) << error;
    const std::vector<ToolRec> drills = rack.Fitting();
    JobOptions options;
    // With a rack the message speaks of loading drills and leaves out --exact-tools, since the
    // tools are those at the machine.
    options.Tools = drills;
    options.Rack = &rack;
    EXPECT_EQ(Make(holes, options).Error,
              "the rack rack.txt lacks drills for 2 diameters (--fit nearest, within 0.1 mm):\n"
              "  0.05 mm: 2 holes, the first at b.csv:4; the nearest is T1 (0.30 mm)\n"
              "  12.00 mm: 2 holes, the first at b.csv:3; the nearest is T3 (3.20 mm)\n"
              "(load drills for them and list them in rack.txt, or let --fit-tolerance "
              "allow more)");
    // Under this rule a hole takes no smaller drill, so 3.5 mm is above the whole rack and the
    // advice changes to --fit nearest.
    options.Fit.Rule = FitRule::Up;
    EXPECT_EQ(Make(Holes({{1, 1, 0.8}, {2, 2, 3.5}}), options).Error,
              "the rack rack.txt lacks a drill for 1 diameter (--fit up, within 0.1 mm):\n"
              "  3.50 mm: 1 hole, the first at b.csv:3; no drill is as large, the largest is T3 (3.20 mm)\n"
              "(load drills for them and list them in rack.txt, or let --fit nearest take a smaller one)");
    // Fitted to the rack, the program's tool numbers are the rack's.
    const Made made = Make(Holes({{1, 1, 3.2}, {2, 2, 0.75}, {3, 3, 0.3}}), options);
    ASSERT_TRUE(made.Done) << made.Error;
    ASSERT_EQ(made.Job.Tools.size(), 3U);
    EXPECT_EQ(made.Job.Tools[1].ToolNumber, 2); // 0.75 goes up to 0.80
    EXPECT_EQ(made.Job.Tools[1].Diameter, 800);
    EXPECT_EQ(made.Job.Holes[1].Index, 2);
}

// A list read in millimetres for want of --inch, whose diameters and board
// read as inches, says so.
TEST(DrillJob, AListOfInchesReadAsMillimetresGetsAHint)
{
    // As millimetres 0.032 is 0.168 from the smallest tool and refused; as inches the three
    // diameters are 0.81, 3.18 and 1.02 mm, and each has a tool within 0.1 mm.
    const std::vector<ListedHole> inches = Holes({{0.5, 0.5, 0.032}, {3.2, 2.4, 0.125}, {1, 2, 0.04}});
    const Made refused = Make(inches, {}, true);
    EXPECT_NE(refused.Error.find("\nb.csv reads as a board in inches: with --inch every hole fits a tool"),
              std::string::npos)
        << refused.Error;
    EXPECT_EQ(Make(inches, {}, false).Error.find("--inch"), std::string::npos); // --mm was given
    // Refused, but as inches the holes would not fit either: no hint.
    EXPECT_EQ(Make(Holes({{0.5, 0.5, 0.032}, {1, 1, 0.5}}), {}, true).Error.find("--inch"), std::string::npos);
    // The same on a board far wider than any in inches: no hint.
    EXPECT_EQ(Make(Holes({{0.5, 0.5, 0.032}, {300, 1, 0.04}}), {}, true).Error.find("--inch"), std::string::npos);
    // Fitted, every hole substituted by the smallest tool: a warning.
    const Made fitted = Make(Holes({{0.5, 0.5, 0.125}, {3.2, 2.4, 0.15}}), {}, true);
    ASSERT_TRUE(fitted.Done) << fitted.Error;
    EXPECT_EQ(fitted.Job.Warnings,
              std::vector<std::string>{"warning: every hole is smaller than the smallest tool, T20 (0.20 mm): if "
                                       "b.csv is in inches, --inch reads it so"});
    // One hole of 0.3 mm, larger than the smallest tool, is enough to keep the warning away.
    EXPECT_TRUE(Make(Holes({{10, 10, 0.15}, {3.2, 2.4, 0.3}}), {}, true).Job.Warnings.empty());
}

TEST(DrillJob, APanelRepeatsTheBoardAtItsPitch)
{
    JobOptions options;
    // Three columns and two rows. The pitch of 40.004 mm becomes 4000 units, so the third column
    // is shifted by 8000; rounding each position instead would put its first hole, at 81.008 mm,
    // on 8101.
    options.Panel = {3, 2, Millimetres(40.004), Millimetres(30)};
    const Made made = Make(Holes({{1, 2, 0.8}, {11, 12, 0.33}}), options);
    ASSERT_TRUE(made.Done) << made.Error;
    ASSERT_EQ(made.Job.Holes.size(), 12U);
    EXPECT_EQ(made.Job.BoardHoles, 2U);
    // Boards follow one another along a row and then row by row, each with its holes in the list's
    // order.
    const std::vector<std::array<int32_t, 3>> expected = {
        {100, 200, 2},  {1100, 1200, 1}, {4100, 200, 2},  {5100, 1200, 1}, {8100, 200, 2},  {9100, 1200, 1},
        {100, 3200, 2}, {1100, 4200, 1}, {4100, 3200, 2}, {5100, 4200, 1}, {8100, 3200, 2}, {9100, 4200, 1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((std::array<int32_t, 3>{made.Job.Holes[i].X, made.Job.Holes[i].Y, made.Job.Holes[i].Index}),
                  expected[i])
            << i; // the pitch rounded once: each board the same in units
    }
    EXPECT_TRUE(made.Job.Warnings.empty());
    // The extent is that of one board, not of the panel, and reaches to the edge of the holes as
    // listed: 1 - 0.8/2 = 0.6, and 12 + 0.33/2 = 12.165 although a 0.35 mm tool drills it.
    EXPECT_EQ(made.Job.Board.MinX, Millimetres(0.6));
    EXPECT_EQ(made.Job.Board.MaxY, Millimetres(12.165));
}

// Holes of one tool on one spot in units are counted, naming the first
// repeat in the list's order and the earliest hole on its spot.
TEST(DrillJob, HolesOfOneToolOnOneSpotAreSaid)
{
    const std::string said = "on a hole of the same tool, to be drilled again there: the first at ";
    const struct {
        const char* Name;
        std::vector<ListedHole> Holes;
        std::string Warning;
    } cases[] = {
        {"one spot, two tools", Holes({{1, 1, 0.8}, {1, 1, 0.35}}), ""},
        {"a copy", Holes({{1, 1, 0.8}, {2, 2, 0.8}, {1, 1, 0.8}}), "1 hole falls " + said + "b.csv:4, on b.csv:2"},
        {"the first repeat is not of the first spot",
         Holes({{1, 1, 0.8}, {2, 2, 0.8}, {2, 2, 0.8}, {1, 1, 0.8}, {1, 1, 0.8}}),
         "3 holes fall " + said + "b.csv:4, on b.csv:3"},
        {"closer than a unit", Holes({{1.001, 1, 0.8}, {1.004, 1, 0.8}}),
         "1 hole falls " + said + "b.csv:3, on b.csv:2"},
    };
    for (const auto& c : cases) {
        const Made made = Make(c.Holes, {});
        ASSERT_TRUE(made.Done) << made.Error;
        EXPECT_EQ(made.Job.Warnings,
                  c.Warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{"warning: " + c.Warning})
            << c.Name;
    }
    // Many spots, the copy of one among them at the end; a panel's boards are no repeats.
    std::vector<ListedHole> grid;
    grid.reserve(20001);
    // 200 columns by 100 rows, half a millimetre apart, so that no two of these holes share a
    // spot. Hole i is given line i + 1.
    for (int i = 0; i < 20000; ++i) {
        const int column = i % 200;
        const int row = i / 200;
        grid.push_back({Millimetres(column * 0.5), Millimetres(row * 0.5), Millimetres(0.8), i + 1});
    }
    grid.push_back(grid[12345]);
    grid.back().Line = 20001;
    EXPECT_EQ(Make(grid, {}).Job.Warnings,
              std::vector<std::string>{"warning: 1 hole falls " + said + "b.csv:20001, on b.csv:12346"});
    JobOptions panel;
    panel.Panel = {2, 1, Millimetres(10), Millimetres(10)};
    EXPECT_TRUE(Make(Holes({{1, 1, 0.8}}), panel).Job.Warnings.empty());
}

TEST(DrillJob, APanelIsHeldToTheHoleLimitAndTheDigitCount)
{
    JobOptions options;
    options.Panel = {4, 4, Millimetres(60), Millimetres(60)};
    // 20000 holes on 16 boards are 320000, over the limit; the 12500 below give exactly 200000,
    // which is still taken. That they share one spot brings no refusal.
    std::vector<ListedHole> many(20000, ListedHole{Millimetres(1), Millimetres(1), Millimetres(0.8), 1});
    EXPECT_EQ(Make(many, options).Error, "the panel of 4x4 boards has 320000 holes; the driver takes at most 200000");
    many.resize(12500);
    EXPECT_TRUE(Make(many, options).Done);
    // Board 20 is shifted by 19 * 52.6 = 999.4 mm, which takes its first hole to 1000.4 and a
    // sixth digit. On board 19 even the hole at 45 mm stays below, at 991.8. With a single row the
    // pitch in Y may be 0.
    options.Panel = {20, 1, Millimetres(52.6), Millimetres(0)};
    EXPECT_EQ(Make(Holes({{1, 2, 0.8}, {45, 2, 0.8}}), options).Error,
              "b.csv:2: on the panel's board 20,1 (column, row): the coordinate needs 6 digits but the program has 5 "
              "(--number-of-digits); a reader would misplace it (--allow-overflow writes it anyway)");
    // The holes reach from 0.6 to 15.5 mm in X, a span of 14.9 against a pitch of 10. One
    // direction that is too tight is enough for the warning, though Y has room.
    options.Panel = {2, 2, Millimetres(10), Millimetres(30)};
    const Made overlapping = Make(Holes({{1, 2, 0.8}, {15, 12, 1}}), options);
    ASSERT_TRUE(overlapping.Done) << overlapping.Error;
    EXPECT_EQ(overlapping.Job.Warnings,
              std::vector<std::string>{"warning: the panel's boards overlap: the holes of a board span 14.90 x 10.90 "
                                       "mm, the pitch is 10.00 x 30.00 mm"});
}

TEST(DrillJob, PanelAndPitchOptions)
{
    // A number without a unit is in the list's, and one with mm or in keeps its own: 2.5in is 63.5
    // mm in a metric list too, and the two halves may differ.
    const struct {
        const char* Panel;
        const char* Pitch;
        LengthUnit Unit;
        const char* Error; // "" when valid
        double PitchX;
        double PitchY;
    } cases[] = {
        {"3x2", "60,45", LengthUnit::Millimetre, "", 60, 45},
        {"3X2", "60mm, 45 mm", LengthUnit::Millimetre, "", 60, 45},
        {"3x2", "2.5,1", LengthUnit::Inch, "", 63.5, 25.4},
        {"3x2", "2.5in,40mm", LengthUnit::Millimetre, "", 63.5, 40},
        {"1x3", "0,40", LengthUnit::Millimetre, "", 0, 40},
        {"3x2", "0,45", LengthUnit::Millimetre,
         "--panel-pitch takes distances above 0 (0 only in a direction of one board), not '0,45'", 0, 0},
        {"3x2", "-60,45", LengthUnit::Millimetre,
         "--panel-pitch takes distances above 0 (0 only in a direction of one board), not '-60,45'", 0, 0},
        {"3x2", "60", LengthUnit::Millimetre,
         "--panel-pitch takes DX,DY, such as 60,45 (in the list's unit, or 60mm,45mm or 2.5in,1.8in), not '60'", 0, 0},
        {"3x2", "60cm,45", LengthUnit::Millimetre,
         "--panel-pitch takes DX,DY, such as 60,45 (in the list's unit, or 60mm,45mm or 2.5in,1.8in), not '60cm,45'", 0,
         0},
        {"0x2", "60,45", LengthUnit::Millimetre,
         "--panel takes COLUMNSxROWS, such as 3x2, each from 1 to 200000, not '0x2'", 0, 0},
        {"3", "60,45", LengthUnit::Millimetre,
         "--panel takes COLUMNSxROWS, such as 3x2, each from 1 to 200000, not '3'", 0, 0},
        {"3x2x1", "60,45", LengthUnit::Millimetre,
         "--panel takes COLUMNSxROWS, such as 3x2, each from 1 to 200000, not '3x2x1'", 0, 0},
    };
    for (const auto& c : cases) {
        PanelLayout panel;
        std::string error;
        // The panel has to be parsed first, since whether a pitch of 0 is allowed depends on its
        // columns and rows: 0,40 is taken for 1x3, but 0,45 refused for 3x2. A bad panel ends the
        // check before the pitch is read, so the error is the panel's.
        const bool valid = ParsePanel(c.Panel, panel, error) && ParsePanelPitch(c.Pitch, c.Unit, panel, error);
        EXPECT_EQ(error, c.Error) << c.Panel << " " << c.Pitch;
        if (valid) {
            EXPECT_DOUBLE_EQ(panel.PitchX.Value, c.PitchX) << c.Pitch;
            EXPECT_DOUBLE_EQ(panel.PitchY.Value, c.PitchY) << c.Pitch;
        }
    }
}

} // namespace
} // namespace tarvolk
