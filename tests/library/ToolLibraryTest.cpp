// The tool library built at load, and the job's tool table the host fills.
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "tests/library/HostFixture.h"

namespace hosttest {
namespace {

// The record is packed: the name area takes bytes 0 to 31, two diameters start at 32 and 36, one
// byte sits at 40, and the tool number fills 41 to 44.
constexpr int32_t ToolRecSize = 45;

// Entries count from 1, so entry 97 starts 45 * 96 = 4320 bytes into the table. The table's
// address is read from the descriptor as 32 bits, which holds only where pointers have that size.
const uint8_t* LibraryEntry(int32_t k)
{
    const auto address = static_cast<uintptr_t>(ReadInt32(DescriptorBytes() + 51));
    return reinterpret_cast<const uint8_t*>(address) + ToolRecSize * (k - 1);
}

// The separator the library was loaded under, as the test's environment
// promises it ("." unless a test run says otherwise).
char ExpectedSeparator()
{
    // A variable that is set but empty counts as unset, and only its first character is used.
    const char* expected = std::getenv("TARVOLK_EXPECTED_DECIMAL_SEPARATOR");
    return expected != nullptr && expected[0] != '\0' ? expected[0] : '.';
}

std::string WithSeparator(std::string name)
{
    for (char& c : name) {
        if (c == '.') {
            c = ExpectedSeparator();
        }
    }
    return name;
}

struct LibraryExpectation {
    int32_t Entry;
    const char* Name;
    int32_t Diameter;
    int32_t ToolNumber;
};

// The rows surround the change of step: 4950 to 5000 is still 50, while 5000 to 5100 is 100. Tool
// numbers are the diameter divided by ten.
const LibraryExpectation Entries[] = {
    {1, "T20 (0.20 mm)", 200, 20},      {2, "T25 (0.25 mm)", 250, 25},     {96, "T495 (4.95 mm)", 4950, 495},
    {97, "T500 (5.00 mm)", 5000, 500},  {98, "T510 (5.10 mm)", 5100, 510}, {99, "T520 (5.20 mm)", 5200, 520},
    {137, "T900 (9.00 mm)", 9000, 900},
};

class ToolLibrary : public DriverTest {};

TEST_F(ToolLibrary, EntriesAreByteForByteTheDrillSizes)
{
    EXPECT_EQ(ReadInt32(DescriptorBytes() + 47), 137);
    for (const LibraryExpectation& e : Entries) {
        SCOPED_TRACE(e.Name);
        const uint8_t* entry = LibraryEntry(e.Entry);
        const std::string name = WithSeparator(e.Name);
        EXPECT_EQ(ReadText(entry), name);
        // The rest of the name area must be zero, not left over: the 14 characters of "T500 (5.00
        // mm)" leave bytes 15 to 30 to check.
        for (int32_t i = 1 + static_cast<int32_t>(name.size()); i < 31; ++i) {
            EXPECT_EQ(entry[i], 0) << "name byte " << i;
        }
        EXPECT_EQ(entry[31], 0);
        EXPECT_EQ(ReadInt32(entry + 32), e.Diameter);
        EXPECT_EQ(ReadInt32(entry + 36), e.Diameter);
        EXPECT_EQ(entry[40], 4);
        EXPECT_EQ(ReadInt32(entry + 41), e.ToolNumber);
    }
}

TEST_F(ToolLibrary, DiametersStepByFiftyThenByAHundredMicrometres)
{
    int32_t previous = 0;
    for (int32_t k = 1; k <= 137; ++k) {
        const int32_t diameter = ReadInt32(LibraryEntry(k) + 32);
        // Entry 1 has no predecessor to compare with. The step depends on the previous diameter,
        // so 5000 is the first that is followed by a step of 100.
        if (k > 1) {
            EXPECT_EQ(diameter - previous, previous >= 5000 ? 100 : 50) << "entry " << k;
        }
        EXPECT_EQ(ReadInt32(LibraryEntry(k) + 41), diameter / 10);
        previous = diameter;
    }
}

TEST_F(ToolLibrary, EntriesPastTheLibraryAreZero)
{
    for (int32_t k = 138; k <= 200; ++k) {
        const uint8_t* entry = LibraryEntry(k);
        for (int32_t i = 0; i < ToolRecSize; ++i) {
            // An assertion stops at the first wrong byte instead of reporting up to 63 * 45 of
            // them.
            ASSERT_EQ(entry[i], 0) << "entry " << k << " byte " << i;
        }
    }
}

class JobTools : public ProgramTest {};

TEST_F(JobTools, AnEmptyJobToolIsWrittenAsToolZeroWithDiameterZero)
{
    StoreParam(TARVOLK_PARAM_FORMAT, 1);
    // Index 5 was never filled, but it is drilled and within ToolCount, so it is still defined.
    // The T0 after the percent sign selects this tool; the last one is the end code.
    EXPECT_EQ(RunJob({{100, 200, 5}}),
              SlashLines("M48 / METRIC,LZ,000.00 / R,T / T0C0.00 / % / T0 / X00100Y00200 / T0 / M30"));
}

TEST_F(JobTools, EntriesAboveTheLibrarySizeLeaveToolCountAlone)
{
    SetJobTool(150, 1500, 15000);
    RunJob({{0, 0, 150}});
    EXPECT_EQ(ReadInt32(DescriptorBytes() + 47), 137);
    EXPECT_EQ(ReadInt32(JobToolBytes(150) + 41), 1500); // the driver never writes the job's table
}

// Run by ctest once more with a "," locale in the environment.
TEST(ToolLibraryLocale, NamesUseTheSeparatorOfTheLocaleTheLibraryWasLoadedUnder)
{
    // This test has no fixture class, so it checks that the driver is loaded before reading its
    // tables.
    ASSERT_NE(Driver().Handle, nullptr);
    // The library read the locale without making it the process's own.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(ReadText(LibraryEntry(97)), WithSeparator("T500 (5.00 mm)"));
    EXPECT_EQ(ReadText(LibraryEntry(1)), WithSeparator("T20 (0.20 mm)"));
    // Program text never follows the locale.
    SetJobTool(1, 80, 800);
    StoreParam(TARVOLK_PARAM_FORMAT, 1);
    // The point is spelled out here and not passed through WithSeparator, so a comma in the
    // program fails the test under either locale.
    EXPECT_NE(RunJob({{1, 1, 1}}).find("T80C0.80"), std::string::npos);
}

} // namespace
} // namespace hosttest
