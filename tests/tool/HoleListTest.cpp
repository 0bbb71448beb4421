/*
 * Checks the text form of a hole list in both directions: ParseHoleList turns lines into holes in
 * millimetres, and FormatHoleList turns holes back into lines. Two tests build tens of thousands
 * of values and compare them with std::from_chars and snprintf, which serve as the reference for
 * reading and writing. The others use short lists to fix the accepted separators, the unit
 * conversion and the wording of errors.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <random>

#include "tools/tarvolk/job/HoleList.h"

namespace tarvolk {
namespace {

TEST(HoleList, ReadsHolesWithHeaderCommentsAndBlankLines)
{
    // Comma, semicolon and tab all separate fields, and the text mixes line ends: the fourth line
    // ends in CRLF and carries a comment behind its values.
    const std::string text = "# a board\n"
                             "x, y, diameter\n"
                             "\n"
                             "1.5,2,0.8   # pin 1\r\n"
                             "-3;4.25;1\n"
                             "\t0\t0\t3.2\n";
    HoleList list;
    std::string error;
    ASSERT_TRUE(ParseHoleList(text, "b.csv", LengthUnit::Millimetre, list, error)) << error;
    ASSERT_EQ(list.Holes.size(), 3U);
    EXPECT_DOUBLE_EQ(list.Holes[0].X, 1.5);
    EXPECT_DOUBLE_EQ(list.Holes[0].Y, 2.0);
    EXPECT_DOUBLE_EQ(list.Holes[0].Diameter, 0.8);
    EXPECT_EQ(list.Holes[0].Line, 4);
    EXPECT_DOUBLE_EQ(list.Holes[1].X, -3.0);
    EXPECT_DOUBLE_EQ(list.Holes[2].Diameter, 3.2);
}

// Plain decimals take a fast path of their own: every value must be the one
// from_chars gives, to the bit, including those whose quotient is nearly a
// tie between two doubles.
TEST(HoleList, NumbersReadExactlyAsFromChars)
{
    // The seed is fixed and the standard defines this generator's output, so a failure comes back
    // with the same numbers on the next run.
    std::mt19937_64 random(5);
    std::string text;
    std::vector<std::string> numbers;
    for (int i = 0; i < 60000; ++i) {
        const auto decimals = static_cast<std::size_t>(random() % 16);
        const int length = 1 + static_cast<int>(random() % 12);
        // Zeros pad the front so that at least one digit stands before the point: with 5 decimals
        // and length 2 the string has 6 characters, and the number reads 0.000dd.
        std::string digits(std::max<std::size_t>(decimals + 1, static_cast<std::size_t>(length)), '0');
        for (std::size_t d = digits.size() - static_cast<std::size_t>(length); d < digits.size(); ++d) {
            digits[d] = static_cast<char>('0' + random() % 10);
        }
        const std::size_t point = digits.size() - decimals;
        std::string number(i % 3 == 0 ? 1 : 0, '-');
        number.append(digits, 0, point);
        number.append(decimals > 0 ? 1 : 0, '.');
        number.append(digits, point, std::string::npos);
        numbers.push_back(number);
    }
    // Forms the loop cannot make: no digit on one side of the point, an exponent, and more digits
    // than a double can hold.
    numbers.insert(numbers.end(),
                   {"0", "-0", "5.", ".5", "007.250", "1e3", "0.1234567890123456789", "123456789012345678"});
    for (const std::string& number : numbers) {
        // The number under test goes into the x field, since many are negative or zero and a
        // diameter must be greater than 0.
        text += number + ",0,1\n";
    }
    HoleList list;
    std::string error;
    ASSERT_TRUE(ParseHoleList(text, "n.csv", LengthUnit::Millimetre, list, error)) << error;
    ASSERT_EQ(list.Holes.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        double expected = 0;
        std::from_chars(numbers[i].data(), numbers[i].data() + numbers[i].size(), expected);
        // Comparing the bits tells -0 from 0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<uint64_t>(list.Holes[i].X), std::bit_cast<uint64_t>(expected)) << numbers[i];
    }
}

// The list is written as printf's "%.4f" writes it, ties and signs included.
TEST(HoleList, WrittenAsPrintfWritesFourDecimals)
{
    std::mt19937_64 random(9);
    // 0.03125 is exact in binary and lies halfway between 0.0312 and 0.0313, so it shows how ties
    // are rounded. -1e-7 rounds to zero but keeps its sign, giving -0.0000.
    std::vector<double> values = {0.0,   -0.0,         0.03125, -0.03125, 0.00005,     1.00005, 2.5e-5,
                                  -1e-7, 123456.78905, 1e12,    -3e9,     214748.3647, 0.15625};
    for (int i = 0; i < 30000; ++i) {
        // Dividing by a power of two is exact here. An odd number over 32 has a 5 as its fifth and
        // last decimal, so the random values contain many true ties.
        values.push_back(static_cast<double>(static_cast<int64_t>(random() % 20000001) - 10000000) /
                         static_cast<double>(1 << (random() % 20)));
    }
    std::vector<ListedHole> holes;
    std::string expected = "x,y,diameter\n";
    for (double value : values) {
        holes.push_back({value, -value, value, 0, 0});
        char line[256];
        std::snprintf(line, sizeof line, "%.4f,%.4f,%.4f\n", value, -value, value);
        expected += line;
    }
    EXPECT_EQ(FormatHoleList(holes, ""), expected);
}

TEST(HoleList, InchesBecomeMillimetres)
{
    HoleList list;
    std::string error;
    ASSERT_TRUE(ParseHoleList("1,0.5,0.04\n", "i.csv", LengthUnit::Inch, list, error)) << error;
    EXPECT_DOUBLE_EQ(list.Holes[0].X, 25.4);
    EXPECT_DOUBLE_EQ(list.Holes[0].Y, 12.7);
    EXPECT_NEAR(list.Holes[0].Diameter, 1.016, 1e-12);
}

TEST(HoleList, AMalformedLineIsReportedWithFileAndLine)
{
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"1,2,0.8\n1,2\n", "h.csv:2: expected x, y, diameter (3 fields), found 2"},
        {"1,2,0.8\n1,2,0.8,4\n", "h.csv:2: expected x, y, diameter (3 fields), found 4"},
        {"1,2,0.8\nx,y,d\n", "h.csv:2: not a number: 'x,y,d'"},
        {"1,2,abc\n", "h.csv:1: not a number: '1,2,abc'"},
        {"# c\n\n1,2,0\n", "h.csv:3: the diameter must be greater than 0"},
        {"1,2,-1\n", "h.csv:1: the diameter must be greater than 0"},
        {"1,2,1e400\n", "h.csv:1: not a number: '1,2,1e400'"},
        {"1,2,0,8\n", "h.csv:1: expected x, y, diameter (3 fields), found 4"},
        {"1,2,0.8\n1.0.0,2,0.8\n", "h.csv:2: not a number: '1.0.0,2,0.8'"},
    };
    for (const auto& c : cases) {
        HoleList list;
        std::string error;
        EXPECT_FALSE(ParseHoleList(c.Text, "h.csv", LengthUnit::Millimetre, list, error)) << c.Text;
        EXPECT_EQ(error, c.Error) << c.Text;
    }
}

TEST(HoleList, FormattedListsReadBack)
{
    const std::vector<ListedHole> holes = {{1.25, -2.5, 0.8, 0, 0}, {100, 0, 3.175, 0, 0}};
    HoleList list;
    std::string error;
    // Whatever the remark adds to the text, the parser has to pass over it: the list must still
    // have two holes.
    ASSERT_TRUE(ParseHoleList(FormatHoleList(holes, "from a test"), "f.csv", LengthUnit::Millimetre, list, error));
    ASSERT_EQ(list.Holes.size(), 2U);
    EXPECT_DOUBLE_EQ(list.Holes[1].Diameter, 3.175);
    EXPECT_DOUBLE_EQ(list.Holes[0].Y, -2.5);
}

} // namespace
} // namespace tarvolk
