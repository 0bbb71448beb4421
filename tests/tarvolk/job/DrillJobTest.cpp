/*
 * Runs small hole lists through MakeDrillJob and compares the resulting job, its warnings or its
 * whole error text. Holes and PlatedHoles build the lists and number their lines from 2, so the
 * first hole is reported as b.csv:2; Make wraps a list as one input and supplies the driver's
 * library unless the test brings tools or a rack. The tests of plating then hand the finished job
 * and the same list to PlatingReport. Panel options are parsed on their own, without a job.
 */
#include <gtest/gtest.h>

#include "tools/tarvolk/job/DrillJob.h"
#include "tools/tarvolk/job/PlatingReport.h"

namespace tarvolk {
namespace {

// The driver's library: 0.20 to 5.00 mm in steps of 0.05, then to 9.00 in 0.1.
const std::vector<ToolAtHand>& DriverLibrary()
{
    // Built once and kept for the whole run, so the reference handed out stays valid. Tool numbers
    // are hundredths of a millimetre: 350 micrometres becomes T35, 9000 becomes T900. The step
    // changes at 5000 itself, so 5.10 follows 5.00.
    static const std::vector<ToolAtHand> library = [] {
        std::vector<ToolRec> tools;
        for (int32_t d = 200; d <= 9000; d += d >= 5000 ? 100 : 50) {
            tools.push_back(MakeToolRecord(d / 10, Micrometres(d)));
        }
        return AtHand(tools);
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

struct Made {
    bool Done;
    std::string Error;
    DrillJob Job;
};

// With a rack set, the tools are left as the caller gave them, even if there are none. The last
// argument says that the list's unit was assumed rather than given, which the hints about --inch
// depend on.
Made Make(const std::vector<ListedHole>& holes, JobOptions options, bool assumed = false)
{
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
    // Coordinates are rounded to units of 0.01 mm: 1.006 mm is 100.6 units and becomes 101. The
    // 0.33 hole is 0.02 from T35 and 0.03 from T30, so it takes T35. A hole's Index is the place
    // of its tool in Tools, counted from 1; the tools ascend by size while the holes keep the
    // list's order, so the first hole has index 2.
    const Made made = Make(Holes({{1.006, -2, 0.8}, {3, 4, 0.33}, {5, 6, 0.8}}), {});
    ASSERT_TRUE(made.Done) << made.Error;
    ASSERT_EQ(made.Job.Holes.size(), 3U);
    EXPECT_EQ(made.Job.Holes[0].X, 101);
    EXPECT_EQ(made.Job.Holes[0].Y, -200);
    EXPECT_EQ(made.Job.Holes[0].Index, 2);
    EXPECT_EQ(made.Job.Holes[1].Index, 1);
    ASSERT_EQ(made.Job.Tools.size(), 2U);
    EXPECT_EQ(made.Job.Tools[0].ToolNumber, 35);
    EXPECT_EQ(made.Job.Tools[1].Diameter, 800);
    EXPECT_EQ(made.Job.Diameters.at(35), Millimetres(0.35));
    EXPECT_EQ(made.Job.BoardHoles, 3U);
}

TEST(DrillJob, CoordinatesAndDiametersAreCheckedWithTheirLine)
{
    // 1000 mm is 100000 units, six digits where five are allowed. 3e7 mm is 3000000000 units, past
    // the 2147483647 of a signed 32-bit number, and has a message of its own. AllowOverflow is set
    // after these checks and turns the digit error into a warning.
    JobOptions options;
    EXPECT_EQ(Make(Holes({{1, 2, 0.8}, {1000, 2, 0.8}}), options).Error,
              "b.csv:3: the coordinate needs 6 digits but the program has 5 (--number-of-digits); a reader would "
              "misplace it (--allow-overflow writes it anyway)");
    EXPECT_EQ(Make(Holes({{1, 3e7, 0.8}}), options).Error,
              "b.csv:2: the coordinate does not fit the library's 32-bit units at this resolution");
    EXPECT_EQ(Make(Holes({{1, 2, 0.8}, {1, 2, 1e-9}}), options).Error, "b.csv:3: the diameter is less than 0.001 mm");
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
    EXPECT_EQ(Make(Holes({{1, 1, 0.8}, {2, 2, 12}}), {}).Error,
              "b.csv:3: a 12.00 mm hole has no tool within 0.1 mm: the nearest is T900 (9.00 mm) (--fit-tolerance "
              "allows more, --exact-tools makes a tool for the hole)");
    EXPECT_EQ(Make(holes, {}).Error,
              "2 diameters have no tool:\n"
              "  b.csv:4 (2 holes): a 0.05 mm hole has no tool within 0.1 mm: the nearest is T20 (0.20 mm)\n"
              "  b.csv:3 (2 holes): a 12.00 mm hole has no tool within 0.1 mm: the nearest is T900 (9.00 mm)\n"
              "(--fit-tolerance allows more, --exact-tools makes a tool for the hole)");
    // Both settings are needed: Tools holds the drills to fit to, and Rack makes the messages
    // speak of the rack and its file. The object behind Rack must outlive each Make that uses it.
    ToolRack rack;
    std::string error;
    ASSERT_TRUE(ParseToolRack("T1 0.3\nT2 0.8\nT3 3.2\n", "rack.txt", rack, error)) << error;
    const std::vector<ToolAtHand> drills = rack.Fitting();
    JobOptions options;
    options.Tools = drills;
    options.Rack = &rack;
    EXPECT_EQ(Make(holes, options).Error,
              "the rack rack.txt lacks drills for 2 diameters (--fit nearest, within 0.1 mm):\n"
              "  0.05 mm: 2 holes, the first at b.csv:4; the nearest is T1 (0.30 mm)\n"
              "  12.00 mm: 2 holes, the first at b.csv:3; the nearest is T3 (3.20 mm)\n"
              "(load drills for them and list them in rack.txt, or let --fit-tolerance "
              "allow more)");
    // Rounding up asks for a drill at least as large as the hole. At 3.50 mm the rack ends with
    // 3.20, so the message names the largest drill instead of the nearest. The rule stays set for
    // the job made below.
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
    // In millimetres 0.032 and 0.04 are more than 0.1 below T20, so the list is refused. In inches
    // the three diameters are 0.8128, 3.175 and 1.016 mm, each within 0.1 of a tool, and the board
    // is a few inches wide: the hint needs both. Half an inch, tried below, is 12.7 mm and fits no
    // tool.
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
    // Here 0.125 and 0.15 mm are within 0.1 of T20, so the job is made and the doubt about the
    // unit can only be a warning.
    EXPECT_EQ(fitted.Job.Warnings,
              std::vector<std::string>{"warning: every hole is smaller than the smallest tool, T20 (0.20 mm): if "
                                       "b.csv is in inches, --inch reads it so"});
    // One hole of 0.30 mm has a tool of its own size, so not every hole is below the smallest tool
    // and the warning stays away.
    EXPECT_TRUE(Make(Holes({{10, 10, 0.15}, {3.2, 2.4, 0.3}}), {}, true).Job.Warnings.empty());
    // Beside a drill file (which says its own units, and is not read otherwise by --inch), the list gets
    // its hint where, read as inches, its holes and the drill file's fit; the drill file's board, in
    // millimetres, is no measure of the list's.
    const std::vector<ListedHole> drilled = Holes({{150, 100, 0.8}, {20, 30, 1.0}});
    // Make takes a single file, so the two inputs are joined here. The drill file is marked as
    // having a known unit and the list as having an assumed one; the hint must name the list.
    const auto together = [&](const std::vector<ListedHole>& file) {
        const JobInput inputs[] = {{"board.drl", file, false}, {"b.csv", inches, true}};
        JobOptions options;
        options.Tools = DriverLibrary();
        Made made{false, "", {}};
        made.Done = MakeDrillJob(inputs, options, made.Job, made.Error);
        return made;
    };
    EXPECT_NE(together(drilled).Error.find("\nb.csv reads as a board in inches: with --inch every hole fits a tool"),
              std::string::npos)
        << together(drilled).Error;
    // A drill file's hole that fits no tool as it stands: --inch would not help, no hint.
    EXPECT_EQ(together(Holes({{150, 100, 0.01}})).Error.find("--inch"), std::string::npos);
}

TEST(DrillJob, APanelRepeatsTheBoardAtItsPitch)
{
    JobOptions options;
    // Three columns, two rows, then the pitch in X and Y. 40.004 mm is rounded to 4000 units
    // before it is multiplied, so the third column starts at 8000 and its first hole is at 8100.
    // Rounded after multiplying, 80.008 mm would put that hole at 8101.
    options.Panel = {3, 2, Millimetres(40.004), Millimetres(30)};
    const Made made = Make(Holes({{1, 2, 0.8}, {11, 12, 0.33}}), options);
    ASSERT_TRUE(made.Done) << made.Error;
    ASSERT_EQ(made.Job.Holes.size(), 12U);
    EXPECT_EQ(made.Job.BoardHoles, 2U);
    // Boards follow one another along a row, then row by row, and each board keeps the order of
    // the list. Six boards of two holes make twelve, while BoardHoles still counts one board.
    const std::vector<std::array<int32_t, 3>> expected = {
        {100, 200, 2},  {1100, 1200, 1}, {4100, 200, 2},  {5100, 1200, 1}, {8100, 200, 2},  {9100, 1200, 1},
        {100, 3200, 2}, {1100, 4200, 1}, {4100, 3200, 2}, {5100, 4200, 1}, {8100, 3200, 2}, {9100, 4200, 1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((std::array<int32_t, 3>{made.Job.Holes[i].X, made.Job.Holes[i].Y, made.Job.Holes[i].Index}),
                  expected[i])
            << i; // the pitch rounded once: each board the same in units
    }
    EXPECT_TRUE(made.Job.Warnings.empty());
    // Board covers one board, not the panel, and reaches to the edges of the holes as listed: 1 -
    // 0.8 / 2 is 0.6, and 12 + 0.33 / 2 is 12.165. With the fitted 0.35 mm drill it would be
    // 12.175.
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
    // Sixteen boards of 20000 holes are 320000. Cut to 12500 holes, they come to exactly 200000,
    // and the limit itself is allowed. The holes share one spot, which adds a warning but does not
    // stop the job.
    std::vector<ListedHole> many(20000, ListedHole{Millimetres(1), Millimetres(1), Millimetres(0.8), 1});
    EXPECT_EQ(Make(many, options).Error, "the panel of 4x4 boards has 320000 holes; the driver takes at most 200000");
    many.resize(12500);
    EXPECT_TRUE(Make(many, options).Done);
    // The list fits on its own; the panel pushes it out. The twentieth board is moved by 19 x 52.6
    // = 999.4 mm, so its first hole is at 1000.4 mm, or 100040 units. On the nineteenth board the
    // farthest hole is at 991.8 mm, still five digits. A pitch of 0 is allowed in Y because there
    // is one row.
    options.Panel = {20, 1, Millimetres(52.6), Millimetres(0)};
    EXPECT_EQ(Make(Holes({{1, 2, 0.8}, {45, 2, 0.8}}), options).Error,
              "b.csv:2: on the panel's board 20,1 (column, row): the coordinate needs 6 digits but the program has 5 "
              "(--number-of-digits); a reader would misplace it (--allow-overflow writes it anyway)");
    // The span is taken over the edges of the holes: X from 0.6 to 15.5 is 14.90 mm, Y from 1.6 to
    // 12.5 is 10.90 mm. Rows 30 mm apart are clear of each other, but columns 10 mm apart are not,
    // and one direction is enough for the warning.
    options.Panel = {2, 2, Millimetres(10), Millimetres(30)};
    const Made overlapping = Make(Holes({{1, 2, 0.8}, {15, 12, 1}}), options);
    ASSERT_TRUE(overlapping.Done) << overlapping.Error;
    EXPECT_EQ(overlapping.Job.Warnings,
              std::vector<std::string>{"warning: the panel's boards overlap: the holes of a board span 14.90 x 10.90 "
                                       "mm, the pitch is 10.00 x 30.00 mm"});
}

TEST(DrillJob, PanelAndPitchOptions)
{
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
        // The panel is parsed first because the pitch is judged by its counts: 0 across is valid
        // for 1x3 and refused for 3x2. If the panel fails, the pitch is not parsed and the error
        // is still the panel's. A unit written beside a number wins over the list's unit: 2.5in is
        // 63.5 mm in a millimetre list.
        const bool valid = ParsePanel(c.Panel, panel, error) && ParsePanelPitch(c.Pitch, c.Unit, panel, error);
        EXPECT_EQ(error, c.Error) << c.Panel << " " << c.Pitch;
        if (valid) {
            EXPECT_DOUBLE_EQ(panel.PitchX.Value, c.PitchX) << c.Pitch;
            EXPECT_DOUBLE_EQ(panel.PitchY.Value, c.PitchY) << c.Pitch;
        }
    }
}

// Holes with their plating: 'p' plated, 'n' non-plated, '?' not said.
std::vector<ListedHole> PlatedHoles(std::initializer_list<std::pair<double, char>> holes)
{
    std::vector<ListedHole> listed;
    int line = 1;
    for (const auto& [diameter, plating] : holes) {
        const std::optional<bool> plated = plating == '?' ? std::nullopt : std::optional<bool>(plating == 'p');
        listed.push_back({Millimetres(line), Millimetres(0), Millimetres(diameter), ++line, plated});
    }
    return listed;
}

std::vector<int32_t> ToolNumbers(const DrillJob& job)
{
    std::vector<int32_t> numbers;
    for (const hostkit::JobTool& tool : job.Tools) {
        numbers.push_back(tool.ToolNumber);
    }
    return numbers;
}

// An index is a place in the job's Tools counted from 1, so this list is to be read beside
// ToolNumbers: index 5 is the fifth number there.
std::vector<int32_t> HoleIndexes(const DrillJob& job)
{
    std::vector<int32_t> indexes;
    for (const hostkit::JobHole& hole : job.Holes) {
        indexes.push_back(hole.Index);
    }
    return indexes;
}

// The list must be the one the job was made from, since the report counts its holes by their
// plating. The last argument changes how the order of the tools is worded; the job is not altered.
std::vector<std::string> Report(const DrillJob& job, const std::vector<ListedHole>& holes, bool nonPlatedLast = true)
{
    const JobInput input{"b.csv", holes, false};
    return PlatingReport(job, {&input, 1}, nonPlatedLast);
}

// No tool drills plated and non-plated holes: one both would share (of one
// size, or of sizes fitted to one drill) is given twice, the non-plated
// tools after the plated, and the report names them; holes that do not say
// go with the plated.
TEST(DrillJob, PlatedAndNonPlatedHolesShareNoTool)
{
    const std::vector<ListedHole> holes =
        PlatedHoles({{1.0, 'p'}, {1.0, 'n'}, {0.78, '?'}, {0.8, 'n'}, {3.2, 'n'}, {1.2, 'p'}});
    const Made made = Make(holes, {});
    ASSERT_TRUE(made.Done) << made.Error;
    // T80 and T100 are needed on both sides, so their non-plated twins get 1000 more. T320 drills
    // non-plated holes alone and keeps its number, yet it comes after T1100: each group ascends by
    // diameter, not by number. The 0.78 hole says nothing of its plating and goes to T80 with the
    // plated.
    EXPECT_EQ(ToolNumbers(made.Job), (std::vector<int32_t>{80, 100, 120, 1080, 1100, 320}));
    EXPECT_EQ(HoleIndexes(made.Job), (std::vector<int32_t>{2, 5, 1, 4, 6, 3}));
    // A twin's number no longer gives its size: T1100 is still a 1.00 mm drill, and both the tool
    // and Diameters have to say so.
    EXPECT_EQ(made.Job.Tools[4].Diameter, 1000);
    EXPECT_EQ(made.Job.Diameters.at(1100), Millimetres(1.0));
    EXPECT_EQ(Report(made.Job, holes),
              (std::vector<std::string>{
                  "non-plated: T1080 (0.80 mm), T1100 (1.00 mm) and T320 (3.20 mm), 3 holes, drilled after the 3 "
                  "plated tools",
                  "T80 (0.80 mm) drills the plated holes, T1080 (0.80 mm) the non-plated of its size",
                  "T100 (1.00 mm) drills the plated holes, T1100 (1.00 mm) the non-plated of its size",
                  "b.csv does not say whether 1 of its holes is plated: taken as plated"}));
    EXPECT_EQ(Report(made.Job, holes, false)[0],
              "non-plated: T1080 (0.80 mm), T1100 (1.00 mm) and T320 (3.20 mm), 3 holes; the other 3 tools are plated");
    // --merge-plating: the tools as fitted, in ascending order, and those that drill both named.
    JobOptions merging;
    merging.MergePlating = true;
    const Made merged = Make(holes, merging);
    ASSERT_TRUE(merged.Done) << merged.Error;
    EXPECT_EQ(ToolNumbers(merged.Job), (std::vector<int32_t>{80, 100, 120, 320}));
    EXPECT_EQ(HoleIndexes(merged.Job), (std::vector<int32_t>{2, 2, 1, 1, 4, 3}));
    EXPECT_EQ(
        Report(merged.Job, holes),
        std::vector<std::string>{
            "plated and non-plated holes drilled together (--merge-plating) with T80 (0.80 mm) and T100 (1.00 mm)"});
    // Non-plated holes alone, and a job without any: nothing moves.
    const std::vector<ListedHole> mounting = PlatedHoles({{3.2, 'n'}, {3.2, 'n'}});
    EXPECT_EQ(Report(Make(mounting, {}).Job, mounting),
              std::vector<std::string>{"non-plated: T320 (3.20 mm), 2 holes, every tool of the job"});
    // A hole that does not say is mentioned only when the job has non-plated holes to keep it
    // apart from; here the report is empty.
    const std::vector<ListedHole> board = PlatedHoles({{1.0, 'p'}, {0.8, '?'}});
    const Made plain = Make(board, {});
    EXPECT_EQ(ToolNumbers(plain.Job), (std::vector<int32_t>{80, 100}));
    EXPECT_TRUE(Report(plain.Job, board).empty());
}

// The second drill of a size: the rack's spare; a rack without one refuses
// the job, naming the drill and what to do; exact tools numbered apart from
// every tool of the job; no more than 200 tools.
TEST(DrillJob, ASecondDrillOfASizeIsTheRacksSpareOrNumberedApart)
{
    const std::vector<ListedHole> holes = PlatedHoles({{0.8, 'p'}, {1.0, 'p'}, {1.0, 'n'}, {1.0, 'n'}});
    ToolRack spared;
    ToolRack single;
    std::string error;
    ASSERT_TRUE(ParseToolRack("T3 0.80\nT4 1.00\nT9 1.00\n", "spare.txt", spared, error)) << error;
    ASSERT_TRUE(ParseToolRack("T3 0.80\nT4 1.00\n", "rack.txt", single, error)) << error;
    const std::vector<ToolAtHand> spareDrills = spared.Fitting();
    const std::vector<ToolAtHand> singleDrills = single.Fitting();
    JobOptions options;
    options.Tools = spareDrills;
    options.Rack = &spared;
    const Made made = Make(holes, options);
    ASSERT_TRUE(made.Done) << made.Error;
    // The spare keeps the number the rack gives it, T9, rather than one 1000 higher, because the
    // operator loads drills by the rack's list.
    EXPECT_EQ(ToolNumbers(made.Job), (std::vector<int32_t>{3, 4, 9}));
    EXPECT_EQ(HoleIndexes(made.Job), (std::vector<int32_t>{1, 2, 3, 3}));
    options.Tools = singleDrills;
    options.Rack = &single;
    EXPECT_EQ(Make(holes, options).Error,
              "the rack rack.txt has no second drill for plated and non-plated holes of one size, which are kept "
              "apart:\n"
              "  T4 (1.00 mm): 1 plated and 2 non-plated holes, the first at b.csv:4; the nearest other drill, T3 "
              "(0.80 mm), drills other holes of the job\n"
              "(load a second drill of the size and list it in rack.txt, where it is a spare of the first; or "
              "--merge-plating drills them together)");
    options.MergePlating = true;
    const Made merged = Make(holes, options);
    ASSERT_TRUE(merged.Done) << merged.Error;
    EXPECT_EQ(ToolNumbers(merged.Job), (std::vector<int32_t>{3, 4}));
    // Exact tools: 1000 above, or the next number free above it.
    JobOptions exact;
    exact.Fit.Exact = true;
    const Made numbered = Make(PlatedHoles({{1.0, 'p'}, {11.0, 'p'}, {11.01, 'p'}, {1.0, 'n'}}), exact);
    ASSERT_TRUE(numbered.Done) << numbered.Error;
    // The twin of T100 would be T1100, but the 11.00 mm hole has that number and the 11.01 mm hole
    // has the next, so it becomes T1102. Numbers must differ within a job, or Diameters could not
    // tell the tools apart.
    EXPECT_EQ(ToolNumbers(numbered.Job), (std::vector<int32_t>{100, 1100, 1101, 1102}));
    std::vector<ListedHole> crowded; // 120 sizes, each plated and not
    crowded.reserve(240);
    // Sizes 0.01 mm apart get a tool each. The 120 sizes would fit the limit if merged; kept apart
    // they need 240 tools and are refused. The two holes of a size differ in Y, so they do not
    // share a spot.
    for (int size = 0; size < 120; ++size) {
        const Millimetres diameter(1.0 + size * 0.01);
        crowded.push_back({Millimetres(size), Millimetres(0), diameter, 2 * size + 2, true});
        crowded.push_back({Millimetres(size), Millimetres(1), diameter, 2 * size + 3, false});
    }
    EXPECT_EQ(Make(crowded, exact).Error,
              "the holes need more than 200 tools with the plated and the non-plated apart; a job can have at most "
              "200 (--merge-plating drills them together)");
}

} // namespace
} // namespace tarvolk
