// Where the body must not follow 32-bit wrap-around or the "no value"
// marker: a real coordinate or tool number is never lost, and an R line
// never sends the machine anywhere but to the holes drilled.
#include "tests/library/HostFixture.h"

namespace hosttest {
namespace {

struct MendCase {
    const char* Name;
    int32_t FirstToolNumber;
    std::vector<Hole> Holes;
    const char* Body;
};

const MendCase Mends[] = {
    // A step of 4000000000 does not fit in 32 bits: no run starts.
    {"step too wide for 32 bits",
     80,
     {{-2000000000, 0, 1}, {2000000000, 0, 1}, {1705032704, 0, 1}},
     "T80 / X-2000000000Y00000 / X2000000000 / X1705032704"},
    // The third hole is where a wrapped 2200000000 would be, not on the row.
    {"position past 32 bits",
     80,
     {{2000000000, 0, 1}, {2100000000, 0, 1}, {-2094967296, 0, 1}},
     "T80 / X2000000000Y00000 / X2100000000 / X-2094967296Y00000"},
    {"largest X as the first hole", 80, {{2147483647, 5, 1}}, "T80 / X2147483647Y00005"},
    {"largest Y as the first hole", 80, {{5, 2147483647, 1}}, "T80 / X00005Y2147483647"},
    {"largest X after a flushed run",
     80,
     {{0, 0, 1}, {10, 0, 1}, {20, 0, 1}, {2147483647, 0, 1}},
     "T80 / X00000Y00000 / R2X00010 / X2147483647Y00000"},
    {"no run from no position",
     80,
     {{0, 0, 1}, {10, 0, 1}, {20, 0, 1}, {2147483647, 7, 1}, {2147483647, 17, 1}},
     "T80 / X00000Y00000 / R2X00010 / X2147483647Y00007 / Y00017"},
    {"largest tool number first", 2147483647, {{1, 1, 1}, {2, 1, 2}}, "T2147483647 / X00001Y00001 / T120 / X00002"},
    {"most negative coordinates",
     80,
     {{INT32_MIN, INT32_MIN, 1}, {INT32_MIN, 0, 1}},
     "T80 / X-2147483648Y-2147483648 / Y00000"},
};

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const MendCase& c, std::ostream* os) { *os << c.Name; }

class LongLines : public ProgramTest {};

class PathMends : public ProgramTest, public testing::WithParamInterface<MendCase> {};

TEST_P(PathMends, KeepEveryRealValue)
{
    const MendCase& c = GetParam();
    SetJobTool(1, c.FirstToolNumber, 800);
    SetJobTool(2, 120, 1200);
    StoreParam(TARVOLK_PARAM_FORMAT, 4);
    StoreParam(TARVOLK_PARAM_REPEAT_CODES, 1);
    EXPECT_EQ(RunJob(c.Holes), SlashLines(c.Body));
}

INSTANTIATE_TEST_SUITE_P(Body, PathMends, testing::ValuesIn(Mends), ByCaseName());

// A digit count no dialog offers makes fields longer than a line can hold:
// the line is cut, but it still ends, and the next line stands on its own.
TEST_F(LongLines, AreCutButStillEndInALineFeed)
{
    SetJobTool(1, 80, 800);
    StoreParam(TARVOLK_PARAM_FORMAT, 4);
    StoreParam(TARVOLK_PARAM_DIGITS, 200);
    const std::vector<std::string> lines = Lines(RunJob({{1, 2, 1}, {3, 2, 1}}));
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "T80");
    EXPECT_EQ(lines[1], "X" + std::string(199, '0') + "1Y" + std::string(52, '0'));
    EXPECT_EQ(lines[1].size(), 254U); // and its line feed
    EXPECT_EQ(lines[2], "X" + std::string(199, '0') + "3");

    // The widest digit count there is: the field is as wide as a text can be.
    StoreParam(TARVOLK_PARAM_DIGITS, INT32_MAX);
    const std::vector<std::string> widest = Lines(RunJob({{1, 2, 1}}));
    ASSERT_EQ(widest.size(), 2U);
    EXPECT_EQ(widest[1], "X" + std::string(253, '0'));
}

} // namespace
} // namespace hosttest
