#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tarvolk/excellon/NumberFormat.h"
#include "tools/tarvolk/excellon/Tokenizer.h"

namespace tarvolk::excellon {
namespace {

TEST(Tokenizer, LinesWithTheirCommentsApart)
{
    LineReader lines("M48\r\n  X01Y02 ; a hole\t\n\n;FILE_FORMAT=2:4\nM30");
    const struct {
        int Number;
        const char* Code;
        const char* Comment;
    } expected[] = {{1, "M48", ""}, {2, "X01Y02", "a hole"}, {3, "", ""}, {4, "", "FILE_FORMAT=2:4"}, {5, "M30", ""}};
    Line line;
    for (const auto& e : expected) {
        ASSERT_TRUE(lines.Next(line));
        EXPECT_EQ(line.Number, e.Number);
        EXPECT_EQ(line.Code, e.Code);
        EXPECT_EQ(line.Comment, e.Comment);
    }
    EXPECT_FALSE(lines.Next(line));
}

// An input that grows as it is read: the lines come out the same wherever
// the blocks end and however the lines end (LF, CR LF, CR alone as old
// Macintosh programs write, CR CR LF), and no more is read than the lines
// asked for need.
TEST(Tokenizer, LinesOfAGrowingTextAreReadOnlyAsFarAsNeeded)
{
    for (const std::string input :
         {"M48\nX01Y02\n\nM30", "M48\r\nX01Y02\r\n\r\nM30\r\n", "M48\rX01Y02\r\rM30\r", "M48\r\r\nX01Y02\r\n\rM30"}) {
        for (std::size_t block = 1; block <= input.size(); ++block) {
            std::string text;
            std::size_t given = 0;
            LineReader lines(text, [&](std::string& more) {
                if (given >= input.size()) {
                    return false;
                }
                more += input.substr(given, block);
                given += block;
                return true;
            });
            Line line;
            ASSERT_TRUE(lines.Next(line));
            EXPECT_EQ(line.Code, "M48");
            EXPECT_LE(given, input.find('X') + block) << "a block of " << block;
            std::vector<std::string> rest;
            while (lines.Next(line)) {
                rest.emplace_back(line.Code);
            }
            EXPECT_EQ(rest, (std::vector<std::string>{"X01Y02", "", "M30"})) << "a block of " << block;
            EXPECT_EQ(text, input);
            EXPECT_EQ(line.Number, 4);
        }
    }
}

TEST(Tokenizer, FieldsAndTheirValues)
{
    const struct {
        const char* Text;
        const char* Rest;
        bool Taken;
        bool LeadingZerosKept;
        int Width;
        int64_t Implied; // when the field has no point
        double Decimal;
    } cases[] = {
        {"0125Y3", "Y3", true, true, 6, 12500, 125}, {"0125", "", true, false, 6, 125, 125},
        {"-012", "", true, true, 5, -1200, -12},     {"+7", "", true, true, 1, 7, 7},
        {"1.5X", "X", true, true, 6, 0, 1.5},        {"-.25", "", true, true, 6, 0, -0.25},
        {"X1", "X1", false, true, 6, 0, 0},          {"-", "-", false, true, 6, 0, 0},
        {"1.2.3", ".3", true, true, 6, 0, 1.2},
    };
    for (const auto& c : cases) {
        std::string_view rest = c.Text;
        Field field;
        ASSERT_EQ(TakeField(rest, field), c.Taken) << c.Text;
        EXPECT_EQ(rest, c.Rest) << c.Text;
        if (!c.Taken) {
            continue;
        }
        double decimal = 0;
        EXPECT_TRUE(DecimalValue(field, decimal));
        EXPECT_DOUBLE_EQ(decimal, c.Decimal) << c.Text;
        // Without a point, in a format of Width integer digits: a count of its last place.
        NumberFormat format;
        format.Inch = false;
        format.Zeros = c.LeadingZerosKept ? ZerosKept::Leading : ZerosKept::Trailing;
        format.IntegerDigits = c.Width;
        format.DecimalDigits = 0;
        Millimetres implied;
        bool wider = false;
        ASSERT_TRUE(CoordinateValue(field, format, implied, wider)) << c.Text;
        EXPECT_EQ(field.HasPoint ? 0 : implied.Value, static_cast<double>(c.Implied)) << c.Text;
    }
    std::string_view wide = "1234567890123456789";
    Field field;
    int64_t value = 0;
    ASSERT_TRUE(TakeField(wide, field));
    EXPECT_FALSE(IntegerValue(field, value)); // 19 digits: more than any program has
}

} // namespace
} // namespace tarvolk::excellon
