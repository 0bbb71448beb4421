// The bytes the host receives for each output code, line code and parity.
#include <cstdio>

#include "tests/library/HostFixture.h"

namespace hosttest {
namespace {

std::string Hex(const std::string& bytes)
{
    std::string hex;
    for (unsigned char c : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", c);
        hex += pair;
    }
    if (!hex.empty()) {
        hex.pop_back();
    }
    return hex;
}

struct CodingCase {
    int32_t OutputCode;
    int32_t LineCode;
    int32_t Parity;
    const char* ToolLine; // T80 and its line end
    const char* HoleLine; // X01234Y05678 and its line end
};

const CodingCase WorkedExample[] = {
    {0, 0, 0, "54 38 30 0A", "58 30 31 32 33 34 59 30 35 36 37 38 0A"},
    {0, 0, 1, "D4 B8 30 0A", "D8 30 B1 B2 33 B4 59 30 35 36 B7 B8 0A"},
    {0, 1, 0, "54 38 30 0D 0A", "58 30 31 32 33 34 59 30 35 36 37 38 0D 0A"},
    {0, 1, 1, "D4 B8 30 8D 0A", "D8 30 B1 B2 33 B4 59 30 35 36 B7 B8 8D 0A"},
    {1, 0, 0, "23 08 20 80", "37 20 01 02 13 04 38 20 15 16 07 08 80"},
    {1, 1, 1, "23 08 20 80", "37 20 01 02 13 04 38 20 15 16 07 08 80"},
    // Only the low byte counts: 257 is EIA, 256 ASCII; a line code of 2 is LF; a parity of 2 is on.
    {257, 0, 0, "23 08 20 80", "37 20 01 02 13 04 38 20 15 16 07 08 80"},
    {256, 2, 2, "D4 B8 30 0A", "D8 30 B1 B2 33 B4 59 30 35 36 B7 B8 0A"},
    {0, 257, 256, "54 38 30 0D 0A", "58 30 31 32 33 34 59 30 35 36 37 38 0D 0A"},
};

class TapeOutput : public DriverTest {};

TEST_F(TapeOutput, AHoleLineGoesOutInEveryCoding)
{
    SetJobTool(1, 80, 800);
    StoreParam(TARVOLK_PARAM_FORMAT, 4); // the body alone
    for (const CodingCase& c : WorkedExample) {
        SCOPED_TRACE(testing::Message() << "code " << c.OutputCode << " line " << c.LineCode << " parity " << c.Parity);
        StoreParam(TARVOLK_PARAM_OUTPUT_CODE, c.OutputCode);
        StoreParam(TARVOLK_PARAM_LINE_CODE, c.LineCode);
        StoreParam(TARVOLK_PARAM_EVEN_PARITY, c.Parity);
        EXPECT_EQ(Hex(RunJob({{1234, 5678, 1}})), std::string(c.ToolLine) + " " + c.HoleLine);
    }
}

TEST_F(TapeOutput, BlanksAndSignsOfTheFramingInEveryCoding)
{
    StoreParam(TARVOLK_PARAM_FORMAT, 0);
    StoreParam(TARVOLK_PARAM_BLANK_TAPE, 2);
    StoreParam(TARVOLK_PARAM_LINE_CODE, 0);
    // Leader, "%", no holes, "M30".
    EXPECT_EQ(Hex(RunJob({})), "20 20 25 0A 4D 33 30 0A");
    StoreParam(TARVOLK_PARAM_EVEN_PARITY, 1);
    EXPECT_EQ(Hex(RunJob({})), "A0 A0 A5 0A 4D 33 30 0A");
    StoreParam(TARVOLK_PARAM_OUTPUT_CODE, 1);
    EXPECT_EQ(Hex(RunJob({})), "10 10 0B 80 54 13 20 80");
}

TEST_F(TapeOutput, StatisticsSignsWithoutAnEiaCodeGoOutAsBlanks)
{
    StoreParam(TARVOLK_PARAM_FORMAT, 2);
    StoreParam(TARVOLK_PARAM_OUTPUT_CODE, 1);
    const std::string program = RunJob({});
    // "M47     TOOL STATISTICS:" then its end of block; ':' and '=' are blanks on tape.
    EXPECT_NE(Hex(program).find("54 04 07 10 10 10 10 10 23 46 46 43 10 32 23 61 23 79 32 23 79 73 32 10 80"),
              std::string::npos);
    EXPECT_NE(Hex(program).find("54 04 07 10 10 10 10 10 10 10 10 10 10"), std::string::npos);
}

} // namespace
} // namespace hosttest
