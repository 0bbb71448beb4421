// The drilling body: tool changes, modal coordinates and R repeat codes.
#include "tests/host/HostFixture.h"

namespace hosttest {
namespace {

// A case with {} gets the Extended style with repeat codes on, unlike the load-time values 2 and
// 0. Style 1 needs no tool table cut off before the comparison.
struct Settings {
    int32_t Style = 1;
    int32_t Digits = 5;
    int32_t TrailingZeroes = 1;
    int32_t RepeatedCoords = 0;
    int32_t RepeatCodes = 1;
};

struct PathCase {
    const char* Name;
    Settings With;
    std::vector<Hole> Holes;
    const char* Body; // lines separated by " / "
};

// All holes use tool index 1. Row(103, 0, 10, 0) ends at X 1020.
std::vector<Hole> Row(int32_t count, int32_t x0, int32_t dx, int32_t y)
{
    std::vector<Hole> holes;
    holes.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        holes.push_back({x0 + i * dx, y, 1});
    }
    return holes;
}

// Four equal steps of 254, so one full position and R4X00254 describe all five holes.
const std::vector<Hole> RowOfFive = {
    {1000, 2000, 1}, {1254, 2000, 1}, {1508, 2000, 1}, {1762, 2000, 1}, {2016, 2000, 1}};

Settings Style(int32_t style)
{
    Settings s;
    s.Style = style;
    return s;
}
// repeatedCoords 1 also writes an axis that has not changed, such as Y02000 on each line of the
// row.
Settings NoRepeat(int32_t repeatedCoords = 0)
{
    Settings s;
    s.RepeatCodes = 0;
    s.RepeatedCoords = repeatedCoords;
    return s;
}
// Zeroes are cut from the right of the padded field: 1000 is 01000, then 01, while 00254 keeps all
// its digits.
Settings TrailingOmitted()
{
    Settings s;
    s.TrailingZeroes = 0;
    return s;
}
Settings RepeatedIncluded()
{
    Settings s;
    s.RepeatedCoords = 1;
    return s;
}

// An R line counts the holes after the last one written, at most 99: 103 holes become one
// position, R99, the hole at X01000 in full and R2, which is 1 + 99 + 1 + 2. A run of a single
// step is written as a plain position. After a pending run is written out, the next hole gets both
// axes, changed or not; with none pending, as in "tool change with no run pending", an unchanged
// axis is left out. Standard pads the count to two digits, R04.
const PathCase Examples[] = {
    {"row of five", {}, RowOfFive, "T80 / X01000Y02000 / R4X00254"},
    {"row of five, Standard", Style(0), RowOfFive, "T80 / X01000Y02000 / R04X00254"},
    {"row of five, Extended + Table", Style(2), RowOfFive, "T80 / X01000Y02000 / R4X00254"},
    {"row of five, Table + Extended", Style(3), RowOfFive, "T80 / X01000Y02000 / R4X00254"},
    {"row without repeat codes", NoRepeat(), RowOfFive, "T80 / X01000Y02000 / X01254 / X01508 / X01762 / X02016"},
    {"row without repeat codes, coordinates repeated", NoRepeat(1), RowOfFive,
     "T80 / X01000Y02000 / X01254Y02000 / X01508Y02000 / X01762Y02000 / X02016Y02000"},
    {"row, trailing zeroes omitted", TrailingOmitted(), RowOfFive, "T80 / X01Y02 / R4X00254"},
    {"column going down",
     {},
     {{500, 4000, 1}, {500, 3500, 1}, {500, 3000, 1}, {500, 2500, 1}},
     "T80 / X00500Y04000 / R3Y-00500"},
    {"broken row",
     {},
     {{1000, 2000, 1}, {1254, 2000, 1}, {1508, 2000, 1}, {5000, 3000, 1}},
     "T80 / X01000Y02000 / R2X00254 / X05000Y03000"},
    {"broken row, one held back",
     {},
     {{1000, 2000, 1}, {1254, 2000, 1}, {5000, 3000, 1}},
     "T80 / X01000Y02000 / X01254 / X05000Y03000"},
    {"uneven then even",
     {},
     {{0, 0, 1}, {100, 0, 1}, {300, 0, 1}, {500, 0, 1}, {700, 0, 1}},
     "T80 / X00000Y00000 / X00100 / X00300Y00000 / R2X00200"},
    {"tool change inside a run",
     {},
     {{1000, 2000, 1}, {1254, 2000, 1}, {1508, 2000, 2}, {1762, 2000, 2}},
     "T80 / X01000Y02000 / X01254 / T120 / X01508Y02000 / X01762"},
    {"tool change with no run pending",
     {},
     {{1000, 2000, 1}, {1254, 2000, 2}, {1508, 2000, 2}, {1762, 2000, 2}},
     "T80 / X01000Y02000 / T120 / X01254 / R2X00254"},
    {"another index, same tool number",
     {},
     {{1000, 2000, 1}, {1254, 2000, 3}, {1508, 2000, 3}},
     "T80 / X01000Y02000 / R2X00254"},
    {"103 holes in a row", {}, Row(103, 0, 10, 0), "T80 / X00000Y00000 / R99X00010 / X01000Y00000 / R2X00010"},
    {"the same position three times",
     {},
     {{1000, 2000, 1}, {1000, 2000, 1}, {1000, 2000, 1}, {3000, 3000, 1}},
     "T80 / X01000Y02000 / R2Y00000 / X03000Y03000"},
    {"modal coordinates",
     NoRepeat(),
     {{1000, 2000, 1}, {1000, 3000, 1}, {2000, 3000, 1}, {2000, 3000, 1}, {3000, 4000, 1}},
     "T80 / X01000Y02000 / Y03000 / X02000 / Y03000 / X03000Y04000"},
    {"repeated coordinates keep runs", RepeatedIncluded(), RowOfFive, "T80 / X01000Y02000 / R4X00254"},
    {"repeated coordinates, one held back",
     RepeatedIncluded(),
     {{1000, 2000, 1}, {1254, 2000, 1}, {5000, 3000, 1}},
     "T80 / X01000Y02000 / X01254 / X05000Y03000"},
    {"a tool that comes back",
     {},
     {{0, 0, 1}, {100, 100, 2}, {200, 200, 1}},
     "T80 / X00000Y00000 / T120 / X00100Y00100 / T80 / X00200Y00200"},
    {"no holes", {}, {}, ""},
    {"a single hole", {}, {{1000, 2000, 1}}, "T80 / X01000Y02000"},
    // Our own choice: under a style byte of 4 to 255 counts are written plainly.
    {"row of five, style 4", Style(4), RowOfFive, "T80 / X01000Y02000 / R4X00254"},
    {"row of five, style 255", Style(255), RowOfFive, "T80 / X01000Y02000 / R4X00254"},
    {"row of five, style 256 is Standard", Style(256), RowOfFive, "T80 / X01000Y02000 / R04X00254"},
};

// The body of a program: between the header's "%" line and the end codes.
std::string Body(const std::string& program, int32_t style)
{
    // The low byte of the style decides: 256 counts as 0, Standard, while 4 and 255 give no header
    // or end codes, so the whole program is the body.
    const uint8_t s = static_cast<uint8_t>(style & 0xFF);
    if (s > 3) {
        return program;
    }
    const std::string::size_type start = program.find("%\n");
    const std::string end = s == 0 ? "M30\n" : "T0\nM30\n";
    EXPECT_NE(start, std::string::npos);
    EXPECT_GE(program.size(), start + 2 + end.size());
    EXPECT_EQ(program.substr(program.size() - end.size()), end);
    // Drops everything through "%" and its line feed, and the end codes compared just above.
    return program.substr(start + 2, program.size() - start - 2 - end.size());
}

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.Name; }

class PathExamples : public ProgramTest, public testing::WithParamInterface<PathCase> {};

TEST_P(PathExamples, GiveTheirBody)
{
    const PathCase& c = GetParam();
    SetJobTool(1, 80, 800);
    SetJobTool(2, 120, 1200);
    // Entry 3 repeats tool number 80, for the case where a new index must neither write a T line
    // nor break the run.
    SetJobTool(3, 80, 800);
    StoreParam(TARVOLK_PARAM_FORMAT, c.With.Style);
    StoreParam(TARVOLK_PARAM_DIGITS, c.With.Digits);
    StoreParam(TARVOLK_PARAM_TRAILING_ZEROES, c.With.TrailingZeroes);
    StoreParam(TARVOLK_PARAM_REPEATED_COORDS, c.With.RepeatedCoords);
    StoreParam(TARVOLK_PARAM_REPEAT_CODES, c.With.RepeatCodes);
    std::string program = RunJob(c.Holes);
    // The tool table follows the program here, and has to go before Body looks for the end codes
    // at the very end.
    if (c.With.Style == 2) {
        program = program.substr(0, program.find("M47"));
    }
    // The table comes first here; the part to compare starts at M48.
    if (c.With.Style == 3) {
        program = program.substr(program.find("M48"));
    }
    EXPECT_EQ(Body(program, c.With.Style), SlashLines(c.Body));
}

INSTANTIATE_TEST_SUITE_P(Body, PathExamples, testing::ValuesIn(Examples), ByCaseName());

} // namespace
} // namespace hosttest
