// The one reader of drill text: our programs read strictly in their own
// units, in every tape coding; what no machine could follow refused.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ReadBack.h"
#include "tests/support/SameReading.h"
#include "tests/support/TapeReference.h"
#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"

namespace tarvolk::excellon {
namespace {

std::vector<std::string> Holes(const DrillFile& file)
{
    std::vector<std::string> holes;
    for (const DrillHit& h : file.Hits) {
        holes.push_back(std::to_string(readback::Units(h.At.X)) + "," + std::to_string(readback::Units(h.At.Y)) + " T" +
                        std::to_string(h.Tool));
    }
    return holes;
}

TEST(DrillText, OurProgramsFollowModalCoordinatesAndRepeatCodes)
{
    const std::string text = "  M47     TOOL STATISTICS:\nM48\nMETRIC,LZ,000.00\nR,T\nT80C0.80\nT120C1.20\n%\n"
                             "T80\nX01000Y02000\nR2X00254\nX05000Y03000\nY04000\nT120\nX00500Y04000\nR03Y-00500\n"
                             "X01\nT0\nM30\n";
    DrillFile file;
    std::string error;
    ASSERT_TRUE(readback::ReadOurs(text, 5, file, error)) << error;
    EXPECT_EQ(Holes(file), (std::vector<std::string>{"1000,2000 T80", "1254,2000 T80", "1508,2000 T80", "5000,3000 T80",
                                                     "5000,4000 T80", "500,4000 T120", "500,3500 T120", "500,3000 T120",
                                                     "500,2500 T120", "1000,2500 T120"}));
    EXPECT_EQ(file.Tools.at(120).Diameter, Millimetres(1.2));
    EXPECT_EQ(file.Writer, Dialect::Ours);
    EXPECT_TRUE(file.HasHeader);
    EXPECT_TRUE(file.Ended);
}

TEST(DrillText, OurShortFieldsLostTheirTrailingZeroes)
{
    DrillFile file;
    std::string error;
    ASSERT_TRUE(readback::ReadOurs("%\nT1\nX01Y-012\nR2X0025\nM30\n", 5, file, error)) << error;
    EXPECT_EQ(Holes(file), (std::vector<std::string>{"1000,-1200 T1", "1250,-1200 T1", "1500,-1200 T1"}));
}

// Where the header says METRIC,LZ,000.00, it says what a number is, as
// outside readers take it: three integer digits of millimetres.
TEST(DrillText, OurHeaderSaysWhatTheNumbersMean)
{
    const std::string text = "M48\nMETRIC,LZ,000.00\nT1C0.80\n%\nT1\nX063271Y001235\nX01Y00\nM30\n";
    ReadOptions options;
    options.OurDigits = 6;
    DrillFile file;
    std::string error;
    ASSERT_TRUE(ReadDrillText(text, "p.exc", options, file, error)) << error;
    ASSERT_EQ(file.Hits.size(), 2U);
    EXPECT_DOUBLE_EQ(file.Hits[0].At.X.Value, 63.271);
    EXPECT_DOUBLE_EQ(file.Hits[0].At.Y.Value, 1.235);
    EXPECT_DOUBLE_EQ(file.Hits[1].At.X.Value, 10.0);
    ASSERT_EQ(file.Notes.size(), 1U);
    EXPECT_NE(file.Notes[0].find("2 coordinates have more digits than the format's 5 (first at line 6): read with 3 "
                                 "integer digits, as libgerbv does"),
              std::string::npos)
        << file.Notes[0];
    options.ResolutionGiven = true; // --resolution: the program's own units
    options.OurResolution = Resolution{0.001};
    ASSERT_TRUE(ReadDrillText(text, "p.exc", options, file, error)) << error;
    EXPECT_DOUBLE_EQ(file.Hits[0].At.X.Value, 63.271);
}

// Every coordinate and tool number the driver writes reads back, the
// 32-bit extremes too (the driver's fuzz target found -2147483648 and a
// negative tool number refused).
TEST(DrillText, OurCoordinatesReadBackToTheirThirtyTwoBitEnds)
{
    DrillFile file;
    std::string error;
    ASSERT_TRUE(readback::ReadOurs("%\nT0\nX00000Y-2147483648\nT-2147483648\nX2147483647\nM30\n", 5, file, error))
        << error;
    EXPECT_EQ(Holes(file), (std::vector<std::string>{"0,-2147483648 T0", "2147483647,-2147483648 T-2147483648"}));
    EXPECT_FALSE(readback::ReadOurs("%\nT0\nX00000Y-2147483649\nM30\n", 5, file, error));
    EXPECT_FALSE(readback::ReadOurs("%\nT0\nX2147483648Y0\nM30\n", 5, file, error));
}

// A host may give two job entries one tool number: the driver writes both
// definitions, and its program reads back with the first, said.
TEST(DrillText, OurToolDefinedTwiceReadsWithTheFirstAndSaysSo)
{
    DrillFile file;
    std::string error;
    ASSERT_TRUE(
        readback::ReadOurs("M48\nMETRIC,LZ,000.00\nR,T\nT7C0.80\nT7C1.00\n%\nT7\nX1Y1\nT0\nM30\n", 5, file, error))
        << error;
    EXPECT_EQ(file.Tools.at(7).Diameter, Millimetres(0.8));
    ASSERT_FALSE(file.Notes.empty()); // reading in units says so first
    EXPECT_EQ(file.Notes.back(),
              "warning: program: T7 is defined with two diameters, at lines 4 and 5: the first is taken");
}

TEST(DrillText, RejectsWhatNoMachineCouldFollow)
{
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"%\nT1\nX1\nM30\n", "program:3: 'X1': a hole before both coordinates are known"},
        {"%\nR2X10\n", "program:2: 'R2X10': a repeat code before any hole"},
        {"%\nT1\nX10Y10\nQ5\n", "program:4: 'Q5': not a code of drill text"},
        {"%\nT1\nX1Z2\n", "program:3: 'X1Z2': a coordinate is malformed"},
        {"%\nT1\nG90\nX1Y1\n", "program:3: 'G90': not a line of this driver's programs"},
    };
    for (const auto& c : cases) {
        DrillFile file;
        std::string error;
        EXPECT_FALSE(readback::ReadOurs(c.Text, 5, file, error)) << c.Text;
        EXPECT_EQ(error, c.Error);
    }
}

TEST(DrillText, UndoesEveryTapeCodingWhereverTheBytesSayIt)
{
    const std::string text = "   %\nT80\nX01234Y05678\nR2X-00254\nM30\n";
    const tapereference::Coding codings[] = {{false, false, false}, {false, true, true}, {true, false, false}};
    for (const tapereference::Coding& coding : codings) {
        for (const std::optional<TapeCoding>& named :
             {std::optional<TapeCoding>{}, std::optional<TapeCoding>{TapeCoding{}}}) {
            ReadOptions options;
            options.Coding = named;
            options.ResolutionGiven = true;
            options.OurResolution = Resolution{1.0};
            DrillFile file;
            std::string error;
            ASSERT_TRUE(ReadDrillText(tapereference::Encode(text, coding), "p", options, file, error)) << error;
            EXPECT_EQ(Holes(file), (std::vector<std::string>{"1234,5678 T80", "980,5678 T80", "726,5678 T80"}));
            EXPECT_EQ(file.Coding, (TapeCoding{coding.Eia, coding.Parity}));
            const bool other = named.has_value() && (coding.Eia || coding.Parity);
            EXPECT_EQ(!file.Notes.empty() && file.Notes[0].find("another coding") != std::string::npos, other);
        }
    }
}

// The usual lines of a program (a position, a tool selection) are read
// where they stand; every line of these bodies, the usual ones and those
// that must go the general way, reads as the general path alone reads it:
// the same holes to the bit, lines, notes, errors and dialect, whatever the
// line ends, the coding, the digits and who is expected to have written it.
TEST(DrillText, UsualLinesReadAsTheGeneralPathReadsThem)
{
    const std::string header = "M48\nMETRIC,LZ,000.00\nR,T\nT1C0.80\nT2C1.00\n%\n";
    const std::string_view bodies[] = {
        // Usual lines only: signs, zeros, short fields, tool numbers.
        "T1\nX01000Y02000\nX5Y-012\nY00300\nX-00020\nT2\nX00000Y00000\nT1\nX99999Y99999\nM30\n",
        "T1\nX+01Y+002\nX-0Y-0\nX0Y0\nT-5\nX1Y1\nT05\nX2Y2\nT0\nX3Y3\nT999999999\nX4Y4\nM30\n",
        // A hole before any tool; before both axes are known.
        "X1Y1\nT1\nX2Y2\nM30\n",
        "T1\nX1\nY1\nM30\n",
        "T1\nY1\nX1Y1\nM30\n",
        // Wider than the format; the 32-bit ends and past them.
        "T1\nX1Y1\nX123456Y1\nX1234567890Y1\nY123456\nM30\n",
        "T1\nX1Y1\nY1234567890123456789\nM30\n",
        "T1\nX1Y1\nX2147483647Y-2147483648\nX999999999Y-999999999\nM30\n",
        "T1\nX1Y1\nX2147483648\nM30\n",
        "T1\nX1Y1\nY-2147483649\nM30\n",
        // Decimals, comments, blanks, tabs, small letters.
        "T1\nX1Y1\nX1.5Y2\nM30\n",
        "T1\nX1Y1\nX.5Y2\nM30\n",
        "T1\nX1Y1\nX5.\nM30\n",
        "T1\nX1Y1\nX1Y2;note\nM30\n",
        "T1\nX1Y1\nX1 Y2\nM30\n",
        "T1\nX1Y1\n X1Y2\nM30\n",
        "T1\nX1Y1\nX1Y2 \nM30\n",
        "T1\nX1Y1\nX1\tY2\nM30\n",
        "T1\nx1y2\nt2\nX3Y3\nM30\n",
        // The other order, repeated axes, empty ones.
        "T1\nX1Y1\nY2X3\nX1X2\nM30\n",
        "T1\nX1Y1\nY1Y2\nM30\n",
        "T1\nX1Y1\nX\nM30\n",
        "T1\nX1Y1\nXY1\nM30\n",
        "T1\nX1Y1\nX1Y\nM30\n",
        "T1\nX1Y1\nT\nM30\n",
        // G codes with coordinates, a route, repeats, tool codes of other kinds.
        "T1\nX1Y1\nG05X1Y1\nM30\n",
        "T1\nX1Y1\nG81X2Y2\nM30\n",
        "T1\nX1Y1\nX1Y1G85X2Y2\nM30\n",
        "T1\nX1Y1\nG00X5Y5\nM15\nX6Y6\nM16\nX7Y7\nM30\n",
        "T1\nX1Y1\nR3X00100\nX5Y5\nR2Y-1\nX6Y6\nM30\n",
        "T1\nX1Y1\nT1C0.5\nX2Y2\nT2F200\nX3Y3\nT1234567890\nX4Y4\nM30\n",
        // Lines after the end; no last line end; empty lines; lone CRs.
        "T1\nX1Y1\nM30\nX2Y2\nT2\nM47 T1 1\n",
        "T1\nX1Y1\nX2Y2",
        "T1\nX1Y1\n\n\nX2Y2\nM30\n",
        "T1\nX1Y1\r\rX2Y2\r\nX3Y3\r\r\nX4Y4\rM30\n",
        // Other dialects' codes among usual lines.
        "T1\nX1Y1\nG90\nX2Y2\nM30\n",
        "T1\nX1Y1\nM25\nX2Y2\nM01\nM02X100\nM08\nM30\n",
    };
    for (const std::string_view body : bodies) {
        for (const bool withHeader : {true, false}) {
            for (const Expect writer : {Expect::Ours, Expect::Any}) {
                for (const bool resolutionGiven : {false, true}) {
                    ReadOptions options;
                    options.Writer = writer;
                    options.OurDigits = resolutionGiven ? 5 : 6;
                    options.ResolutionGiven = resolutionGiven;
                    options.OurResolution = Resolution{resolutionGiven ? 1.0 : 0.01};
                    std::string text = (withHeader ? header : "%\n") + std::string(body);
                    EXPECT_EQ(samereading::ReadingDifference(text, options), "") << text;
                    std::string crlf;
                    for (const char c : text) {
                        crlf += c == '\n' ? "\r\n" : std::string(1, c);
                    }
                    EXPECT_EQ(samereading::ReadingDifference(crlf, options), "") << "CR LF: " << text;
                }
            }
        }
    }
}

// Coded tapes are decoded before any line is read: the usual lines of a
// program in EIA and in even parity with CR LF read as the general path reads
// them, as do the holes of a program at the driver's limit and one past it.
TEST(DrillText, UsualLinesReadAsTheGeneralPathReadsThemInEveryCodingAndAtTheLimit)
{
    const std::string text = "M48\nMETRIC,LZ,000.00\nR,T\nT1C0.80\n%\nT1\nX01000Y02000\nY-3\nT1\nX5\nM30\n";
    for (const tapereference::Coding& coding : {tapereference::Coding{true, false, false}, {false, true, true}}) {
        ReadOptions options;
        options.Writer = Expect::Ours;
        EXPECT_EQ(samereading::ReadingDifference(tapereference::Encode(text, coding), options), "") << coding.Eia;
    }
    for (const int64_t holes : {HoleLimit, HoleLimit + 1}) {
        std::string program = "%\nT1\n";
        for (int64_t i = 0; i < holes; ++i) {
            program += 'X';
            program += std::to_string(i % 1000);
            program += 'Y';
            program += std::to_string(i / 1000);
            program += '\n';
        }
        ReadOptions options;
        options.Writer = Expect::Ours;
        EXPECT_EQ(samereading::ReadingDifference(program + "M30\n", options), "") << holes << " holes";
    }
}

TEST(DrillText, FindsBytesThatAreNotOfTheCoding)
{
    std::string decoded;
    std::string error;
    EXPECT_FALSE(DecodeTape("\xD8\x31", {false, true}, decoded, error)); // X, then 1 without its parity bit
    EXPECT_EQ(error, "byte 1 (49) has odd parity");
    EXPECT_FALSE(DecodeTape("\x37\xFF", {true, false}, decoded, error));
    EXPECT_EQ(error, "byte 1 (255) is no EIA code");
}

} // namespace
} // namespace tarvolk::excellon
