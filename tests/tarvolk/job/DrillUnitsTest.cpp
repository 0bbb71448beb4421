/*
 * Checks the arithmetic between millimetres and whole drill units, and the rule for when a number
 * format header can describe them. ToUnits is first pinned to known values; its results then serve
 * as the reference for UnitConverter, so a change to its rounding or range shows in both tests.
 * HeaderMismatch is judged by its message, where an empty string means the header fits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/tarvolk/job/DrillUnits.h"

namespace tarvolk {
namespace {

TEST(DrillUnits, ResolutionsAndUnits)
{
    Resolution resolution;
    std::string error;
    EXPECT_TRUE(ParseResolution("0.01", resolution, error));
    EXPECT_DOUBLE_EQ(resolution.MillimetresPerUnit, 0.01);
    EXPECT_TRUE(ParseResolution("1e-3", resolution, error));
    EXPECT_DOUBLE_EQ(resolution.MillimetresPerUnit, 0.001);
    for (const char* bad : {"", "0", "-0.01", "0,01", "0.01mm", "inf", "nan", " 0.01"}) {
        EXPECT_FALSE(ParseResolution(bad, resolution, error)) << bad;
    }
    const Resolution hundredths{0.01};
    int32_t units = 0;
    EXPECT_TRUE(ToUnits(Millimetres(12.345), hundredths, units));
    EXPECT_EQ(units, 1235); // 12.345 / 0.01 rounds away from zero
    // The magnitude 21474836.47 / 0.01 = 2147483647 is the largest an int32_t holds with either
    // sign; the 21474836.48 below gives 2147483648, one too many, and must be refused.
    EXPECT_TRUE(ToUnits(Millimetres(-21474836.47), hundredths, units));
    EXPECT_EQ(units, -2147483647);
    EXPECT_FALSE(ToUnits(Millimetres(21474836.48), hundredths, units));
    EXPECT_EQ(FirstTooWide(5), 100000);
    EXPECT_EQ(FirstTooWide(0), 1);
    // 10^19 does not fit in an int64_t, so the bound stops at the type's maximum.
    EXPECT_EQ(FirstTooWide(19), INT64_MAX);
    EXPECT_EQ(DigitsNeeded(0), 1);
    EXPECT_EQ(DigitsNeeded(99999), 5);
    EXPECT_EQ(DigitsNeeded(-100000), 6);
    // INT64_MIN has no positive counterpart in int64_t, so its digits cannot be counted by
    // negating it first.
    EXPECT_EQ(DigitsNeeded(INT64_MIN), 19);
}

// The converter multiplies where ToUnits divides: each unit must be ToUnits'
// own, at halves, a double beside them, decimals of the list, and the ends
// of 32 bits.
TEST(DrillUnits, TheConverterGivesToUnitsOwnUnits)
{
    std::vector<double> lengths = {0, -0.0, 12.345, -12.345, 1.005, 2.675, 1e-300, 1e300, -1e300};
    for (int k = -3000; k <= 3000; ++k) {
        lengths.push_back(k * 0.0005);
        lengths.push_back(k * 0.001 + 0.0005);
    }
    for (const double mm : {0.01, 0.001, 0.0254, 0.1, 1e-6, 1000.0}) {
        const Resolution resolution{mm};
        const UnitConverter toUnits(resolution);
        std::vector<double> cases = lengths;
        // Halves round away from zero: 2147483646.5 becomes 2147483647 and still fits, while
        // 2147483647.5 becomes 2147483648 and does not.
        for (const double units : {0.5, 1.5, 2.5, 1234.5, -0.5, -99999.5, 2147483646.5, 2147483647.5, -2147483647.5}) {
            // The product units * mm is itself rounded, so the doubles on either side are tried
            // too: a tie may fall just beside it.
            for (const double length :
                 {units * mm, std::nextafter(units * mm, 1e300), std::nextafter(units * mm, -1e300)}) {
                cases.push_back(length);
            }
        }
        for (const double length : cases) {
            // Both start from the same value, so the comparison also holds the two to the same
            // output when a length is refused.
            int32_t divided = 7;
            int32_t multiplied = 7;
            const bool fits = ToUnits(Millimetres(length), resolution, divided);
            EXPECT_EQ(toUnits(Millimetres(length), multiplied), fits) << length << " mm at " << mm;
            EXPECT_EQ(multiplied, divided) << length << " mm at " << mm;
        }
    }
}

TEST(DrillUnits, TheHeaderFitsThreeIntegerDigitsAndAtMostTwoDecimals)
{
    const struct {
        double Resolution;
        int32_t Digits;
        int32_t Style;    // the format parameter's value
        const char* Says; // "" when the header is right
    } cases[] = {
        {0.01, 5, 2, ""},
        {0.1, 4, 2, ""},
        {1, 3, 1, ""},
        {0.001, 6, 1, "a unit of 0.001 mm needs 3 decimals: readers differ on such numbers"},
        {0.0001, 7, 3, "a unit of 0.0001 mm needs 4 decimals"},
        {0.001, 6, 2,
         "; write the standard style, which has no header (--excellon-format standard), or "
         "--allow-header-mismatch to write it anyway"},
        {0.01, 6, 2,
         "with 6 digits of 0.01 mm a coordinate has 4: a reader taking the header at its word would "
         "misplace every hole (--number-of-digits 5 fits)"},
        {0.1, 5, 2, "with 5 digits of 0.1 mm a coordinate has 4"},
        {0.01, 8, 258, "with 8 digits of 0.01 mm a coordinate has 6"}, // the style's low byte counts
        {0.0254, 5, 2, "a unit of 0.0254 mm is no power of ten"},
        {0.01, 6, 0, ""},   // the standard style writes no number format
        {0.01, 6, 4, ""},   // nor does a style without a header
        {0.01, 6, 256, ""}, // 256 is style 0
    };
    for (const auto& c : cases) {
        const std::string says = HeaderMismatch(Resolution{c.Resolution}, c.Digits, StyleOf(c.Style));
        // Every string contains the empty one, so a search would pass whatever the message; a
        // fitting header needs an exact comparison.
        if (std::string(c.Says).empty()) {
            EXPECT_EQ(says, "") << c.Resolution << " " << c.Digits;
        } else {
            EXPECT_NE(says.find(c.Says), std::string::npos) << says;
        }
    }
}

} // namespace
} // namespace tarvolk
