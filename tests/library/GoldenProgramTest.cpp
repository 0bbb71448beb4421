// Whole programs held byte for byte against files written by an earlier
// build: every format style in every output coding, and the field settings
// that take the other ways through the path writer. A change to how any
// byte is composed shows here, with the first byte that differs.
//
// The files are tests/library/golden/<style>.<coding>[.<fields>].exc. To write
// them anew from the library under test (only when a change to the program
// is meant), run the host tests with TARVOLK_REGENERATE_GOLDEN=1:
//   TARVOLK_REGENERATE_GOLDEN=1 ctest --preset linux-i386 -R GoldenProgram
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/library/HostFixture.h"

namespace hosttest {
namespace {

struct StyleCase {
    const char* Name;
    int32_t Format;
};

const StyleCase Styles[] = {
    {"standard", TARVOLK_STYLE_STANDARD},
    {"extended", TARVOLK_STYLE_EXTENDED},
    {"extended-table", TARVOLK_STYLE_EXTENDED_TABLE},
    {"table-extended", TARVOLK_STYLE_TABLE_EXTENDED},
    {"body-only", 4}, // a format value past the choices: the body alone
};

struct CodingCase {
    const char* Name;
    int32_t OutputCode, LineCode, Parity;
};

// Line code and parity apply to ASCII alone.
const CodingCase Codings[] = {
    {"ascii-lf", 0, 0, 0}, {"ascii-lf-parity", 0, 0, 1}, {"ascii-crlf", 0, 1, 0}, {"ascii-crlf-parity", 0, 1, 1},
    {"eia", 1, 0, 0},
};

struct FieldsCase {
    const char* Name; // empty for the settings a library is loaded with
    int32_t Digits, TrailingZeroes, RepeatedCoords, RepeatCodes;
};

// The load-time fields take the table writer's plain lines; repeat codes
// its runs; omitted trailing zeros and repeated coordinates the general way.
const FieldsCase Fields[] = {
    {"", 5, 1, 0, 0},
    {"r-codes", 5, 1, 0, 1},
    {"tz-omitted", 5, 0, 0, 0},
    {"digits-3.repeated-coords", 3, 1, 1, 0},
};

// Two tools; a row for a run, a shared X, a negative, a coordinate one and
// two digits wider than five, and the origin.
const std::vector<Hole> GoldenHoles = {
    {1000, 2000, 1}, {1254, 2000, 1},   {1508, 2000, 1},   {1762, 2000, 1}, {-500, 4000, 2},
    {-500, 3500, 2}, {123456, 3500, 2}, {1234567, -70, 2}, {0, 0, 2},
};

struct GoldenCase {
    std::string File;
    StyleCase Style;
    CodingCase Coding;
    FieldsCase With;
};

// Every style in every coding with the load-time fields; the other fields
// in the two styles whose R codes differ (two digits in the Standard style).
std::vector<GoldenCase> GoldenCases()
{
    std::vector<GoldenCase> cases;
    for (const FieldsCase& fields : Fields) {
        for (const StyleCase& style : Styles) {
            const bool loadTime = fields.Name[0] == '\0';
            if (!loadTime && style.Format != TARVOLK_STYLE_STANDARD && style.Format != TARVOLK_STYLE_EXTENDED) {
                continue;
            }
            for (const CodingCase& coding : Codings) {
                std::string file = std::string(style.Name) + "." + coding.Name;
                if (!loadTime) {
                    file += std::string(".") + fields.Name;
                }
                cases.push_back({file + ".exc", style, coding, fields});
            }
        }
    }
    return cases;
}

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.File; }

std::string GoldenPath(const std::string& file) { return std::string(TARVOLK_GOLDEN_DIR) + "/" + file; }

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    bytes.clear();
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        bytes.append(buffer, got);
    }
    std::fclose(in);
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

std::string HexAround(const std::string& bytes, std::size_t at)
{
    const std::size_t from = at < 8 ? 0 : at - 8;
    std::string hex;
    for (std::size_t i = from; i < bytes.size() && i < at + 8; ++i) {
        char pair[8];
        std::snprintf(pair, sizeof pair, i == at ? "[%02X] " : "%02X ", static_cast<unsigned char>(bytes[i]));
        hex += pair;
    }
    return hex.empty() ? "(end)" : hex;
}

// Where written first differs from golden: the byte, its line (counted by
// the coding's last line-end byte) and the bytes around it on both sides.
std::string FirstDifference(const std::string& golden, const std::string& written, uint8_t lineEnd)
{
    std::size_t at = 0;
    while (at < golden.size() && at < written.size() && golden[at] == written[at]) {
        ++at;
    }
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        line += static_cast<uint8_t>(golden[i]) == lineEnd ? 1 : 0;
    }
    return "first difference at byte " + std::to_string(at) + " (line " + std::to_string(line) + ") of " +
           std::to_string(golden.size()) + " golden, " + std::to_string(written.size()) +
           " written bytes\n  golden:  " + HexAround(golden, at) + "\n  written: " + HexAround(written, at);
}

bool Regenerating()
{
    const char* flag = std::getenv("TARVOLK_REGENERATE_GOLDEN");
    return flag != nullptr && std::strcmp(flag, "1") == 0;
}

class GoldenProgram : public DriverTest, public testing::WithParamInterface<GoldenCase> {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        SetJobTool(1, 80, 800);
        SetJobTool(2, 120, 1200);
    }
};

TEST_P(GoldenProgram, IsTheFileByteForByte)
{
    const GoldenCase& c = GetParam();
    StoreParam(TARVOLK_PARAM_FORMAT, c.Style.Format);
    StoreParam(TARVOLK_PARAM_OUTPUT_CODE, c.Coding.OutputCode);
    StoreParam(TARVOLK_PARAM_LINE_CODE, c.Coding.LineCode);
    StoreParam(TARVOLK_PARAM_EVEN_PARITY, c.Coding.Parity);
    StoreParam(TARVOLK_PARAM_DIGITS, c.With.Digits);
    StoreParam(TARVOLK_PARAM_TRAILING_ZEROES, c.With.TrailingZeroes);
    StoreParam(TARVOLK_PARAM_REPEATED_COORDS, c.With.RepeatedCoords);
    StoreParam(TARVOLK_PARAM_REPEAT_CODES, c.With.RepeatCodes);
    StoreParam(TARVOLK_PARAM_BLANK_TAPE, 3);
    const std::string written = RunJob(GoldenHoles);
    const std::string path = GoldenPath(c.File);
    if (Regenerating()) {
        ASSERT_TRUE(WriteFile(path, written)) << "cannot write " << path;
        return;
    }
    std::string golden;
    ASSERT_TRUE(ReadFile(path, golden)) << "cannot read " << path
                                        << " (TARVOLK_REGENERATE_GOLDEN=1 writes it from this library)";
    const uint8_t lineEnd = c.Coding.OutputCode == 1 ? 0x80 : 0x0A; // a line feed has even parity as it is
    EXPECT_TRUE(written == golden) << path << ": " << FirstDifference(golden, written, lineEnd);
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenProgram, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             return TestName(info.param.File.c_str());
                         });

} // namespace
} // namespace hosttest
