/*
 * Pins the exact text of numbers: integers plain and zero-padded, doubles with two decimals, and
 * justified columns. Each helper has the code under test fill a ProgramText and turns that into a
 * std::string, so whole strings are compared, blanks included. No state is shared, so the tests
 * may run in any order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "DLL_Util/IntegerText.h"
#include "Tarvolk/NumericFields.h"
#include "tests/core/CaptureOutput.h"

namespace unittest {
namespace {

std::string IntText(int32_t v)
{
    DrvTypes::ProgramText t;
    DLL_Util::IntToText(v, t);
    return String(t);
}
std::string Padded(int32_t v, int32_t w)
{
    DrvTypes::ProgramText t;
    DLL_Util::ZeroPadSigned(v, w, t);
    return String(t);
}
std::string Float2(double v)
{
    DrvTypes::ProgramText t;
    Tarvolk::FloatText2(v, t);
    return String(t);
}
std::string Left(int32_t v, int32_t w)
{
    DrvTypes::ProgramText t;
    Tarvolk::LeftJustify(v, w, t);
    return String(t);
}
std::string Right(int32_t v, int32_t w)
{
    DrvTypes::ProgramText t;
    Tarvolk::RightJustify(v, w, t);
    return String(t);
}

TEST(IntegerText, PlainAndZeroPadded)
{
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(-7), "-7");
    EXPECT_EQ(IntText(123), "123");
    EXPECT_EQ(IntText(INT32_MAX), "2147483647");
    EXPECT_EQ(IntText(INT32_MIN), "-2147483648");

    // Width is a minimum and counts digits only, the sign coming on top: -42 at width 5 is
    // "-00042", six characters. A width of zero or below pads nothing.
    const struct {
        int32_t Value, Width;
        const char* Text;
    } padded[] = {
        {0, 5, "00000"},
        {42, 5, "00042"},
        {-42, 5, "-00042"},
        {1234567, 5, "1234567"},
        {-1234567, 5, "-1234567"},
        {5, 2, "05"},
        {123, 2, "123"},
        {7, 0, "7"},
        {-7, 0, "-7"},
        {7, -3, "7"},
        {INT32_MIN, 12, "-002147483648"},
        {INT32_MIN, 0, "-2147483648"},
    };
    for (const auto& c : padded) {
        EXPECT_EQ(Padded(c.Value, c.Width), c.Text) << c.Value << " width " << c.Width;
    }
}

TEST(IntegerText, WidthsAboveTheCapacityCountAsTheCapacity)
{
    EXPECT_EQ(Padded(5, 300), std::string(254, '0') + "5");
    // With a sign the text would grow past 255 characters: it is cut at the end.
    EXPECT_EQ(Padded(-5, 1000), "-" + std::string(254, '0'));
}

TEST(FloatText2, TwoDecimalsRoundedFromTheDecimalText)
{
    // Ties go away from zero (0.125 gives 0.13), but what counts as a tie depends on the digits of
    // the intermediate text. 2.675 is stored slightly low and gives 2.67, while 0.995, stored even
    // closer to its tie, still gives 1.00. The sign survives a result of zero: -0.001 gives
    // "-0.00".
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {0.8, "0.80"},
        {0.0, "0.00"},
        {0.05, "0.05"},
        {0.004, "0.00"},
        {0.005, "0.01"},
        {0.125, "0.13"},
        {0.375, "0.38"},
        {0.999, "1.00"},
        {9.0, "9.00"},
        {12.5, "12.50"},
        {-0.8, "-0.80"},
        {-0.001, "-0.00"},
        {0.995, "1.00"},
        {3.175, "3.17"},
        {2.675, "2.67"},
        {-0.0, "-0.00"},
        {99.995, "100.00"},
        {2147483.647, "2147483.65"},
        {-2147483.648, "-2147483.65"},
        {1.005, "1.00"},
        {1e20, "100000000000000000000.00"},
        {5e-324, "0.00"},
        {0.00499999999999999, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Float2(c.Value), c.Text) << testing::PrintToString(c.Value);
    }
}

TEST(Justify, LeftAndRight)
{
    // A column too narrow drops the last digits (12345 at 4 becomes "1234"), and padding stops at
    // 11 characters, the length of INT32_MIN as text.
    EXPECT_EQ(Left(1, 4), "1   ");
    EXPECT_EQ(Left(12, 4), "12  ");
    EXPECT_EQ(Left(-5, 4), "-5  ");
    EXPECT_EQ(Left(0, 4), "0   ");
    EXPECT_EQ(Left(12345, 4), "1234");
    EXPECT_EQ(Left(5, 20), "5          ");
    EXPECT_EQ(Left(123, 0), "");
    EXPECT_EQ(Left(123, -2), "");
    // Here a number too long for its column stays whole; only the padding has a limit, at 255
    // characters.
    EXPECT_EQ(Right(1, 7), "      1");
    EXPECT_EQ(Right(0, 7), "      0");
    EXPECT_EQ(Right(-5, 7), "     -5");
    EXPECT_EQ(Right(1234567, 7), "1234567");
    EXPECT_EQ(Right(12345678, 7), "12345678");
    EXPECT_EQ(Right(3, 0), "3");
    EXPECT_EQ(Right(3, 999).size(), 255U);
}

} // namespace
} // namespace unittest
