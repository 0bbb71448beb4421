// FloatText2 against a reference built on glibc's printf, whose "%.*f" is
// the exact decimal expansion correctly rounded. Other run-time libraries
// round differently, so the check runs where glibc is the C library.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "Tarvolk/NumericFields.h"
#include "tests/core/CaptureOutput.h"

namespace unittest {
namespace {

#if defined(__GLIBC__)
// The rule written out plainly: the 17-place text (18 significant digits
// from 16 on), then half up at the second decimal.
std::string Reference(double value)
{
    const double magnitude = value < 0 ? -value : value;
    int places = 17;
    if (magnitude >= 16.0) {
        char integer[400];
        std::snprintf(integer, sizeof integer, "%.0f", magnitude);
        const int digits = static_cast<int>(std::string(integer).size());
        places = 18 - digits < 0 ? 0 : 18 - digits;
    }
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", places, magnitude);
    std::string s = text;
    const std::string::size_type point = s.find('.');
    std::string integerPart = point == std::string::npos ? s : s.substr(0, point);
    std::string decimals = point == std::string::npos ? "" : s.substr(point + 1);
    decimals.resize(3, '0');
    std::string kept = integerPart + decimals.substr(0, 2);
    if (decimals[2] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    std::string result = std::signbit(value) ? "-" : "";
    return result + kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
}
#endif

[[maybe_unused]] std::string Float2(double v)
{
    DrvTypes::ProgramText t;
    Tarvolk::FloatText2(v, t);
    return String(t);
}

// Holds FloatText2 of micrometres / 1000 to the reference; counts a mismatch.
[[maybe_unused]] void Compare(int32_t micrometres, int& mismatches)
{
#if defined(__GLIBC__)
    const double value = micrometres / 1000.0;
    const std::string expected = Reference(value);
    if (Float2(value) != expected) {
        ADD_FAILURE() << micrometres << " um: " << Float2(value) << " instead of " << expected;
        ++mismatches;
    }
#else
    (void)micrometres;
    (void)mismatches;
#endif
}

TEST(FloatText2Property, EveryMicrometreUpToFiveHundredMillimetres)
{
#if defined(__GLIBC__)
    int mismatches = 0;
    for (int32_t micrometres = 0; micrometres <= 500000 && mismatches < 10; ++micrometres) {
        Compare(micrometres, mismatches);
    }
#else
    GTEST_SKIP() << "the reference needs glibc's exact printf";
#endif
}

TEST(FloatText2Property, ASampleOfEveryThirtyTwoBitMicrometreValue)
{
#if defined(__GLIBC__)
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int32_t> anyValue(INT32_MIN, INT32_MAX);
    int mismatches = 0;
    for (int i = 0; i < 300000 && mismatches < 10; ++i) {
        int32_t micrometres = anyValue(random);
        if (i % 3 == 0) {
            micrometres = micrometres - micrometres % 10 + 5; // the halves, where rounding matters most
        }
        Compare(micrometres, mismatches);
    }
#else
    GTEST_SKIP() << "the reference needs glibc's exact printf";
#endif
}

} // namespace
} // namespace unittest
