/*
 * Feeds short rack texts held in memory to ParseToolRack and checks either the drills it fills in
 * or the exact error it returns. The name passed beside the text needs no file behind it: it shows
 * up as the prefix of the messages, with the line number where one line is at fault. Successful
 * parses are then read through the rack itself, including which drills remain once spares are set
 * aside. Each parse gets a fresh rack and error string, so no case depends on another.
 */
#include <gtest/gtest.h>

#include "tools/tarvolk/job/ToolRack.h"

namespace tarvolk {
namespace {

TEST(ToolRack, ADrillALineWithItsNumberAndDiameter)
{
    const std::string text = "\xEF\xBB\xBF# the machine's rack\n"
                             "tool, diameter\n"
                             "T1  0.30\n"
                             "t2\t0.8mm   # worn\n"
                             "3;1,0\n"
                             "T4 , 0.125 in\n"
                             "\n"
                             "T05 3.2 MM\n"
                             "T9999 0.7874\n"
                             "T10 1.2e0\n"
                             "T11 5E-1 in\n";
    ToolRack rack;
    std::string error;
    ASSERT_TRUE(ParseToolRack(text, "rack.txt", rack, error)) << error;
    const struct {
        int32_t Number;
        int32_t Micrometres;
        // Inches convert before rounding to whole micrometres: 0.125 in is 3.175 mm, so 3175.
        // 0.7874 mm is 787.4 micrometres and rounds to 787.
        int Line;
    } expected[] = {{1, 300, 3},  {2, 800, 4},    {3, 1000, 5},   {4, 3175, 6},
                    {5, 3200, 8}, {9999, 787, 9}, {10, 1200, 10}, {11, 12700, 11}};
    // Must stop the test on a mismatch, because the loop indexes both lists by the same k.
    ASSERT_EQ(rack.Drills.size(), std::size(expected));
    for (std::size_t k = 0; k < rack.Drills.size(); ++k) {
        EXPECT_EQ(int32_t{rack.Drills[k].Tool.ToolNumber}, expected[k].Number);
        EXPECT_EQ(int32_t{rack.Drills[k].Tool.Diameter}, expected[k].Micrometres) << expected[k].Number;
        EXPECT_EQ(rack.Drills[k].Line, expected[k].Line);
    }
    const ToolRec& second = rack.Drills[1].Tool;
    // The name is built from the parsed values, not copied from the line: "t2" and "0.8mm" become
    // "T2 (0.80 mm)". Passing the length avoids relying on a terminating zero.
    EXPECT_EQ(std::string(second.Name.Chars, second.Name.Length), "T2 (0.80 mm)");
}

// A rack as spreadsheets save it (quoted cells, ';' with decimal commas
// and empty cells after the row's last, the "sep=" line naming the
// separator, tabs) or copied from a drill file's header reads as typed.
TEST(ToolRack, ARackAsSpreadsheetsSaveItOrCopiedFromAHeader)
{
    // A comma may separate cells or mark decimals. In the last case it does both: "0,8" is 800
    // micrometres, while the comma after T2 ends the number cell.
    const struct {
        const char* Text;
        int32_t Micrometres[2];
    } cases[] = {
        {"\"tool\",\"diameter\"\n\"T1\",\"0.8\"\n\"T2\",\"1,0\"\n", {800, 1000}},
        {"T1;0,8;\nT2;1,0;;\n", {800, 1000}},
        {"sep=;\ntool;diameter\nT1;0,8\n2;1.0 mm;\n", {800, 1000}},
        {"sep=,\nT1,0.8\n\"T2\",\"1.0\"\n", {800, 1000}},
        {"T1\t0,8\t\nT2\t1.0\n", {800, 1000}},
        {"T1C0.8\nT02C1.000\n", {800, 1000}},
        {"T01F00S00C0.800\nT2C1.0 mm\n", {800, 1000}},
        {"T1 0,8\nT2, 1.0\n", {800, 1000}}, // a decimal comma after blanks, as before
    };
    for (const auto& c : cases) {
        ToolRack rack;
        std::string error;
        ASSERT_TRUE(ParseToolRack(c.Text, "rack.csv", rack, error)) << c.Text << "\n" << error;
        ASSERT_EQ(rack.Drills.size(), 2U) << c.Text;
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(int32_t{rack.Drills[k].Tool.ToolNumber}, static_cast<int32_t>(k + 1)) << c.Text;
            EXPECT_EQ(int32_t{rack.Drills[k].Tool.Diameter}, c.Micrometres[k]) << c.Text;
        }
    }
}

TEST(ToolRack, AMalformedLineIsAnErrorWithItsLine)
{
    // The limits follow from the units: 0.004 mm is 4 micrometres, under the 10 of one written
    // step, and 3000000 mm is 3000000000 micrometres, over the 32-bit maximum of 2147483647. A
    // rack without drills has no line to blame, so its message carries the name alone.
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"T1 0.3\nT1 0.4\n", "rack.txt:2: T1 is listed twice (first on line 1)"},
        {"T1 0.3\nT0 0.4\n", "rack.txt:2: the tool number must be from 1 to 9999, not 0"},
        {"T10000 0.4\n", "rack.txt:1: the tool number must be from 1 to 9999, not 10000"},
        {"T1 0.3\nT2\n", "rack.txt:2: expected a tool number and a diameter, such as 'T3 0.80' or 'T3, 0.8 mm'"},
        {"T1 0.3\nT2x0.4\n", "rack.txt:2: expected a tool number and a diameter, such as 'T3 0.80' or 'T3, 0.8 mm'"},
        {"T1 0.3\ndrill 0.4\n", "rack.txt:2: expected a tool number and a diameter, such as 'T3 0.80' or 'T3, 0.8 mm'"},
        {"T1 0.4 cm\n", "rack.txt:1: the diameter's unit must be mm or in, not 'cm'"},
        {"T1 0\n", "rack.txt:1: the diameter must be greater than 0"},
        {"T1 -0.4\n", "rack.txt:1: the diameter must be greater than 0"},
        {"T1 0.004\n", "rack.txt:1: a drill of 0.004 mm is finer than the 0.01 mm the program writes"},
        {"T1 3000000\n", "rack.txt:1: the diameter is beyond the driver's largest, 2147483.647 mm"},
        {"# nothing\n\n", "rack.txt: no drills: a rack lists one per line, such as 'T3 0.80'"},
        {"tool, diameter\n", "rack.txt: no drills: a rack lists one per line, such as 'T3 0.80'"},
        {"\"T1\";\"0.8\";\"1.0\"\n",
         "rack.txt:1: expected a tool number and a diameter, such as 'T3 0.80' or 'T3, 0.8 mm'"},
        {"T1C\n", "rack.txt:1: expected a tool number and a diameter, such as 'T3 0.80' or 'T3, 0.8 mm'"},
        {"\"T1\",\"0.8\n", "rack.txt:1: expected a tool number and a diameter, such as 'T3 0.80' or 'T3, 0.8 mm'"},
        {"T1;0,8;\nT1C0.9\n", "rack.txt:2: T1 is listed twice (first on line 1)"},
    };
    for (const auto& c : cases) {
        ToolRack rack;
        std::string error;
        // A failed expectation here lets the remaining cases run.
        EXPECT_FALSE(ParseToolRack(c.Text, "rack.txt", rack, error)) << c.Text;
        EXPECT_EQ(error, c.Error) << c.Text;
    }
}

// A second drill of a size already in the rack is a spare: the first
// listed drills those holes.
TEST(ToolRack, ASecondDrillOfADiameterIsASpare)
{
    ToolRack rack;
    std::string error;
    ASSERT_TRUE(ParseToolRack("T1 0.8\nT2 1.0\nT7 0.80\nT8 0.8 mm\n", "rack.txt", rack, error)) << error;
    ASSERT_EQ(rack.Drills.size(), 4U);
    EXPECT_EQ(rack.Drills[2].SpareOf, 1);
    // T8 refers to T1, the first of its size, and not to T7, the spare listed just before it.
    EXPECT_EQ(rack.Drills[3].SpareOf, 1);
    const std::vector<ToolAtHand> fitting = rack.Fitting();
    ASSERT_EQ(fitting.size(), 2U);
    // With T7 and T8 left out, the fitting drills are T1 and T2, still in listed order.
    EXPECT_EQ(int32_t{fitting[1].Tool.ToolNumber}, 2);
    EXPECT_EQ(rack.SpareNote(rack.Drills[2]), "rack.txt:3: T7 is the size of T1 (0.80 mm): T1 drills those holes");
}

} // namespace
} // namespace tarvolk
