#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {
namespace {

// Whole micrometres and whole diameter steps become the very double their
// decimal text reads as, so a diameter from a tool record compares equal to
// the same diameter read from a hole list.
TEST(Lengths, WholeMicrometresAndStepsAreTheDoubleTheirTextReads)
{
    const struct {
        int32_t Micrometres;
        double Read;
    } cases[] = {{10, 0.01}, {350, 0.35}, {800, 0.8}, {1100, 1.1}, {3180, 3.18}, {6350, 6.35}, {123450, 123.45}};
    for (const auto& c : cases) {
        EXPECT_EQ(ToMillimetres(Micrometres(c.Micrometres)), Millimetres(c.Read)) << c.Micrometres;
        const int32_t steps = c.Micrometres / 10; // of 10 um, the program's diameters: every case is whole
        EXPECT_EQ(MillimetresOfSteps(steps), Millimetres(c.Read)) << c.Micrometres;
        EXPECT_EQ(MicrometresOfSteps(steps), Micrometres(c.Micrometres)) << c.Micrometres;
    }
}

// Millimetres to micrometres rounds once, to the nearest, and gives back
// every whole count it came from, up to the 32-bit field's largest.
TEST(Lengths, MicrometresRoundToTheNearestAndSurviveTheRoundTrip)
{
    EXPECT_EQ(ToMicrometres(MillimetresOfMicrometres(350.4)), Micrometres(350));
    EXPECT_EQ(ToMicrometres(MillimetresOfMicrometres(350.6)), Micrometres(351));
    EXPECT_EQ(ToMicrometres(Millimetres(0.0004)), Micrometres(0));
    EXPECT_EQ(ToMicrometres(Millimetres(0.0006)), Micrometres(1));
    for (int32_t d = 1; d <= 200000; ++d) {
        ASSERT_EQ(ToMicrometres(ToMillimetres(Micrometres(d))), Micrometres(d)) << d;
    }
    const int32_t largest = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(ToMicrometres(ToMillimetres(Micrometres(largest))), Micrometres(largest));
}

// Coordinate units: halves go away from zero on both sides, and every count
// of the default resolution a 32-bit field holds comes back from millimetres.
TEST(Lengths, CoordinateUnitsRoundHalvesAwayFromZeroAndSurviveTheRoundTrip)
{
    const Resolution quarter{0.25}; // exact in binary: the halves are exact too
    EXPECT_EQ(NearestUnits(Millimetres(0.125), quarter), 1);
    EXPECT_EQ(NearestUnits(Millimetres(-0.125), quarter), -1);
    EXPECT_EQ(NearestUnits(Millimetres(0.124), quarter), 0);
    EXPECT_EQ(NearestUnits(Millimetres(0.375), quarter), 2);
    EXPECT_EQ(ToMillimetres(CoordinateUnits(-3), quarter), Millimetres(-0.75));
    for (const int64_t n : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1235}, int64_t{99999}, int64_t{-2147483648},
                            int64_t{2147483647}}) {
        EXPECT_EQ(NearestUnits(ToMillimetres(CoordinateUnits(n), DefaultResolution), DefaultResolution),
                  static_cast<double>(n))
            << n;
    }
    for (int64_t n = -100000; n <= 100000; ++n) {
        ASSERT_EQ(NearestUnits(ToMillimetres(CoordinateUnits(n), DefaultResolution), DefaultResolution),
                  static_cast<double>(n))
            << n;
    }
}

} // namespace
} // namespace tarvolk
