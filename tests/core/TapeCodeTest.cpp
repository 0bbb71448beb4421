/*
 * Checks the bytes that text becomes on tape, in ASCII with optional carriage returns and even
 * parity, or in EIA. The fixture points the global output procedure at a capture buffer; each test
 * picks a coding with Set, sends text through Put and compares the captured bytes. Both tables of
 * codes, the driver's and the reference's, are also compared for all 256 characters. A coding
 * takes effect through TakeCoding, so it must be set before the text is sent.
 */
#include <gtest/gtest.h>

#include "DLL_Util/ByteOutput.h"
#include "Tarvolk/Parameters.h"
#include "Tarvolk/TapeCode.h"
#include "tests/core/CaptureOutput.h"
#include "tests/support/TapeReference.h"

namespace unittest {
namespace {

class TapeCode : public testing::Test {
protected:
    void SetUp() override
    {
        DLL_Util::OutProc = CaptureBytes;
        Captured().clear();
        Set(0, 0, 0);
    }
    // The output procedure is global and would otherwise stay in place for tests outside this
    // fixture.
    void TearDown() override { DLL_Util::OutProc = nullptr; }

    static void Set(int32_t outputCode, int32_t lineCode, int32_t parity)
    {
        Tarvolk::StoreParamValue(TARVOLK_PARAM_OUTPUT_CODE, outputCode);
        Tarvolk::StoreParamValue(TARVOLK_PARAM_LINE_CODE, lineCode);
        Tarvolk::StoreParamValue(TARVOLK_PARAM_EVEN_PARITY, parity);
        Tarvolk::TakeCoding(); // as CloseEquip does before the first byte
    }

    // Clears the buffer first, so the result holds the bytes of this text alone, even when called
    // in a loop.
    static std::string Put(const std::string& text)
    {
        Captured().clear();
        Tarvolk::PutText(Text(text));
        return Captured();
    }
};

TEST_F(TapeCode, EveryCharacterHasTheCodeOfTheChart)
{
    int listed = 0;
    for (int c = 0; c < 256; ++c) {
        const uint8_t expected = tapereference::EiaCode(static_cast<unsigned char>(c));
        EXPECT_EQ(Tarvolk::EiaTable[static_cast<std::size_t>(c)], expected) << "character " << c;
        // 0x10 is the blank's code and also stands in for characters without one, so neither the
        // blank nor those count towards the 70.
        listed += expected != 0x10 ? 1 : 0;
    }
    EXPECT_EQ(listed, 70);
}

TEST_F(TapeCode, EiaCodesHaveOddParityButTheEndOfBlock)
{
    for (int c = 0; c < 256; ++c) {
        const uint8_t code = Tarvolk::EiaTable[static_cast<std::size_t>(c)];
        if (code != 0x80) {
            EXPECT_EQ(__builtin_popcount(code) % 2, 1) << "character " << c;
        }
    }
}

TEST_F(TapeCode, SingleCharactersInEachCoding)
{
    // Parity sets bit 7 where the count of ones is odd: CR, 0x0D, has three and becomes 0x8D,
    // while LF, 0x0A, has two and stays. The last three rows show that the low byte of a parameter
    // decides: 257 selects EIA as 1 does, 256 counts as 0, and 513 asks for CR-LF. A line code of
    // 2 adds no carriage return.
    struct Case {
        const char* Text;
        int32_t OutputCode, LineCode, Parity;
        const char* Bytes;
    } const cases[] = {
        {"\n", 0, 0, 0, "\x0A"},
        {"\n", 0, 1, 0, "\x0D\x0A"},
        {"\n", 0, 1, 1, "\x8D\x0A"},
        {"\n", 0, 0, 1, "\x0A"},
        {" ", 0, 0, 0, " "},
        {" ", 0, 0, 1, "\xA0"},
        {" ", 1, 0, 0, "\x10"},
        {"%", 0, 0, 0, "%"},
        {"%", 0, 0, 1, "\xA5"},
        {"%", 1, 0, 0, "\x0B"},
        {":=", 1, 1, 1, "\x10\x10"},
        {"mm", 1, 0, 0, "\x54\x54"},
        {";\n", 1, 1, 0, "\x80\x80"},
        {"\r", 0, 0, 0, "\x0D"},
        {"\r", 0, 1, 1, "\x8D"},
        {"\r", 1, 0, 0, "\x10"},
        {"ATMC", 0, 0, 1, "A\xD4M\xC3"},
        {"\xE9", 0, 0, 0, "\xE9"},
        {"\xE9", 1, 0, 0, "\x10"},
        {"\n", 257, 1, 1, "\x80"},
        {"\n", 256, 2, 2, "\x0A"},
        {"\n", 0, 513, 0, "\x0D\x0A"},
    };
    for (const Case& c : cases) {
        Set(c.OutputCode, c.LineCode, c.Parity);
        EXPECT_EQ(Put(c.Text), c.Bytes) << "text " << testing::PrintToString(std::string(c.Text)) << " code "
                                        << c.OutputCode << " line " << c.LineCode << " parity " << c.Parity;
    }
}

TEST_F(TapeCode, EiaIgnoresLineCodeAndParityAndKeepsOneByteACharacter)
{
    const std::string program = "M48\nMETRIC,LZ,000.00\nR,T\nT80C0.80\n%\nX01234Y05678\nM47     T80 mm:=\n";
    std::string first;
    for (int32_t line : {0, 1}) {
        for (int32_t parity : {0, 1, 7}) {
            Set(1, line, parity);
            const std::string bytes = Put(program);
            EXPECT_EQ(bytes.size(), program.size());
            // The first combination becomes the yardstick for the other five; the size check above
            // rules out an added carriage return.
            if (first.empty()) {
                first = bytes;
            }
            EXPECT_EQ(bytes, first);
        }
    }
}

TEST_F(TapeCode, AnEmptyTextSendsNothing)
{
    Set(0, 1, 1);
    EXPECT_EQ(Put(""), "");
}

TEST_F(TapeCode, NothingIsSentBeforeTheHostGaveAnOutputProcedure)
{
    // Undoes what SetUp installed. Both the text and the single-byte path must then return quietly
    // instead of calling through a null pointer.
    DLL_Util::OutProc = nullptr;
    Tarvolk::PutText(Text("X1\n"));
    DLL_Util::PutByte(0x41);
    EXPECT_EQ(Captured(), "");
}

TEST(EvenParity, SetsBitSevenForAnOddNumberOfOnes)
{
    EXPECT_EQ(DLL_Util::EvenParity(0x41), 0x41);
    EXPECT_EQ(DLL_Util::EvenParity(0x4D), 0x4D);
    EXPECT_EQ(DLL_Util::EvenParity(0x54), 0xD4);
    EXPECT_EQ(DLL_Util::EvenParity(0x43), 0xC3);
    EXPECT_EQ(DLL_Util::EvenParity(0x0A), 0x0A);
    for (int b = 0; b < 256; ++b) {
        const uint8_t result = DLL_Util::EvenParity(static_cast<uint8_t>(b));
        EXPECT_EQ(result, tapereference::WithEvenParity(static_cast<uint8_t>(b))) << b;
        // From 128 up, bit 7 is already part of the input, so an even count is not demanded there,
        // only agreement with the reference.
        if (b < 128) {
            EXPECT_EQ(__builtin_popcount(result) % 2, 0) << b;
        }
    }
}

} // namespace
} // namespace unittest
