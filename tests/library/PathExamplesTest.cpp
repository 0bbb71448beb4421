// The drilling body: tool changes, modal coordinates and R repeat codes.
#include <cmath>
#include <random>

#include "tests/library/HostFixture.h"
#include "tests/support/TapeReference.h"

namespace hosttest {
namespace {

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

std::vector<Hole> Row(int32_t count, int32_t x0, int32_t dx, int32_t y)
{
    std::vector<Hole> holes;
    holes.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        holes.push_back({x0 + i * dx, y, 1});
    }
    return holes;
}

const std::vector<Hole> RowOfFive = {
    {1000, 2000, 1}, {1254, 2000, 1}, {1508, 2000, 1}, {1762, 2000, 1}, {2016, 2000, 1}};

Settings Style(int32_t style)
{
    Settings s;
    s.Style = style;
    return s;
}
Settings NoRepeat(int32_t repeatedCoords = 0)
{
    Settings s;
    s.RepeatCodes = 0;
    s.RepeatedCoords = repeatedCoords;
    return s;
}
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
    const uint8_t s = static_cast<uint8_t>(style & 0xFF);
    if (s > 3) {
        return program;
    }
    const std::string::size_type start = program.find("%\n");
    const std::string end = s == 0 ? "M30\n" : "T0\nM30\n";
    EXPECT_NE(start, std::string::npos);
    EXPECT_GE(program.size(), start + 2 + end.size());
    EXPECT_EQ(program.substr(program.size() - end.size()), end);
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
    SetJobTool(3, 80, 800);
    StoreParam(TARVOLK_PARAM_FORMAT, c.With.Style);
    StoreParam(TARVOLK_PARAM_DIGITS, c.With.Digits);
    StoreParam(TARVOLK_PARAM_TRAILING_ZEROES, c.With.TrailingZeroes);
    StoreParam(TARVOLK_PARAM_REPEATED_COORDS, c.With.RepeatedCoords);
    StoreParam(TARVOLK_PARAM_REPEAT_CODES, c.With.RepeatCodes);
    std::string program = RunJob(c.Holes);
    if (c.With.Style == 2) {
        program = program.substr(0, program.find("M47"));
    }
    if (c.With.Style == 3) {
        program = program.substr(program.find("M48"));
    }
    EXPECT_EQ(Body(program, c.With.Style), SlashLines(c.Body));
}

INSTANTIATE_TEST_SUITE_P(Body, PathExamples, testing::ValuesIn(Examples), ByCaseName());

// The body without repeat codes, made here the plain way: a tool change
// where the tool number changes, then a line per hole with the axes that
// moved (Y where neither did), each value zero-filled to digits after its
// sign.
std::string PlainBody(const std::vector<Hole>& holes, int32_t digits, const int32_t (&toolNumbers)[4])
{
    const auto field = [digits](std::string& line, char letter, int32_t value) {
        const int64_t wide = value;
        const std::string number = std::to_string(wide < 0 ? -wide : wide);
        line += letter;
        if (wide < 0) {
            line += '-';
        }
        if (static_cast<int32_t>(number.size()) < digits) {
            line.append(static_cast<std::size_t>(digits) - number.size(), '0');
        }
        line += number;
    };
    std::string body;
    bool first = true;
    int32_t lastX = 0;
    int32_t lastY = 0;
    int32_t tool = 0;
    for (const Hole& h : holes) {
        if (first || toolNumbers[h.Index] != tool) {
            tool = toolNumbers[h.Index];
            body += 'T';
            body += std::to_string(tool);
            body += '\n';
        }
        const bool both = first || (h.X != lastX && h.Y != lastY);
        if (both || h.X != lastX) {
            field(body, 'X', h.X);
        }
        if (both || h.X == lastX) {
            field(body, 'Y', h.Y);
        }
        body += '\n';
        first = false;
        lastX = h.X;
        lastY = h.Y;
    }
    return body;
}

// Holes of every kind a line may have: coordinates of fewer digits than
// the parameter and of more, signed ones and the extremes, an axis kept or
// both; runs of one job entry and entries changing at every hole, two of
// them with one tool number; far more lines than are sent at once.
std::vector<Hole> MixedHoles(int32_t digits)
{
    std::mt19937 random(static_cast<uint32_t>(digits));
    const int32_t narrow = digits >= 9 ? INT32_MAX : static_cast<int32_t>(std::pow(10, digits)) - 1;
    const int32_t wider = narrow == INT32_MAX ? INT32_MAX : narrow + 1; // the first of one more digit
    const int32_t special[] = {0, narrow, wider, INT32_MAX, -1, -narrow, INT32_MIN};
    std::vector<Hole> holes;
    int32_t index = 1;
    for (int32_t i = 0; i < 3000; ++i) {
        const auto value = [&](int32_t last) {
            switch (random() % 8) {
            case 0:
                return last;
            case 1:
                return special[random() % 7];
            case 2:
                return static_cast<int32_t>(random());
            default:
                return static_cast<int32_t>(random() % (static_cast<uint32_t>(narrow) + 1U));
            }
        };
        if (i % 97 == 0 || (i > 2000 && i < 2100)) {
            index = 1 + static_cast<int32_t>(random() % 3);
        }
        const Hole last = holes.empty() ? Hole{0, 0, 1} : holes.back();
        holes.push_back({value(last.X), value(last.Y), index});
    }
    return holes;
}

TEST_F(ProgramTest, LinesWithoutRepeatCodesMatchThePlainWayInEveryWidthAndCoding)
{
    const int32_t toolNumbers[4] = {0, 80, 120, 80};
    for (int32_t index = 1; index <= 3; ++index) {
        SetJobTool(index, toolNumbers[index], toolNumbers[index] * 10);
    }
    StoreParam(TARVOLK_PARAM_FORMAT, 1);
    StoreParam(TARVOLK_PARAM_REPEAT_CODES, 0);
    const tapereference::Coding codings[] = {{false, true, false}, {false, true, true}, {false, false, true}, {true}};
    for (int32_t digits = 1; digits <= 10; ++digits) {
        SCOPED_TRACE("digits " + std::to_string(digits));
        const std::vector<Hole> holes = MixedHoles(digits);
        StoreParam(TARVOLK_PARAM_DIGITS, digits);
        StoreParam(TARVOLK_PARAM_OUTPUT_CODE, 0);
        StoreParam(TARVOLK_PARAM_LINE_CODE, 0);
        StoreParam(TARVOLK_PARAM_EVEN_PARITY, 0);
        const std::string plain = RunJob(holes);
        ASSERT_EQ(Body(plain, 1), PlainBody(holes, digits, toolNumbers));
        for (const tapereference::Coding& coding : codings) {
            StoreParam(TARVOLK_PARAM_OUTPUT_CODE, coding.Eia ? 1 : 0);
            StoreParam(TARVOLK_PARAM_LINE_CODE, coding.CrLf ? 1 : 0);
            StoreParam(TARVOLK_PARAM_EVEN_PARITY, coding.Parity ? 1 : 0);
            EXPECT_EQ(RunJob(holes), tapereference::Encode(plain, coding));
        }
    }
}

} // namespace
} // namespace hosttest
