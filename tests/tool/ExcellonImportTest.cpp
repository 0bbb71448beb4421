/*
 * Feeds short Excellon programs, held in strings, to ImportExcellon and checks the holes, the
 * notes on what was left out and the exact error text.
 */
#include <gtest/gtest.h>

#include "tools/tarvolk/ExcellonImport.h"

namespace tarvolk {
namespace {

TEST(ExcellonImport, IncrementalCoordinatesRoutesAndSlots)
{
    // Under TZ with 000.000, X001000 is 1.000 mm. G91 makes the second X001000 a step, so X
    // becomes 1 + 1 = 2 while Y stays at 1; G90 then makes 2.5 absolute again. X9Y9 stands after
    // M30 and must not become a fourth hole.
    const std::string text = "M48\nMETRIC,TZ,000.000\nT1C0.5\n%\nT1\nG91\nX001000Y001000\nX001000\nG90\n"
                             "G00X5Y5\nM15\nG01X6Y6\nM16\nG05\nX2.5Y2.5\nX1.0Y1.0G85X2.0Y1.0\nM30\nX9Y9\n";
    ImportResult result;
    std::string error;
    ASSERT_TRUE(ImportExcellon(text, "i.drl", result, error)) << error;
    ASSERT_EQ(result.Holes.size(), 3U);
    EXPECT_DOUBLE_EQ(result.Holes[0].X, 1.0);
    EXPECT_DOUBLE_EQ(result.Holes[1].X, 2.0);
    EXPECT_DOUBLE_EQ(result.Holes[1].Y, 1.0);
    EXPECT_DOUBLE_EQ(result.Holes[2].X, 2.5);
    EXPECT_EQ(result.Notes, (std::vector<std::string>{"1 routed paths were left out: they are no holes",
                                                      "1 slots (G85) were left out: they are no holes"}));
}

TEST(ExcellonImport, WhatCannotBeImportedIsSaidWithTheLine)
{
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"M48\nINCH\n%\nX1.0Y1.0\n", "f.drl:4: a hole before any tool was selected"},
        {"M48\nINCH\nT1C0.03\n%\nT2\nX1.0Y1.0\n", "f.drl:6: tool T2 has no diameter in the file"},
        {"M48\nT1C\n", "f.drl:2: a tool definition without a diameter"},
        {"%\nT1C1.0\nX1.0Q7\n", "f.drl:3: cannot read 'X1.0Q7'"},
    };
    for (const auto& c : cases) {
        ImportResult result;
        std::string error;
        EXPECT_FALSE(ImportExcellon(c.Text, "f.drl", result, error)) << c.Text;
        EXPECT_EQ(error, c.Error);
    }
}

} // namespace
} // namespace tarvolk
