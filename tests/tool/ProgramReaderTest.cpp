/*
 * Checks the way from a punched tape to a list of holes: DecodeTape turns coded bytes into program
 * text, and ParseProgram follows that text to absolute positions, each with its tool number. Holes
 * writes the result as strings such as "1000,2000 T80", so that a whole program is compared at
 * once.
 */
#include <gtest/gtest.h>

#include "tests/support/TapeReference.h"
#include "tools/tarvolk/excellon/ProgramReader.h"

namespace tarvolk {
namespace {

std::vector<std::string> Holes(const ReadProgram& program)
{
    std::vector<std::string> holes;
    for (const ReadHole& h : program.Holes) {
        holes.push_back(std::to_string(h.X) + "," + std::to_string(h.Y) + " T" + std::to_string(h.ToolNumber));
    }
    return holes;
}

TEST(ProgramReader, FollowsModalCoordinatesAndRepeatCodes)
{
    // R2X00254 repeats the last hole twice, each 254 further in X: 1254, then 1508. Y04000 alone
    // keeps X at 5000, and R03Y-00500 steps from 4000 down to 2500. The final X01 keeps that Y.
    // The line before M48 does not stop the header from being found.
    const std::string text = "  M47     TOOL STATISTICS:\nM48\nMETRIC,LZ,000.00\nR,T\nT80C0.80\nT120C1.20\n%\n"
                             "T80\nX01000Y02000\nR2X00254\nX05000Y03000\nY04000\nT120\nX00500Y04000\nR03Y-00500\n"
                             "X01\nT0\nM30\n";
    ReadProgram program;
    std::string error;
    ASSERT_TRUE(ParseProgram(text, 5, program, error)) << error;
    EXPECT_EQ(Holes(program),
              (std::vector<std::string>{"1000,2000 T80", "1254,2000 T80", "1508,2000 T80", "5000,3000 T80",
                                        "5000,4000 T80", "500,4000 T120", "500,3500 T120", "500,3000 T120",
                                        "500,2500 T120", "1000,2500 T120"}));
    EXPECT_DOUBLE_EQ(program.Diameters.at(120), 1.2);
    EXPECT_TRUE(program.HasHeader);
    EXPECT_TRUE(program.Ended);
}

TEST(ProgramReader, ShortFieldsLostTheirTrailingZeroes)
{
    ReadProgram program;
    std::string error;
    // With a width of 5 the missing digits are filled with zeroes on the right, the sign not
    // counted: X01 is 01000, Y-012 is -01200, and the step X0025 is 00250.
    ASSERT_TRUE(ParseProgram("%\nT1\nX01Y-012\nR2X0025\nM30\n", 5, program, error)) << error;
    EXPECT_EQ(Holes(program), (std::vector<std::string>{"1000,-1200 T1", "1250,-1200 T1", "1500,-1200 T1"}));
}

TEST(ProgramReader, RejectsWhatNoMachineCouldFollow)
{
    // In turn: a first hole with no Y to carry over, a repeat with nothing before it to repeat, a
    // line starting with an unknown letter, and an unknown letter after a coordinate.
    for (const char* text : {"%\nT1\nX1\nM30\n", "%\nR2X10\n", "%\nT1\nX10Y10\nQ5\n", "%\nT1\nX1Z2\n"}) {
        ReadProgram program;
        std::string error;
        EXPECT_FALSE(ParseProgram(text, 5, program, error)) << text;
        EXPECT_NE(error.find("program line"), std::string::npos);
    }
}

TEST(ProgramReader, UndoesEveryTapeCoding)
{
    const std::string text = "   %\nT80\nX01234Y05678\nR2X-00254\nM30\n";
    // Each row pairs the encoder's flags with those the decoder needs to get the same text back.
    // The decoder's first flag selects EIA, its second asks for even parity.
    const struct {
        tapereference::Coding Coding;
        TapeCoding Reading;
    } cases[] = {
        {{false, false, false}, {false, false}},
        {{false, true, true}, {false, true}},
        {{true, false, false}, {true, false}},
    };
    for (const auto& c : cases) {
        std::string decoded;
        std::string error;
        ASSERT_TRUE(DecodeTape(tapereference::Encode(text, c.Coding), c.Reading, decoded, error)) << error;
        ReadProgram program;
        ASSERT_TRUE(ParseProgram(decoded, 5, program, error)) << error;
        // The negative step is followed too: 1234, 980, 726.
        EXPECT_EQ(Holes(program), (std::vector<std::string>{"1234,5678 T80", "980,5678 T80", "726,5678 T80"}));
    }
}

TEST(ProgramReader, FindsBytesThatAreNotOfTheCoding)
{
    std::string decoded;
    std::string error;
    EXPECT_FALSE(DecodeTape("\xD8\x31", {false, true}, decoded, error)); // X, then 1 without its parity bit
    // Bytes are counted from 0, so byte 1 is the second one.
    EXPECT_EQ(error, "byte 1 (49) has odd parity");
    EXPECT_FALSE(DecodeTape("\x37\xFF", {true, false}, decoded, error));
    EXPECT_EQ(error, "byte 1 (255) is no EIA code");
}

} // namespace
} // namespace tarvolk
