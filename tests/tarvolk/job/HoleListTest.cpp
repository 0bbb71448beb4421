#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <random>

#include "tools/tarvolk/files/TextCoding.h"
#include "tools/tarvolk/job/HoleList.h"

namespace tarvolk {
namespace {

TEST(HoleList, ReadsHolesWithHeaderCommentsAndBlankLines)
{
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
    EXPECT_DOUBLE_EQ(list.Holes[0].X.Value, 1.5);
    EXPECT_DOUBLE_EQ(list.Holes[0].Y.Value, 2.0);
    EXPECT_DOUBLE_EQ(list.Holes[0].Diameter.Value, 0.8);
    EXPECT_EQ(list.Holes[0].Line, 4);
    EXPECT_DOUBLE_EQ(list.Holes[1].X.Value, -3.0);
    EXPECT_DOUBLE_EQ(list.Holes[2].Diameter.Value, 3.2);
}

// Plain decimals take a fast path of their own: every value must be the one
// from_chars gives, to the bit, including those whose quotient is nearly a
// tie between two doubles.
TEST(HoleList, NumbersReadExactlyAsFromChars)
{
    std::mt19937_64 random(5);
    std::string text;
    std::vector<std::string> numbers;
    for (int i = 0; i < 60000; ++i) {
        const auto decimals = static_cast<std::size_t>(random() % 16);
        const int length = 1 + static_cast<int>(random() % 12);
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
    numbers.insert(numbers.end(),
                   {"0", "-0", "5.", ".5", "007.250", "1e3", "0.1234567890123456789", "123456789012345678"});
    for (const std::string& number : numbers) {
        text += number + ",0,1\n";
    }
    HoleList list;
    std::string error;
    ASSERT_TRUE(ParseHoleList(text, "n.csv", LengthUnit::Millimetre, list, error)) << error;
    ASSERT_EQ(list.Holes.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        double expected = 0;
        std::from_chars(numbers[i].data(), numbers[i].data() + numbers[i].size(), expected);
        ASSERT_EQ(std::bit_cast<uint64_t>(list.Holes[i].X.Value), std::bit_cast<uint64_t>(expected)) << numbers[i];
    }
}

// The list is written as printf's "%.4f" writes it, ties and signs included.
TEST(HoleList, WrittenAsPrintfWritesFourDecimals)
{
    std::mt19937_64 random(9);
    std::vector<double> values = {0.0,   -0.0,         0.03125, -0.03125, 0.00005,     1.00005, 2.5e-5,
                                  -1e-7, 123456.78905, 1e12,    -3e9,     214748.3647, 0.15625};
    for (int i = 0; i < 30000; ++i) {
        values.push_back(static_cast<double>(static_cast<int64_t>(random() % 20000001) - 10000000) /
                         static_cast<double>(1 << (random() % 20)));
    }
    std::vector<ListedHole> holes;
    std::string expected = "x,y,diameter\n";
    for (double value : values) {
        holes.push_back({Millimetres(value), Millimetres(-value), Millimetres(value), 0});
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
    EXPECT_DOUBLE_EQ(list.Holes[0].X.Value, 25.4);
    EXPECT_DOUBLE_EQ(list.Holes[0].Y.Value, 12.7);
    EXPECT_NEAR(list.Holes[0].Diameter.Value, 1.016, 1e-12);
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
        {"1,2,0,8\n", "h.csv:1: expected x, y, diameter (3 fields), found 4; with decimal commas, separate the fields "
                      "by ';' or tabs"},
        {"1,2,0.8\n1.0.0,2,0.8\n", "h.csv:2: not a number: '1.0.0,2,0.8'"},
    };
    for (const auto& c : cases) {
        HoleList list;
        std::string error;
        EXPECT_FALSE(ParseHoleList(c.Text, "h.csv", LengthUnit::Millimetre, list, error)) << c.Text;
        EXPECT_EQ(error, c.Error) << c.Text;
    }
}

// A usual line is read where it stands, its end found as it is read: the
// lines must still end where the line reader ends them (a carriage return
// of its own ends one, a CR LF does not), here told by the line of the
// error that follows, whole and given a byte at a time.
TEST(HoleList, UsualLinesEndWhereTheReaderEndsThem)
{
    const struct {
        const char* Lines; // after a first hole, before "1,2\n"
        int ErrorLine;
    } cases[] = {
        {"1,2,3\n", 3},       {"1,2,3\r\n", 3}, {"1,2,3\r\r\n", 3},     {" \t1 , 2 , 3\n", 3},
        {"1,2,3 \t\r\n", 3},  {"1\t2\t3\n", 3}, {"1,2,3\r \n", 4},      {"1,2,3\r", 3},
        {"1,2,3\t\r\t\n", 4}, {"1,2,3\n\r", 4}, {"1,2,3\r\n\r\r\n", 4}, {"1,2,3\n\n", 4},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("0,0,1\n") + c.Lines + "1,2\n";
        const std::string expected =
            "h.csv:" + std::to_string(c.ErrorLine) + ": expected x, y, diameter (3 fields), found 2";
        HoleList list;
        std::string error;
        EXPECT_FALSE(ParseHoleList(text, "h.csv", LengthUnit::Millimetre, list, error));
        EXPECT_EQ(error, expected) << c.Lines;
        ASSERT_EQ(list.Holes.size(), 2U) << c.Lines;
        EXPECT_EQ(list.Holes[1].Diameter.Value, 3.0) << c.Lines;
        EXPECT_EQ(list.Holes[1].Line, 2) << c.Lines;

        std::string grown;
        std::size_t given = 0;
        excellon::LineReader lines(grown, [&](std::string& more) {
            if (given == text.size()) {
                return false;
            }
            more += text[given++];
            return true;
        });
        EXPECT_FALSE(ParseHoleLines(lines, "h.csv", LengthUnit::Millimetre, list, error));
        EXPECT_EQ(error, expected) << "a byte at a time: " << c.Lines;
    }
}

TEST(HoleList, FormattedListsReadBack)
{
    const std::vector<ListedHole> holes = {{Millimetres(1.25), Millimetres(-2.5), Millimetres(0.8), 0},
                                           {Millimetres(100), Millimetres(0), Millimetres(3.175), 0}};
    HoleList list;
    std::string error;
    ASSERT_TRUE(ParseHoleList(FormatHoleList(holes, "from a test"), "f.csv", LengthUnit::Millimetre, list, error));
    ASSERT_EQ(list.Holes.size(), 2U);
    EXPECT_DOUBLE_EQ(list.Holes[1].Diameter.Value, 3.175);
    EXPECT_DOUBLE_EQ(list.Holes[0].Y.Value, -2.5);
}

struct Read {
    bool Parsed;
    std::string Error;
    std::vector<std::array<double, 3>> Holes;
};

Read Parse(const std::string& text)
{
    HoleList list;
    Read read{false, "", {}};
    read.Parsed = ParseHoleList(text, "h.csv", LengthUnit::Millimetre, list, read.Error);
    for (const ListedHole& h : list.Holes) {
        read.Holes.push_back({h.X.Value, h.Y.Value, h.Diameter.Value});
    }
    return read;
}

// What spreadsheets save in every locale: a line's separator is ';' where it
// has one, else a tab where it has one, else ','; a comma in a field is its
// decimal comma.
TEST(HoleList, EachLineFindsItsSeparatorAndDecimalCommasRead)
{
    const struct {
        const char* Line;
        std::array<double, 3> Hole;
        const char* Error; // "" when it reads
    } cases[] = {
        {"1,5;2,5;0,8", {1.5, 2.5, 0.8}, ""},
        {"1.5;2.5;0.8", {1.5, 2.5, 0.8}, ""},
        {"1,5\t2,5\t0,8", {1.5, 2.5, 0.8}, ""},
        {"1,5,0.8", {1, 5, 0.8}, ""},
        {" 1 , 5 , 0.8 ", {1, 5, 0.8}, ""},
        {"-1,5 ; +2,5 ; 0,8 # pin 1", {-1.5, 2.5, 0.8}, ""},
        {"1;5,0.8", {}, "h.csv:1: expected x, y, diameter (3 fields), found 2"},
        {"1,5;2,5;0,8;1", {}, "h.csv:1: expected x, y, diameter (3 fields), found 4"},
        {"1,5,2,5,0,8",
         {},
         "h.csv:1: expected x, y, diameter (3 fields), found 6; with decimal commas, separate the fields by ';' or "
         "tabs"},
        {"1.234,5;1;1", {}, "h.csv:1: not a number: '1.234,5;1;1'"}, // no thousands separators
        {"1,2,3;4;5", {}, "h.csv:1: not a number: '1,2,3;4;5'"},
        {"1,;2;3", {1, 2, 3}, ""},              // as "1." reads
        {"1,5;2,5;0,8;;", {1.5, 2.5, 0.8}, ""}, // empty cells after the row's last
        {"1.5,2.5,0.8,", {1.5, 2.5, 0.8}, ""},
        {"1.5,2.5,,", {}, "h.csv:1: expected x, y, diameter (3 fields), found 2"},
    };
    for (const auto& c : cases) {
        const Read read = Parse(std::string(c.Line) + "\n");
        EXPECT_EQ(read.Parsed, c.Error[0] == '\0') << c.Line;
        EXPECT_EQ(read.Error, c.Error) << c.Line;
        if (read.Parsed) {
            ASSERT_EQ(read.Holes.size(), 1U) << c.Line;
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_DOUBLE_EQ(read.Holes[0][k], c.Hole[k]) << c.Line;
            }
        }
    }
    // Each line decides for itself: a list may mix them.
    const Read mixed = Parse("x;y;d\n1,5;2;0,8\n3,4,1.2\n5\t6\t0,3\n");
    ASSERT_TRUE(mixed.Parsed) << mixed.Error;
    EXPECT_EQ(mixed.Holes, (std::vector<std::array<double, 3>>{{1.5, 2, 0.8}, {3, 4, 1.2}, {5, 6, 0.3}}));
    // A blank row inside a sheet is saved as its separators alone.
    const Read blank = Parse("x,y,d\n1,2,0.8\n,,\n;;\n\"\",\"\",\"\"\n3,4,0.8\n");
    ASSERT_TRUE(blank.Parsed) << blank.Error;
    EXPECT_EQ(blank.Holes, (std::vector<std::array<double, 3>>{{1, 2, 0.8}, {3, 4, 0.8}}));
}

// The first line "sep=;" that a spreadsheet writes names the separator of
// every line after it, even where a line has another.
TEST(HoleList, AFirstLineSepNamesTheSeparator)
{
    const struct {
        const char* Text;
        std::vector<std::array<double, 3>> Holes;
        const char* Error;
    } cases[] = {
        {"sep=;\nx;y;diameter\n1,5;2,5;0,8\n", {{1.5, 2.5, 0.8}}, ""},
        {"\xEF\xBB\xBFSEP=;\r\n1;2;0,8\r\n", {{1, 2, 0.8}}, ""},
        {"\"sep=,\"\n1,2,0.8\n", {{1, 2, 0.8}}, ""},
        {"sep=\t\n1,5\t2\t0,8\n", {{1.5, 2, 0.8}}, ""},
        {"sep=;\n1.5,2.5,0.8\n", {}, "h.csv:2: expected x, y, diameter (3 fields), found 1"},
        {"sep=;\n", {}, "h.csv: no holes: only comments and blank lines"},
        {"1;2;0.8\nsep=;\n",
         {{1, 2, 0.8}},
         "h.csv:2: expected x, y, diameter (3 fields), found 1"}, // only a first line
    };
    for (const auto& c : cases) {
        const Read read = Parse(c.Text);
        EXPECT_EQ(read.Error, c.Error) << c.Text;
        EXPECT_EQ(read.Holes, c.Holes) << c.Text;
    }
}

TEST(HoleList, QuotedFieldsAsRfc4180Says)
{
    const struct {
        const char* Text;
        std::size_t Holes;
        const char* Error;
    } cases[] = {
        {"\"1,5\",\"2,5\",\"0,8\"\n", 1, ""}, // quoted decimal commas between commas
        {"\"1.5\";\"2\";\"0.8\"\n", 1, ""},
        {"\"x\",\"y\",\"diameter\"\n1,2,0.8\n", 1, ""},          // a quoted header
        {"\"a;b\",\"c#d\",\"say \"\"e\"\"\"\n1,2,0.8\n", 1, ""}, // ';', '#' and quotes inside quotes
        {"\"1\", 2 ,\"0.8\" # \"pin\" 1\n", 1, ""},
        {"1,2,0.8\n\"1,2,0.8\n", 1, "h.csv:2: a quoted field does not close on its line: '\"1,2,0.8'"},
        {"\"1\"x,2,0.8\n", 0, "h.csv:1: not a number: '\"1\"x,2,0.8'"},
    };
    for (const auto& c : cases) {
        const Read read = Parse(c.Text);
        EXPECT_EQ(read.Error, c.Error) << c.Text;
        EXPECT_EQ(read.Holes.size(), c.Holes) << c.Text;
    }
    const Read read = Parse("\"1,5\",\"-2\",\"0,8\"\n");
    ASSERT_TRUE(read.Parsed) << read.Error;
    EXPECT_EQ(read.Holes[0], (std::array<double, 3>{1.5, -2, 0.8}));
}

std::string Utf16(std::u16string_view text, bool bigEndian, bool mark)
{
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A spreadsheet's "Unicode text": UTF-16 with a byte order mark, tabs and
// (in many locales) decimal commas.
TEST(HoleList, Utf16WithAByteOrderMarkIsRead)
{
    const std::u16string text = u"X\tY\t\u00D8\r\n1,5\t2,5\t0,8\r\n# \U0001F529\r\n3\t4\t1\r\n";
    for (const bool bigEndian : {false, true}) {
        const Read read = Parse(Utf16(text, bigEndian, true));
        ASSERT_TRUE(read.Parsed) << read.Error;
        EXPECT_EQ(read.Holes, (std::vector<std::array<double, 3>>{{1.5, 2.5, 0.8}, {3, 4, 1}}));
        const Read bad = Parse(Utf16(u"1\t2\t0,8\r\n\u00D8\t2\t1\r\n", bigEndian, true));
        EXPECT_EQ(bad.Error, "h.csv:2: not a number: '\\xC3\\x98\\x092\\x091'");
        EXPECT_EQ(Parse(Utf16(u"1,2,0.8\n", bigEndian, false)).Error,
                  "h.csv: the text is UTF-16 without a byte order mark; save it as UTF-8, or as UTF-16 with the mark");
    }
    // Control bytes of UTF-8 text are no UTF-16: they stay what they were.
    EXPECT_EQ(Parse(std::string("a\0b,1,0.3\n", 10)).Error, "h.csv:1: not a number: 'a\\x00b,1,0.3'");
}

// Decoded in pieces as it is read: a character split between two pieces,
// a surrogate pair among them, waits for the rest; what has no pair is U+FFFD.
TEST(HoleList, Utf16DecodesInPiecesOfAnyLength)
{
    const std::string lowAlone("\x00\xDC", 2);
    const std::string bytes = Utf16(u"a\u00D8\U0001F529", false, false) + lowAlone + Utf16(u"b", false, false) + "\x41";
    std::string whole;
    Utf16Decoder decoder(false);
    decoder.Append(bytes, whole);
    decoder.Finish(whole);
    EXPECT_EQ(whole, "a\xC3\x98\xF0\x9F\x94\xA9\xEF\xBF\xBD"
                     "b\xEF\xBF\xBD");
    std::string pieces;
    Utf16Decoder bytewise(false);
    for (const char c : bytes) {
        bytewise.Append({&c, 1}, pieces);
    }
    bytewise.Finish(pieces);
    EXPECT_EQ(pieces, whole);
}

// The list is read as the parser asks: block by block it gives what the
// whole text gives, and it stops at the driver's hole limit, however much
// more the input would give.
TEST(HoleList, ReadAsFarAsItNeedsAndStopsAtTheHoleLimit)
{
    const std::string input = "\xEF\xBB\xBF# a board\nx;y;d\n1,5;2;0,8\n\n3,4,1 # pin\n\"5\",\"6\",\"0.3\"";
    const Read whole = Parse(input);
    ASSERT_TRUE(whole.Parsed) << whole.Error;
    for (std::size_t block = 1; block <= 7; ++block) {
        std::string text;
        std::size_t given = 0;
        excellon::LineReader lines(text, [&](std::string& more) {
            if (given >= input.size()) {
                return false;
            }
            more += input.substr(given, block);
            given += block;
            return true;
        });
        HoleList list;
        std::string error;
        ASSERT_TRUE(ParseHoleLines(lines, "h.csv", LengthUnit::Millimetre, list, error)) << error;
        ASSERT_EQ(list.Holes.size(), whole.Holes.size()) << "a block of " << block;
        EXPECT_EQ(list.Holes[2].Line, 6);
        EXPECT_EQ(list.Holes[2].Diameter.Value, 0.3);
    }
    std::string text;
    std::size_t lineCount = 0;
    excellon::LineReader endless(text, [&](std::string& more) {
        for (int i = 0; i < 1000; ++i, ++lineCount) {
            more += "1,2,0.8\n";
        }
        return true;
    });
    HoleList list;
    std::string error;
    EXPECT_FALSE(ParseHoleLines(endless, "endless.csv", LengthUnit::Millimetre, list, error));
    EXPECT_EQ(error, "endless.csv:200001: more than 200000 holes, the most a job can drill");
    EXPECT_LE(lineCount, 201000U);
}

} // namespace
} // namespace tarvolk
