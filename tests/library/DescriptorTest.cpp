// The descriptor and the parameter table, read in place by offset.
#include "tests/library/HostFixture.h"

// Reads the driver's records as raw bytes at fixed offsets, so a shift in packing or field order
// shows even when the header's structs shift with it. The Descriptor test covers the single
// descriptor, and the Parameters tests compare nine adjacent records with LoadTimeParams, then try
// odd indices, unchecked values and whole jobs. The load-time checks need a driver whose
// parameters no earlier test has left changed.
extern "C" int TarvolkHeaderSizesFromC(void);

namespace hosttest {
namespace {

TEST(HostHeader, CAndCppSeeTheSameRecords) { EXPECT_EQ(TarvolkHeaderSizesFromC(), 95 + 292 + 45); }

// 31 bytes of name, 4 of value, 1 of kind and 256 that hold either the choices or the range.
constexpr int32_t ParamRecordSize = 292;

const uint8_t* ParamBytes(int32_t index) { return reinterpret_cast<const uint8_t*>(Driver().GetParamPtr(index)); }

class Descriptor : public DriverTest {};

TEST_F(Descriptor, HoldsItsLoadTimeValuesAtTheirOffsets)
{
    const uint8_t* d = DescriptorBytes();
    EXPECT_EQ(ReadText(d + 0), "Excellon 4.40 VK 2011");
    EXPECT_EQ(d[0], 21);
    // The length byte at 0 and 21 characters fill bytes 0 to 21, so 22 is the first unused byte of
    // the name.
    EXPECT_EQ(d[22], 0);
    EXPECT_EQ(d[24], 0);
    EXPECT_EQ(d[25], 4);
    EXPECT_EQ(d[26], 30);
    EXPECT_EQ(d[27], 2);
    EXPECT_EQ(d[28], 2);
    EXPECT_EQ(ReadInt32(d + 29), 9);
    EXPECT_EQ(ReadText(d + 33), "Tarvolk");
    EXPECT_EQ(d[41], 0);
    EXPECT_EQ(ReadText(d + 42), ".Exc");
    EXPECT_EQ(ReadInt32(d + 47), 137);
    EXPECT_EQ(ReadInt32(d + 55), 200);
    // Eight 32-bit fields from offset 63 end at 95, the descriptor's size.
    const int32_t expected[8] = {0, 0, 800, 600, 100, 100, 1, 0};
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(ReadInt32(d + 63 + 4 * i), expected[i]) << "Int" << 63 + 4 * i;
    }
    EXPECT_NE(ReadInt32(d + 51), 0);
    EXPECT_NE(ReadInt32(d + 59), 0);
    // Hosts change the record in place through this pointer, so repeated calls have to give the
    // same one.
    EXPECT_EQ(Driver().GetDescrPtr440(), Driver().GetDescrPtr440());
}

// Kind selects which of the last fields are compared: Choices for 1, Min and Max for 0. The others
// are placeholders.
struct ParamExpectation {
    int32_t Index;
    const char* Name;
    int32_t Value;
    uint8_t Kind;
    const char* Choices; // Kind 1
    int32_t Min;         // Kind 0
    int32_t Max;
};

// For kind 1 the value counts the choices from 0, split at the bars: Format's 2 is the third,
// "E>xtended  +  Table".
const ParamExpectation LoadTimeParams[] = {
    {0, "Excellon >Format", 2, 1, ">Standard|>Extended|E>xtended  +  Table|>Table  +  Extended", 0, 0},
    {1, ">Number of Digits", 5, 0, nullptr, 1, 8},
    {2, ">Trailing Zeroes", 1, 1, ">Omitted|>Included", 0, 0},
    {3, ">Repeated Coordinates", 0, 1, ">Omitted|>Included", 0, 0},
    {4, "Repeat (R) >Codes", 0, 1, ">Disabled|>Enabled", 0, 0},
    {5, ">Output Code", 0, 1, ">ASCII|>EIA", 0, 0},
    {6, "New >Line Code", 1, 1, ">LF|>CR-LF", 0, 0},
    {7, ">Even Parity", 0, 1, "Off|On", 0, 0},
    {8, ">Blank Tape Length", 0, 0, nullptr, 0, 1000},
};

class Parameters : public DriverTest {};

TEST_F(Parameters, EveryRecordHoldsItsLabelValueAndChoicesOrRange)
{
    const uint8_t* first = ParamBytes(0);
    for (const ParamExpectation& p : LoadTimeParams) {
        SCOPED_TRACE(p.Name);
        const uint8_t* record = ParamBytes(p.Index);
        // Records lie back to back, so index 8 starts 2336 bytes after the first.
        ASSERT_EQ(record, first + ParamRecordSize * p.Index);
        EXPECT_EQ(ReadText(record), p.Name);
        // The rest of the name field has to be zero: with 17 characters in record 1, bytes 18 to
        // 30.
        for (int32_t i = 1 + record[0]; i < 31; ++i) {
            EXPECT_EQ(record[i], 0) << "name byte " << i;
        }
        EXPECT_EQ(ReadInt32(record + 31), p.Value);
        EXPECT_EQ(record[35], p.Kind);
        if (p.Kind == 1) {
            EXPECT_EQ(ReadText(record + 36), p.Choices);
            // Byte 36 is the length and the text starts at 37, so the six characters of "Off|On"
            // leave 43 to 291 to be zero.
            for (int32_t i = 37 + record[36]; i < ParamRecordSize; ++i) {
                ASSERT_EQ(record[i], 0) << "choices byte " << i;
            }
        } else {
            EXPECT_EQ(ReadInt32(record + 36), p.Min);
            EXPECT_EQ(ReadInt32(record + 40), p.Max);
            for (int32_t i = 44; i < ParamRecordSize; ++i) {
                ASSERT_EQ(record[i], 0) << "byte " << i;
            }
        }
    }
}

TEST_F(Parameters, IndexIsTakenByItsLowByte)
{
    // 264 is 256 + 8, and -256 has a zero low byte.
    EXPECT_EQ(Driver().GetParamPtr(264), Driver().GetParamPtr(8));
    EXPECT_EQ(Driver().GetParamPtr(-256), Driver().GetParamPtr(0));
    StoreParam(257, 7);
    EXPECT_EQ(ParamValue(1), 7);
}

TEST_F(Parameters, IndicesPastTheTableGiveNoRecordAndChangeNothing)
{
    std::vector<uint8_t> before(ParamBytes(0), ParamBytes(0) + 9 * ParamRecordSize);
    std::vector<uint8_t> descriptorBefore(DescriptorBytes(), DescriptorBytes() + 95);
    // 9 is the first index past the table; 511 and -1 both have the low byte 255.
    for (int32_t index : {9, 10, 100, 255, 511, -1}) {
        EXPECT_EQ(Driver().GetParamPtr(index), nullptr) << index;
        StoreParam(index, 0x5A5A5A5A);
    }
    EXPECT_EQ(std::vector<uint8_t>(ParamBytes(0), ParamBytes(0) + 9 * ParamRecordSize), before);
    EXPECT_EQ(std::vector<uint8_t>(DescriptorBytes(), DescriptorBytes() + 95), descriptorBefore);
}

TEST_F(Parameters, AnyValueIsStoredUncheckedAndNothingElseChanges)
{
    const std::vector<uint8_t> before(ParamBytes(1), ParamBytes(1) + ParamRecordSize);
    StoreParam(1, 0); // below Min
    EXPECT_EQ(ParamValue(1), 0);
    std::vector<uint8_t> after(ParamBytes(1), ParamBytes(1) + ParamRecordSize);
    // Bytes 31 to 34 hold the value, the one permitted change; putting the old ones back lets the
    // whole record be compared.
    for (int32_t i = 31; i < 35; ++i) {
        after[i] = before[i];
    }
    EXPECT_EQ(after, before);

    // 259 has the low byte 3, so reading it back whole shows that values, unlike indices, are not
    // cut to a byte.
    StoreParam(0, 259);
    EXPECT_EQ(ParamValue(0), 259);
    StoreParam(0, INT32_MIN);
    EXPECT_EQ(ParamValue(0), INT32_MIN);
}

TEST_F(Parameters, ValuesSurviveJobs)
{
    // This parameter loads as 0, so a reset by the finished job or by the next OpenEquip would
    // show.
    StoreParam(3, 1);
    RunJob({{1, 2, 1}});
    Driver().OpenEquip(CaptureOutput, 0, 0, 0, 0);
    EXPECT_EQ(ParamValue(3), 1);
}

} // namespace
} // namespace hosttest
