/*
 * Checks the estimate of what drilling a list of holes costs in travel, tool changes and time, and
 * the texts that go into and come out of it. Expected times are either worked out by hand from the
 * move formula or summed from MoveSeconds, so a failure points at a single move or at the way
 * moves are joined into a job. The option parsers are checked for what they accept and for leaving
 * their outputs alone when they refuse. Whole drill programs are then read into holes and slots.
 * The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "tools/tarvolk/report/CostReport.h"
#include "tools/tarvolk/report/JobCost.h"
#include "tools/tarvolk/report/ProgramStats.h"

namespace tarvolk {
namespace {

// Each axis from rest to rest: a trapezoid once it reaches its speed
// (beyond v^2/a, here 10 mm), a triangle before; both axes at once, so the
// slower sets the time, whichever axis and sign it is.
TEST(MachineModel, AMoveTakesTheSlowerAxisTrapezoidOrTriangle)
{
    // Past v^2/a a move takes d/v + v/a, as the two ramps cost v/a more than cruising the whole
    // way: 40 mm takes 0.4 + 0.1 = 0.5 s. A shorter one takes 2 sqrt(d/a).
    order::MachineModel machine;
    machine.X = {100, 1000};
    machine.Y = {100, 1000};
    // A copy with a slower Y, so that mixing up the axes shows: 10 mm takes Y 10/50 + 50/1000 =
    // 0.25 s, but X 0.2 s.
    order::MachineModel slowY = machine;
    slowY.Y = {50, 1000}; // full speed beyond 2.5 mm
    const struct {
        // Refers to the two machines above instead of copying them, so both have to outlive the
        // table.
        const order::MachineModel& Machine;
        double Dx, Dy, Seconds;
    } cases[] = {
        {machine, 40, 0, 40 / 100.0 + 100 / 1000.0},  // trapezoid: 0.1 s up to speed and 0.1 s to stop
        {machine, 2.5, 0, 2 * std::sqrt(2.5 / 1000)}, // triangle: 0.05 s accelerating, 0.05 s braking
        {machine, 10, 0, 0.2},                        // just reaches the speed: both agree
        {machine, 0, -40, 0.5},
        {machine, 2.5, 40, 0.5}, // the longer axis
        {machine, -40, 2.5, 0.5},
        {machine, 0, 0, 0},
        {slowY, 10, 10, 10 / 50.0 + 50 / 1000.0}, // the same distance, the slower axis
        {slowY, 10, 1, 0.2},                      // X is the slower here: 1 mm takes Y 0.063 s
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(order::MoveSeconds(c.Machine, Millimetres(c.Dx), Millimetres(c.Dy)), c.Seconds, 1e-12)
            << c.Dx << ", " << c.Dy;
    }
}

// The holes use tools 1, 1, 2, 1, so the changes fall before the third and the fourth. The second
// hole lies on the first and costs a hit but no travel, which leaves three moves: 12 s of moves, 2
// s of hits and 20 s of changes make 34 s.
TEST(JobCost, TravelAndTimeFromTheStartByTheModel)
{
    // 3-4-5 moves: 5 mm of travel each, 4 mm on the longer axis, which at
    // 2 mm/s and 1 mm/s^2 just reaches the speed: 4 s (3 mm on the other
    // axis take 2 sqrt(3) s).
    const CostHole holes[] = {{Millimetres(3), Millimetres(4), 1},
                              {Millimetres(3), Millimetres(4), 1},
                              {Millimetres(6), Millimetres(8), 2},
                              {Millimetres(9), Millimetres(12), 1}};
    MachineSettings machine;
    machine.X = machine.Y = {2, 1};
    machine.HitTime = 0.5;
    machine.ToolChangeTime = 10;
    const JobCost cost = CostOf(holes, machine);
    EXPECT_EQ(cost.Holes, 4U);
    // Distinct tools, where the next figure counts switches: going back to tool 1 adds a change
    // but no tool.
    EXPECT_EQ(cost.Tools, 2U);
    EXPECT_EQ(cost.ToolChanges, 2U) << "the first tool is loaded at the start";
    // Travel is the straight-line distance, 5 mm a move, although the time follows the longer
    // axis, so neither figure can be derived from the other.
    EXPECT_DOUBLE_EQ(cost.Travel, 15);
    EXPECT_DOUBLE_EQ(cost.Seconds, 3 * 4.0 + 4 * 0.5 + 2 * 10);

    // Starting on the first hole takes away its 5 mm approach and leaves 10.
    machine.Start = {Millimetres(3), Millimetres(4)};
    EXPECT_DOUBLE_EQ(CostOf(holes, machine).Travel, 10);
    // An empty job takes no time, even with a start away from zero.
    EXPECT_DOUBLE_EQ(CostOf({}, machine).Seconds, 0);
}

// A fixed tool-change position puts two moves in each change of tool, and
// a park one after the last hole; neither where the tool stays.
TEST(JobCost, ToolChangesAtAPositionAndTheParkAreMovesOfTheJob)
{
    // The one change of tool falls between (20,0) and (20,10), so the detour it causes can be
    // followed by hand.
    const CostHole holes[] = {{Millimetres(10), Millimetres(0), 1},
                              {Millimetres(20), Millimetres(0), 1},
                              {Millimetres(20), Millimetres(10), 2},
                              {Millimetres(30), Millimetres(10), 2}};
    MachineSettings machine;
    // With hits and changes costing nothing, Seconds is the moves alone and can be compared with a
    // plain sum.
    machine.HitTime = 0;
    machine.ToolChangeTime = 0;
    // Adds up moves given as steps, not as positions. It uses MoveSeconds with the same machine,
    // so these checks are about which moves a job consists of and leave the formula to the
    // MachineModel test.
    const auto moves = [&](std::initializer_list<std::pair<double, double>> steps) {
        double seconds = 0;
        for (const auto& [dx, dy] : steps) {
            seconds += order::MoveSeconds(machine, Millimetres(dx), Millimetres(dy));
        }
        return seconds;
    };
    // With no change position set, the tool is changed where the machine stands, and the 10 mm to
    // the next hole is an ordinary move.
    const JobCost direct = CostOf(holes, machine);
    EXPECT_DOUBLE_EQ(direct.Travel, 40);
    EXPECT_DOUBLE_EQ(direct.Seconds, moves({{10, 0}, {10, 0}, {0, 10}, {10, 0}}));

    // From (20,0) to (0,50) is a step of -20,50, and from there to (20,10) one of 20,-40. These
    // two replace the direct step of 0,10, so the other moves add up to 30 mm.
    machine.ToolChangeAt = {Millimetres(0), Millimetres(50)};
    const JobCost changing = CostOf(holes, machine);
    EXPECT_NEAR(changing.Travel, 30 + std::hypot(20, 50) + std::hypot(20, 40), 1e-9);
    EXPECT_DOUBLE_EQ(changing.Seconds, moves({{10, 0}, {10, 0}, {-20, 50}, {20, -40}, {10, 0}}));

    // The change position stays set, so parking adds just the way from the last hole at (30,10)
    // back to zero.
    machine.Park = {Millimetres(0), Millimetres(0)};
    const JobCost parked = CostOf(holes, machine);
    EXPECT_NEAR(parked.Travel, changing.Travel + std::hypot(30, 10), 1e-9);
    EXPECT_DOUBLE_EQ(parked.Seconds, changing.Seconds + moves({{-30, -10}}));
    // The trips leave the count alone: it is still the one switch from tool 1 to tool 2.
    EXPECT_EQ(parked.ToolChanges, 1U);
    EXPECT_DOUBLE_EQ(CostOf({}, machine).Travel, 0) << "nothing drilled, nothing moved";
}

TEST(JobCost, GroupingByToolKeepsEachToolsOrder)
{
    // Each hole's X is its place in the list, so the digits joined below spell the new order:
    // 24135 is tool 3's holes 2 and 4, then tool 9's 1, 3 and 5. Tool 3 goes first although tool 9
    // is listed first. A sort that is not stable could mix the digits within a group.
    const CostHole holes[] = {{Millimetres(1), Millimetres(0), 9},
                              {Millimetres(2), Millimetres(0), 3},
                              {Millimetres(3), Millimetres(0), 9},
                              {Millimetres(4), Millimetres(0), 3},
                              {Millimetres(5), Millimetres(0), 9}};
    std::string order;
    for (const CostHole& h : GroupedByTool(holes)) {
        order += std::to_string(static_cast<int>(h.X.Value));
    }
    EXPECT_EQ(order, "24135");
    // Grouped, the tools run 3, 3, 9, 9, 9 with one switch; as listed they alternate, with four.
    EXPECT_EQ(CostOf(GroupedByTool(holes), {}).ToolChanges, 1U);
    EXPECT_EQ(CostOf(holes, {}).ToolChanges, 4U);
}

TEST(JobCost, DurationsReadAsAClock)
{
    // The time is rounded before its form is chosen, so 59.6 reads as 1 min 00 s and not as 60 s.
    // From an hour on the seconds are dropped and the minutes rounded: 7199 s is 119.98 min and
    // reads 2 h 00 min. A negative time reads as zero.
    const struct {
        double Seconds;
        const char* Text;
    } cases[] = {{0, "0 s"},           {59.4, "59 s"},          {59.6, "1 min 00 s"},
                 {754, "12 min 34 s"}, {3599.4, "59 min 59 s"}, {3599.6, "1 h 00 min"},
                 {5429, "1 h 30 min"}, {7199, "2 h 00 min"},    {-3, "0 s"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Duration(c.Seconds), c.Text) << c.Seconds;
    }
}

// Read as every number option reads numbers: an exponent too (2.5e2).
TEST(JobCost, MachineValuesAreNumbersInRange)
{
    // The same text 0 is taken or refused by the flag alone. Refused too are a sign in front, a
    // decimal comma, an empty text, infinity, and 1e400, which is beyond a double.
    const struct {
        const char* Text;
        bool ZeroAllowed;
        bool Accepted;
        double Value;
    } cases[] = {{"250", false, true, 250},    {"0.15", true, true, 0.15}, {"0", true, true, 0},
                 {"0", false, false, 0},       {"-1", true, false, 0},     {"1e3", false, true, 1000},
                 {"12,5", false, false, 0},    {"", true, false, 0},       {"inf", false, false, 0},
                 {"2.5E-1", true, true, 0.25}, {"1e400", false, false, 0}, {"+5", false, false, 0}};
    for (const auto& c : cases) {
        // No case yields -7, so a refusal that writes to the output is noticed.
        double value = -7;
        std::string error;
        EXPECT_EQ(ParseMachineValue("--hit-time", c.Text, c.ZeroAllowed, value, error), c.Accepted) << c.Text;
        if (c.Accepted) {
            EXPECT_DOUBLE_EQ(value, c.Value);
        } else {
            EXPECT_EQ(value, -7) << "changed on refusal";
            EXPECT_NE(error.find("--hit-time takes a number"), std::string::npos) << error;
            EXPECT_NE(error.find(std::string("'") + c.Text + "'"), std::string::npos) << error;
        }
    }
}

// Past what a machine has, a setting would make no figure of the estimate
// (1e300 s a tool change printed a time of -9223372036854775808 s).
TEST(JobCost, MachineValuesAreWithinWhatMachinesHave)
{
    // The limits go with the kind of option: 3600 s for this time, 0.001 to 1000000 for a speed,
    // 100000 mm to either side of zero for a position. The accepted texts sit on the limits, which
    // shows that the limits themselves are included.
    double value = 0;
    double x = 0;
    double y = 0;
    order::Position at;
    std::string error;
    EXPECT_TRUE(ParseMachineValue("--tool-change-time", "3600", true, value, error)) << error;
    EXPECT_FALSE(ParseMachineValue("--tool-change-time", "1e300", true, value, error));
    EXPECT_EQ(error, "--tool-change-time takes at most 3600 s, what no machine takes longer for, not '1e300'");
    EXPECT_TRUE(ParseAxisValues("--rapid-speed", "0.001,1e6", x, y, error)) << error;
    // In 250,1e-320 the first value is in range and the second too small, so both must be checked.
    // The message quotes the whole text, not the value at fault.
    for (const char* text : {"1e-30", "250,1e-320", "2e6"}) {
        EXPECT_FALSE(ParseAxisValues("--rapid-speed", text, x, y, error)) << text;
        EXPECT_EQ(error, std::string("--rapid-speed takes 0.001 to 1000000, what machines have, not '") + text + "'");
    }
    EXPECT_TRUE(ParsePosition("--park", "-1e5,100000", at, error)) << error;
    EXPECT_FALSE(ParsePosition("--park", "1e300,0", at, error));
    EXPECT_EQ(error, "--park takes a position within 100000 mm of the zero, not '1e300,0'");
}

TEST(JobCost, TableShowsEveryOrderAndTheSettings)
{
    // The last three figures of a row are tool changes, travel and seconds; the first two do not
    // show in the table. Travel is rounded to a tenth, and 3700 s, or 61.67 min, reads 1 h 02 min.
    const CostRow rows[] = {{"written", {10, 2, 1, 1234.56, 754}}, {"as-given", {10, 2, 7, 98765.4, 3700}}};
    const std::string table = CostTable(rows, {}, "tarvolk: ");
    EXPECT_EQ(table, "tarvolk: order      tool changes         travel   machine time\n"
                     "tarvolk: written               1      1234.6 mm    12 min 34 s\n"
                     "tarvolk: as-given              7     98765.4 mm     1 h 02 min\n"
                     "tarvolk: machine time at 250 mm/s rapids, 2000 mm/s^2 (each axis, both at once), 0.15 s a "
                     "hit, 30 s a tool change\n");
    MachineSettings machine;
    // Unequal axes are printed as a pair, where equal ones above are printed once.
    machine.Y = {200, 1500};
    machine.ToolChangeAt = {Millimetres(0), Millimetres(300.5)};
    machine.Park = {Millimetres(-10), Millimetres(0)};
    const std::string settings = CostTable({}, machine, "");
    // Without rows the header line still comes first, so the comparison starts after the first
    // line break.
    EXPECT_EQ(settings.substr(settings.find('\n') + 1),
              "machine time at 250,200 mm/s rapids, 2000,1500 mm/s^2 (each axis, both at once), 0.15 s a hit, 30 s "
              "a tool change at 0,300.5, park at -10,0\n");
}

TEST(JobCost, AxisValuesAndPositionsAreOneOrTwoPlainDecimals)
{
    // One number sets both axes, two set X and Y. Zero is refused in either place, as are an empty
    // half, a third value and a space before the comma.
    const struct {
        const char* Text;
        bool Accepted;
        double X, Y;
    } axes[] = {{"250", true, 250, 250}, {"250,200", true, 250, 200}, {"0.5,3", true, 0.5, 3},
                {"250,", false, 0, 0},   {",200", false, 0, 0},       {"1,2,3", false, 0, 0},
                {"0,100", false, 0, 0},  {"-5", false, 0, 0},         {"250 ,200", false, 0, 0}};
    for (const auto& c : axes) {
        // Both start at a value no case yields, so that a text with a valid first half, such as
        // 250 and a bare comma, is seen to change neither.
        double x = -7;
        double y = -7;
        std::string error;
        EXPECT_EQ(ParseAxisValues("--acceleration", c.Text, x, y, error), c.Accepted) << c.Text;
        EXPECT_EQ(x, c.Accepted ? c.X : -7) << c.Text;
        EXPECT_EQ(y, c.Accepted ? c.Y : -7) << c.Text;
        if (!c.Accepted) {
            EXPECT_EQ(error,
                      std::string("--acceleration takes a number greater than 0, or two (X,Y), not '") + c.Text + "'");
        }
    }
    // Unlike axis values, a position needs both numbers, and takes zero and negative ones.
    const struct {
        const char* Text;
        bool Accepted;
        double X, Y;
    } positions[] = {{"0,300", true, 0, 300}, {"-12.5,0.25", true, -12.5, 0.25},
                     {"300", false, 0, 0},    {"1,2,3", false, 0, 0},
                     {"x,1", false, 0, 0},    {"", false, 0, 0}};
    for (const auto& c : positions) {
        order::Position at{Millimetres(-7), Millimetres(-7)};
        std::string error;
        EXPECT_EQ(ParsePosition("--park", c.Text, at, error), c.Accepted) << c.Text;
        EXPECT_EQ(at.X.Value, c.Accepted ? c.X : -7) << c.Text;
        EXPECT_EQ(at.Y.Value, c.Accepted ? c.Y : -7) << c.Text;
        if (!c.Accepted) {
            EXPECT_EQ(error, std::string("--park takes a position X,Y in millimetres, not '") + c.Text + "'");
        }
    }
}

TEST(ProgramStats, ReadsOurProgramsAndOthersAndCountsTheirSlots)
{
    // Coordinates have three digits before the point and two after, so X01000 is 10 mm. R2X00254
    // repeats the hole twice in steps of 2.54 mm, which makes three holes, the last at 10 + 2 *
    // 2.54 = 15.08.
    const std::string ours = "M48\nMETRIC,LZ,000.00\nT80C0.80\n%\nT80\nX01000Y02000\nR2X00254\nM30\n";
    excellon::ReadOptions reading;
    ProgramHoles holes;
    std::string error;
    ASSERT_TRUE(ReadProgramHoles(ours, "ours.exc", reading, holes, error)) << error;
    ASSERT_EQ(holes.Holes.size(), 3U);
    EXPECT_DOUBLE_EQ(holes.Holes[2].X.Value, 15.08);
    EXPECT_EQ(holes.Holes[2].Tool, 80);
    EXPECT_TRUE(holes.Notes.empty());

    // Another writer's file is read from its first code ours never has, and said so.
    const std::string theirs = "M48\nINCH,LZ\nT1C0.0315\n%\nT1\nX01Y01\nX02Y01\nX01Y01G85X02Y01\nM30\n";
    // Cleared so that nothing from the previous read can pass for a result of this one.
    holes = {};
    ASSERT_TRUE(ReadProgramHoles(theirs, "theirs.drl", reading, holes, error)) << error;
    ASSERT_EQ(holes.Holes.size(), 2U);
    // X01 and X02 are 1 and 2 inches, their leading zeros written out, so the holes lie 25.4 mm
    // apart.
    EXPECT_NEAR((holes.Holes[1].X - holes.Holes[0].X).Value, 25.4, 1e-9);
    EXPECT_EQ(holes.Holes[0].Tool, 1);
    // The G85 slot is counted and its line named, but it adds nothing to the holes.
    EXPECT_EQ(holes.Slots, 1U);
    EXPECT_EQ(holes.SlotLines, "8");
    ASSERT_FALSE(holes.Notes.empty());
    EXPECT_EQ(holes.Notes.front(),
              "theirs.drl: read as another writer's file: line 2 'INCH,LZ' is not in this driver's dialect");

    // --import: another writer's from the start, though every code is one of ours.
    reading.Writer = excellon::Expect::Other;
    holes = {};
    // Nothing in this program names its units. X7003 with four decimals is 0.7003 inch, and 0.7003
    // * 25.4 = 17.78762 mm.
    ASSERT_TRUE(ReadProgramHoles("%\nT1\nX7003Y2682\nM30\n", "bare.drl", reading, holes, error)) << error;
    ASSERT_EQ(holes.Holes.size(), 1U);
    EXPECT_NEAR(holes.Holes[0].X.Value, 17.78762, 1e-9) << "inch 2:4, its leading zeros left out";
}

} // namespace
} // namespace tarvolk
