// The whole program around the body: leader, headers, end codes and the
// M47 tool statistics, in every format style and coding.
#include "tests/library/HostFixture.h"
#include "tests/support/TapeReference.h"

namespace hosttest {
namespace {

// The first three holes form a row along X with a step of 254 and the last two share X 500, so
// both kinds of omitted coordinate occur. The third field is an index into the job's tool table,
// not the number written after T.
const std::vector<Hole> WorkedHoles = {
    {1000, 2000, 1}, {1254, 2000, 1}, {1508, 2000, 1}, {500, 4000, 2}, {500, 3500, 2},
};

// A coordinate is written only when it changes: Y stays 2000 after the first hole, leaving X01254
// and X01508, and X stays 500 at the end, leaving Y03500. The even row appears hole by hole,
// without an R line.
const char* const WorkedBody = R"(T80
X01000Y02000
X01254
X01508
T120
X00500Y04000
Y03500
)";

const char* const ExtendedHeader = R"(M48
METRIC,LZ,000.00
R,T
T80C0.80
T120C1.20
%
)";

// The counts must agree with WorkedHoles: three holes for T80 and two for T120 make the total of
// 5. Diameters are stored in micrometres, so 800 is shown as 0.80 mm.
const char* const Statistics = R"(M47     TOOL STATISTICS:
M47     =======================
M47     Tool   Count   Diameter
M47     -----------------------
M47     T80        3    0.80 mm
M47     T120       2    1.20 mm
M47     -----------------------
M47     Total      5
)";

// Returns the plain text without any leader, because its place depends on the style and callers
// add it themselves. Styles 1 to 3 close with T0 before M30, while style 0 has M30 alone.
std::string WorkedProgram(int32_t style)
{
    switch (style) {
    case 0:
        return std::string("%\n") + WorkedBody + "M30\n";
    case 1:
        return std::string(ExtendedHeader) + WorkedBody + "T0\nM30\n";
    case 2:
        return std::string(ExtendedHeader) + WorkedBody + "T0\nM30\n" + Statistics;
    case 3:
        return std::string(Statistics) + ExtendedHeader + WorkedBody + "T0\nM30\n";
    // Style 4, like a value outside 0 to 3, gives the body with neither header nor end code.
    default:
        return WorkedBody;
    }
}

class ProgramFraming : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Index 1 carries tool number 80 and index 2 number 120. The expected texts rely on these
        // entries unless a test overwrites them.
        SetJobTool(1, 80, 800);
        SetJobTool(2, 120, 1200);
    }
};

TEST_F(ProgramFraming, TheWorkedExampleInEveryStyle)
{
    // The runs follow one another with only the format changed. Styles 2 and 3 both expect counts
    // of 3 and 2, so holes counted in one job must not carry over into the next.
    for (int32_t style : {0, 1, 2, 3, 4}) {
        StoreParam(TARVOLK_PARAM_FORMAT, style);
        EXPECT_EQ(RunJob(WorkedHoles), WorkedProgram(style)) << "style " << style;
    }
}

TEST_F(ProgramFraming, TheWorkedExampleInEveryCoding)
{
    // ASCII is paired with both line ends and both parities. EIA needs one row, since line code
    // and parity do not alter its bytes.
    const tapereference::Coding codings[] = {
        {false, false, false}, {false, true, false}, {false, false, true}, {false, true, true}, {true, false, false},
    };
    // Style 4 is left out because it writes no leader, and the expected text below puts one in.
    for (int32_t style : {0, 1, 2, 3}) {
        for (const tapereference::Coding& coding : codings) {
            SCOPED_TRACE(testing::Message() << "style " << style << " eia " << coding.Eia << " crlf " << coding.CrLf
                                            << " parity " << coding.Parity);
            StoreParam(TARVOLK_PARAM_FORMAT, style);
            StoreParam(TARVOLK_PARAM_OUTPUT_CODE, coding.Eia ? 1 : 0);
            StoreParam(TARVOLK_PARAM_LINE_CODE, coding.CrLf ? 1 : 0);
            StoreParam(TARVOLK_PARAM_EVEN_PARITY, coding.Parity ? 1 : 0);
            StoreParam(TARVOLK_PARAM_BLANK_TAPE, 3);
            // Style 3 has its leader between the statistics and the header, so the text is built
            // from the statistics, three blanks and the style 1 program, which has the same
            // header, body and end codes. The blanks go through Encode too, as they are coded like
            // other characters.
            const std::string expected = tapereference::Encode(
                style == 3 ? std::string(Statistics) + "   " + WorkedProgram(1) : "   " + WorkedProgram(style), coding);
            EXPECT_EQ(RunJob(WorkedHoles), expected);
        }
    }
}

TEST_F(ProgramFraming, TheLeaderStandsDirectlyBeforeTheHeader)
{
    StoreParam(TARVOLK_PARAM_FORMAT, 0);
    StoreParam(TARVOLK_PARAM_BLANK_TAPE, 3);
    EXPECT_EQ(RunJob({}), "   %\nM30\n");
    // Zero and negative lengths give no leader at all, down to the smallest 32-bit value.
    for (int32_t leader : {0, -1, INT32_MIN}) {
        StoreParam(TARVOLK_PARAM_BLANK_TAPE, leader);
        EXPECT_EQ(RunJob({}), "%\nM30\n");
    }
    StoreParam(TARVOLK_PARAM_FORMAT, 1);
    StoreParam(TARVOLK_PARAM_BLANK_TAPE, 1000);
    EXPECT_EQ(RunJob({}), std::string(1000, ' ') + "M48\nMETRIC,LZ,000.00\nR,T\n%\nT0\nM30\n");
}

TEST_F(ProgramFraming, AJobWithoutHoles)
{
    const std::string emptyStatistics = "M47     TOOL STATISTICS:\nM47     =======================\n"
                                        "M47     Tool   Count   Diameter\nM47     -----------------------\n"
                                        "M47     -----------------------\nM47     Total      0\n";
    // SetUp has filled tools 1 and 2, yet the percent sign follows R,T directly: a tool is defined
    // only if the job drills with it.
    const std::string emptyProgram = "M48\nMETRIC,LZ,000.00\nR,T\n%\nT0\nM30\n";
    StoreParam(TARVOLK_PARAM_FORMAT, 1);
    EXPECT_EQ(RunJob({}), emptyProgram);
    StoreParam(TARVOLK_PARAM_FORMAT, 2);
    EXPECT_EQ(RunJob({}), emptyProgram + emptyStatistics);
    StoreParam(TARVOLK_PARAM_FORMAT, 3);
    EXPECT_EQ(RunJob({}), emptyStatistics + emptyProgram);
}

TEST_F(ProgramFraming, ToolIndexZeroIsDrilledButNeitherDefinedNorCounted)
{
    SetJobTool(0, 50, 500);
    StoreParam(TARVOLK_PARAM_FORMAT, 2);
    // Both holes appear in the body, but only the one at index 1 reaches the header and the total,
    // which is therefore 1 and not 2.
    const std::string program = RunJob({{1, 1, 0}, {2, 2, 1}});
    EXPECT_EQ(program, "M48\nMETRIC,LZ,000.00\nR,T\nT80C0.80\n%\nT50\nX00001Y00001\nT80\nX00002Y00002\nT0\nM30\n"
                       "M47     TOOL STATISTICS:\nM47     =======================\n"
                       "M47     Tool   Count   Diameter\nM47     -----------------------\n"
                       "M47     T80        1    0.80 mm\n"
                       "M47     -----------------------\nM47     Total      1\n");
}

TEST_F(ProgramFraming, ToolsAboveToolCountAreCountedButNotDefined)
{
    // Both indexes lie above the ToolCount of 137. The statistics column cuts 12345 to its first
    // four digits, and diameters are not rounded up: 3175 gives 3.17 and 2675 gives 2.67.
    SetJobTool(138, 12345, 3175);
    SetJobTool(200, 7, 2675);
    StoreParam(TARVOLK_PARAM_FORMAT, 3);
    const std::string program = RunJob({{0, 0, 138}, {0, 0, 200}, {5, 5, 1}});
    EXPECT_NE(program.find("M47     T1234      1    3.17 mm\n"), std::string::npos) << program;
    EXPECT_NE(program.find("M47     T7         1    2.67 mm\n"), std::string::npos) << program;
    EXPECT_NE(program.find("R,T\nT80C0.80\n%\n"), std::string::npos) << program;
    EXPECT_NE(program.find("M47     Total      3\n"), std::string::npos) << program;

    // Within ToolCount, a long tool number is written in full.
    SetJobTool(5, 12345, 3175);
    // This job drills index 5 alone, so T80 is absent from the header.
    EXPECT_NE(RunJob({{0, 0, 5}}).find("R,T\nT12345C3.17\n%\n"), std::string::npos);
}

TEST_F(ProgramFraming, ToolCountIsReadAtCloseAndHeldWithinTheJobTables)
{
    // Points at the ToolCount field inside the driver's own descriptor, so a write here changes
    // what the driver reads. Offset 47 is not a multiple of four, hence the bytewise helper.
    uint8_t* toolCount = const_cast<uint8_t*>(DescriptorBytes()) + 47;
    StoreParam(TARVOLK_PARAM_FORMAT, 1);
    SetJobTool(200, 9, 900);
    const std::vector<Hole> holes = {{0, 0, 1}, {0, 0, 200}};
    // With 137, index 200 is drilled but not defined; from 200 upwards it is. Larger counts must
    // give the same result as 200, and zero or less defines nothing.
    struct {
        int32_t ToolCount;
        const char* Definitions;
    } const cases[] = {
        {137, "T80C0.80\n"},
        {200, "T80C0.80\nT9C0.90\n"},
        {1000000, "T80C0.80\nT9C0.90\n"},
        {INT32_MAX, "T80C0.80\nT9C0.90\n"},
        {0, ""},
        {-5, ""},
        {INT32_MIN, ""},
    };
    for (const auto& c : cases) {
        WriteInt32(toolCount, c.ToolCount);
        // The body is the same for every count. The second hole repeats the first position under a
        // new tool, and with neither coordinate changed, Y alone is written.
        EXPECT_EQ(RunJob(holes), std::string("M48\nMETRIC,LZ,000.00\nR,T\n") + c.Definitions +
                                     "%\nT80\nX00000Y00000\nT9\nY00000\nT0\nM30\n")
            << "ToolCount " << c.ToolCount;
    }
}

TEST_F(ProgramFraming, TheStyleIsTheLowByteOfTheFormatValue)
{
    // For example, 258 is 256 + 2 and so means style 2. Both 255 and -1 have a low byte of 255,
    // which is no framed style; the 4 beside them stands for the body alone.
    const struct {
        int32_t Value;
        int32_t Style;
    } cases[] = {{256, 0}, {258, 2}, {259, 3}, {4, 4}, {255, 4}, {-1, 4}};
    StoreParam(TARVOLK_PARAM_BLANK_TAPE, 2);
    for (const auto& c : cases) {
        StoreParam(TARVOLK_PARAM_FORMAT, c.Value);
        const std::string leader = c.Style <= 3 ? "  " : "";
        std::string expected = WorkedProgram(c.Style);
        if (c.Style == 3) {
            // The leader belongs after the statistics, so it is inserted at their length instead
            // of at the front.
            expected.insert(std::string(Statistics).size(), leader);
        } else {
            expected = leader + expected;
        }
        EXPECT_EQ(RunJob(WorkedHoles), expected) << "format value " << c.Value;
    }
}

} // namespace
} // namespace hosttest
