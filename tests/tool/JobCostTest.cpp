/*
 * Checks how a drilling job is priced and shown: CostOf turns holes and machine settings into
 * travel, tool changes and seconds, GroupedByTool gives an order to compare with, and Duration and
 * CostTable turn the results into text. ParseMachineValue is tested as the gate for settings given
 * as options. The last test reads whole programs through ReadProgramHoles, both in this driver's
 * dialect and in that of other writers.
 */
#include <gtest/gtest.h>

#include "tools/tarvolk/report/CostReport.h"
#include "tools/tarvolk/report/JobCost.h"
#include "tools/tarvolk/report/ProgramStats.h"

namespace tarvolk {
namespace {

TEST(JobCost, TravelFromTheStartAndTimeByTheLongerAxis)
{
    // 3-4-5 moves: 5 mm of travel each, but 4 mm on the longer axis.
    const CostHole holes[] = {{3, 4, 1}, {3, 4, 1}, {6, 8, 2}, {9, 12, 1}};
    MachineSettings machine;
    machine.RapidSpeed = 2;
    machine.HitTime = 0.5;
    machine.ToolChangeTime = 10;
    const JobCost cost = CostOf(holes, machine);
    EXPECT_EQ(cost.Holes, 4U);
    EXPECT_EQ(cost.Tools, 2U);
    // The tools run 1, 1, 2, 1: one change to 2 and one back to 1.
    EXPECT_EQ(cost.ToolChanges, 2U) << "the first tool is loaded at the start";
    // From the origin the moves are 5 + 0 + 5 + 5 mm. The repeated hole adds no travel but still
    // costs a hit.
    EXPECT_DOUBLE_EQ(cost.Travel, 15);
    // The longer axis moves 4 + 0 + 4 + 4 = 12 mm, which takes 6 s at 2 mm/s; with 2 s of hits and
    // 20 s of tool changes that makes 28 s.
    EXPECT_DOUBLE_EQ(cost.Seconds, 12 / 2.0 + 4 * 0.5 + 2 * 10);

    // Starting on the first hole saves its 5 mm approach, which leaves 10.
    machine.StartX = 3;
    machine.StartY = 4;
    EXPECT_DOUBLE_EQ(CostOf(holes, machine).Travel, 10);
    EXPECT_DOUBLE_EQ(CostOf({}, machine).Seconds, 0);
}

TEST(JobCost, GroupingByToolKeepsEachToolsOrder)
{
    const CostHole holes[] = {{1, 0, 9}, {2, 0, 3}, {3, 0, 9}, {4, 0, 3}, {5, 0, 9}};
    std::string order;
    for (const CostHole& h : GroupedByTool(holes)) {
        order += std::to_string(static_cast<int>(h.X));
    }
    // Tool 3 comes first although tool 9 is met first, so groups follow the tool number; within a
    // group the given order stays, 2 4 and then 1 3 5.
    EXPECT_EQ(order, "24135");
    EXPECT_EQ(CostOf(GroupedByTool(holes), {}).ToolChanges, 1U);
    EXPECT_EQ(CostOf(holes, {}).ToolChanges, 4U);
}

TEST(JobCost, DurationsReadAsAClock)
{
    // Rounding comes before the unit is chosen: 59.6 s becomes 60 and reads as a minute. From an
    // hour on the text rounds to whole minutes, so 5429 s, or 90.48 min, reads 1 h 30 min and 7199
    // s reads 2 h 00 min.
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

TEST(JobCost, MachineValuesArePlainDecimalsInRange)
{
    const struct {
        const char* Text;
        bool ZeroAllowed;
        bool Accepted;
        double Value;
    } cases[] = {{"250", false, true, 250}, {"0.15", true, true, 0.15}, {"0", true, true, 0},
                 {"0", false, false, 0},    {"-1", true, false, 0},     {"1e3", false, false, 0},
                 {"12,5", false, false, 0}, {"", true, false, 0},       {"inf", false, false, 0}};
    for (const auto& c : cases) {
        // No case can yield -7, so a value written despite a refusal would be noticed.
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

TEST(JobCost, TableShowsEveryOrderAndTheSettings)
{
    // The numbers are holes, tools, tool changes, travel in mm and seconds. 3700 s is 61.7 min,
    // shown as 1 h 02 min.
    const CostRow rows[] = {{"written", {10, 2, 1, 1234.56, 754}}, {"as-given", {10, 2, 7, 98765.4, 3700}}};
    // The empty settings stand for the defaults, which the table's last line spells out; changing
    // a default in MachineSettings changes this text.
    const std::string table = CostTable(rows, {}, "tarvolk: ");
    EXPECT_EQ(table, "tarvolk: order      tool changes         travel   machine time\n"
                     "tarvolk: written               1      1234.6 mm    12 min 34 s\n"
                     "tarvolk: as-given              7     98765.4 mm     1 h 02 min\n"
                     "tarvolk: machine time at 250 mm/s rapids (both axes at once), 0.15 s a hit, 30 s a tool "
                     "change\n");
}

TEST(ProgramStats, ReadsOurProgramsAndOthersAndCountsTheirSlots)
{
    // With two decimals X01000 is 10 mm. R2X00254 repeats the hole twice in steps of 2.54 mm, so
    // the third lies at 10 + 5.08 = 15.08.
    const std::string ours = "M48\nMETRIC,LZ,000.00\nT80C0.80\n%\nT80\nX01000Y02000\nR2X00254\nM30\n";
    excellon::ReadOptions reading;
    ProgramHoles holes;
    std::string error;
    ASSERT_TRUE(ReadProgramHoles(ours, "ours.exc", reading, holes, error)) << error;
    ASSERT_EQ(holes.Holes.size(), 3U);
    EXPECT_DOUBLE_EQ(holes.Holes[2].X, 15.08);
    EXPECT_EQ(holes.Holes[2].Tool, 80);
    EXPECT_TRUE(holes.Notes.empty());

    // Another writer's file is read from its first code ours never has, and said so.
    const std::string theirs = "M48\nINCH,LZ\nT1C0.0315\n%\nT1\nX01Y01\nX02Y01\nX01Y01G85X02Y01\nM30\n";
    holes = {};
    ASSERT_TRUE(ReadProgramHoles(theirs, "theirs.drl", reading, holes, error)) << error;
    ASSERT_EQ(holes.Holes.size(), 2U);
    EXPECT_NEAR(holes.Holes[1].X - holes.Holes[0].X, 25.4, 1e-9);
    EXPECT_EQ(holes.Holes[0].Tool, 1);
    EXPECT_EQ(holes.Slots, 1U);
    EXPECT_EQ(holes.SlotLines, "8");
    // front() on an empty vector is undefined, so the test must stop here if there are no notes.
    ASSERT_FALSE(holes.Notes.empty());
    EXPECT_EQ(holes.Notes.front(),
              "theirs.drl: read as another writer's file: line 2 'INCH,LZ' is not in this driver's dialect");

    // --import: another writer's from the start, though every code is one of ours.
    reading.Writer = excellon::Expect::Other;
    holes = {};
    // Padded to six digits, X7003 is 007003, or 0.7003 inch, and 0.7003 * 25.4 = 17.78762 mm.
    ASSERT_TRUE(ReadProgramHoles("%\nT1\nX7003Y2682\nM30\n", "bare.drl", reading, holes, error)) << error;
    ASSERT_EQ(holes.Holes.size(), 1U);
    EXPECT_NEAR(holes.Holes[0].X, 17.78762, 1e-9) << "inch 2:4, its leading zeros left out";
}

} // namespace
} // namespace tarvolk
