// The coordinate field as the program writer writes it: PutCodedCoord in
// each coding, AppendCoordText for the lines made as text, and the plain
// lines' fixed-width fields, which must give the general field's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Tarvolk/CodedFields.h"
#include "Tarvolk/NumericFields.h"
#include "Tarvolk/Parameters.h"
#include "Tarvolk/TapeCode.h"
#include "tests/core/CaptureOutput.h"

namespace unittest {
namespace {

struct CodingCase {
    const char* Name;
    int32_t OutputCode, Parity;
};

// Every table a coding has: plain ASCII, ASCII with even parity, EIA.
const CodingCase Codings[] = {{"ascii", 0, 0}, {"ascii-parity", 0, 1}, {"eia", 1, 0}};

Tarvolk::CodingRec TakeCodingOf(const CodingCase& c)
{
    Tarvolk::StoreParamValue(TARVOLK_PARAM_OUTPUT_CODE, c.OutputCode);
    Tarvolk::StoreParamValue(TARVOLK_PARAM_EVEN_PARITY, c.Parity);
    Tarvolk::StoreParamValue(TARVOLK_PARAM_LINE_CODE, 0);
    Tarvolk::TakeCoding();
    return Tarvolk::Coding;
}

std::string Coded(const std::string& text, const Tarvolk::CodingRec& coding)
{
    std::string bytes;
    for (unsigned char c : text) {
        bytes += static_cast<char>((*coding.Code)[c]);
    }
    return bytes;
}

std::string Bytes(const uint8_t* from, const uint8_t* to)
{
    return {reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from)};
}

std::string PutCoord(int32_t value, int32_t digits, bool trailingZeroes, const Tarvolk::CodingRec& coding)
{
    uint8_t field[2 + Tarvolk::MaxDirectDigits];
    return Bytes(field, Tarvolk::PutCodedCoord(field, value, digits, trailingZeroes, coding));
}

// The parameters and the coding as the library is loaded, for the tests after these.
class CoordinateField : public testing::Test {
protected:
    void TearDown() override
    {
        Tarvolk::StoreParamValue(TARVOLK_PARAM_OUTPUT_CODE, 0);
        Tarvolk::StoreParamValue(TARVOLK_PARAM_EVEN_PARITY, 0);
        Tarvolk::StoreParamValue(TARVOLK_PARAM_LINE_CODE, 1);
        Tarvolk::StoreParamValue(TARVOLK_PARAM_TRAILING_ZEROES, 1);
        Tarvolk::TakeCoding();
        Tarvolk::TakeSettings();
    }
};

using PlainLines = CoordinateField;

std::string AppendCoord(const std::string& line, int32_t value, int32_t digits, bool trailingZeroes)
{
    DrvTypes::ProgramText text = Text(line);
    Tarvolk::AppendCoordText(value, digits, trailingZeroes, text);
    return String(text);
}

// The zeros of the format's fields: leading zeros up to the digits, never
// a digit cut; trailing zeros dropped from the end alone, one digit kept,
// the sign never counted or dropped.
TEST_F(CoordinateField, TrailingZeroesIncludedAndOmitted)
{
    const struct {
        int32_t Value, Digits;
        const char *Included, *Omitted;
    } cases[] = {
        {1230, 5, "01230", "0123"},
        {0, 5, "00000", "0"},
        {-1200, 5, "-01200", "-012"},
        {100000, 5, "100000", "1"},
        {12345, 5, "12345", "12345"},
        {-1000, 5, "-01000", "-01"},
        {500, 8, "00000500", "000005"},
        {-10, 1, "-10", "-1"},
        {1000, 3, "1000", "1"},
        {INT32_MIN, 5, "-2147483648", "-2147483648"},
        {-20, 0, "-20", "-2"},
        {0, -4, "0", "0"},
        {7, 1, "7", "7"},
        {INT32_MAX, 16, "0000002147483647", "0000002147483647"},
        {-5, 16, "-0000000000000005", "-0000000000000005"},
    };
    for (const CodingCase& codingCase : Codings) {
        const Tarvolk::CodingRec coding = TakeCodingOf(codingCase);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << codingCase.Name << " " << c.Value << " digits " << c.Digits);
            EXPECT_EQ(PutCoord(c.Value, c.Digits, true, coding), Coded(c.Included, coding));
            EXPECT_EQ(PutCoord(c.Value, c.Digits, false, coding), Coded(c.Omitted, coding));
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << c.Value << " digits " << c.Digits);
        EXPECT_EQ(AppendCoord("", c.Value, c.Digits, true), c.Included);
        EXPECT_EQ(AppendCoord("", c.Value, c.Digits, false), c.Omitted);
        EXPECT_EQ(AppendCoord("X", c.Value, c.Digits, false), std::string("X") + c.Omitted);
    }
}

TEST_F(CoordinateField, TheSettingIsTheLowByteOfItsValue)
{
    const struct {
        int32_t Value;
        bool Included;
    } cases[] = {{0, false}, {1, true}, {2, true}, {256, false}, {257, true}, {-256, false}, {-1, true}};
    for (const auto& c : cases) {
        Tarvolk::StoreParamValue(TARVOLK_PARAM_TRAILING_ZEROES, c.Value);
        Tarvolk::TakeSettings();
        EXPECT_EQ(Tarvolk::Settings.TrailingZeroes, c.Included) << c.Value;
    }
}

// More digits than a text holds: the field is cut where a text is full,
// then loses its trailing zeros, then is cut where the line ends.
TEST_F(CoordinateField, AFieldPastATextIsCutBeforeItsZerosAreDropped)
{
    const struct {
        int32_t Before; // characters already on the line
        int32_t Value, Digits;
        bool TrailingZeroes;
        const char* Lead; // what follows them: Lead, Zeros zeros, Tail
        int32_t Zeros;
        const char* Tail;
    } cases[] = {
        {0, -5, 1000, true, "-", 254, ""},    {0, -5, 1000, false, "-", 0, ""},
        {0, -5, 255, false, "-", 0, ""},      {0, -5, 254, false, "-", 253, "5"},
        {0, 5, 300, false, "", 254, "5"},     {0, -1000, INT32_MAX, false, "-", 251, "1"},
        {0, 0, INT32_MIN, false, "0", 0, ""}, {1, 5, 255, false, "", 254, ""},
        {100, 1230, 200, false, "", 155, ""}, {250, 1230, 5, true, "01230", 0, ""},
        {250, 1230, 5, false, "0123", 0, ""}, {252, -1230, 5, false, "-01", 0, ""},
        {250, 10, 8, false, "00000", 0, ""},  {255, 7, 3, true, "", 0, ""},
        {200, -3, 17, false, "-", 16, "3"},
    };
    for (const auto& c : cases) {
        const std::string before(static_cast<std::size_t>(c.Before), 'P');
        std::string line = before;
        line.append(c.Lead).append(static_cast<std::size_t>(c.Zeros), '0').append(c.Tail);
        EXPECT_EQ(AppendCoord(before, c.Value, c.Digits, c.TrailingZeroes), line)
            << c.Before << " before, " << c.Value << " digits " << c.Digits << " zeros " << c.TrailingZeroes;
    }
}

// Below 10^width: 0, 1, 9, 10, each side of every digit boundary, the
// largest, and a value of every digit differing.
std::vector<uint32_t> EdgeMagnitudes(int32_t width)
{
    std::vector<uint32_t> magnitudes = {0U, 1U, 9U};
    for (int32_t k = 1; k < width; ++k) {
        magnitudes.push_back(Tarvolk::PowersOfTen[k]);
        magnitudes.push_back(Tarvolk::PowersOfTen[k] - 1U);
        magnitudes.push_back(Tarvolk::PowersOfTen[k] + 1U);
    }
    // Ten digits: the plain lines take no more than a positive int32_t.
    magnitudes.push_back(width < 10 ? Tarvolk::PowersOfTen[width] - 1U : static_cast<uint32_t>(INT32_MAX));
    magnitudes.push_back(width < 10 ? 1234567890U % Tarvolk::PowersOfTen[width] : 1234567890U);
    return magnitudes;
}

constexpr uint8_t Untouched = 0xEE;

template <int32_t Width> void ExpectPlainAxisIsTheGeneralField(const Tarvolk::CodingRec& coding)
{
    for (const uint32_t magnitude : EdgeMagnitudes(Width)) {
        SCOPED_TRACE(testing::Message() << "width " << Width << " magnitude " << magnitude);
        uint8_t general[2 + Tarvolk::MaxDirectDigits];
        uint8_t* const generalEnd = Tarvolk::PutCodedCoord(Tarvolk::PutCodedChar(general, 'X', coding),
                                                           static_cast<int32_t>(magnitude), Width, true, coding);
        uint8_t plain[4 + 1 + Width + 4];
        std::fill(std::begin(plain), std::end(plain), Untouched);
        uint8_t* const plainEnd = Tarvolk::PutPlainAxis<Width>(plain + 4, (*coding.Code)['X'], magnitude,
                                                               coding.Triples->data(), coding.Pairs->data());
        EXPECT_EQ(Bytes(plain + 4, plainEnd), Bytes(general, generalEnd));
        EXPECT_EQ(Bytes(plain, plain + 4), std::string(4, static_cast<char>(Untouched))) << "written in front";
        EXPECT_EQ(Bytes(plainEnd, std::end(plain)), std::string(4, static_cast<char>(Untouched))) << "written past";
    }
}

template <int32_t... Widths>
void ExpectPlainAxesAreTheGeneralField(const Tarvolk::CodingRec& coding, std::integer_sequence<int32_t, Widths...>)
{
    (ExpectPlainAxisIsTheGeneralField<Widths + 1>(coding), ...);
}

TEST_F(PlainLines, AFixedWidthFieldIsTheGeneralField)
{
    for (const CodingCase& codingCase : Codings) {
        SCOPED_TRACE(codingCase.Name);
        ExpectPlainAxesAreTheGeneralField(TakeCodingOf(codingCase), std::make_integer_sequence<int32_t, 10>{});
    }
}

// The field a plain line takes for any value: its width, one more, or the
// wide field for wider and signed values.
template <int32_t Width> void ExpectPlainOrWideAxisIsTheGeneralField(const Tarvolk::CodingRec& coding)
{
    std::vector<int32_t> values = {INT32_MAX, INT32_MIN, -1, -9, -10};
    for (const uint32_t magnitude : EdgeMagnitudes(Width + 1)) {
        values.push_back(static_cast<int32_t>(magnitude));
        values.push_back(-static_cast<int32_t>(magnitude));
    }
    values.push_back(static_cast<int32_t>(Tarvolk::PowersOfTen[Width + 1]));
    for (const int32_t value : values) {
        SCOPED_TRACE(testing::Message() << "width " << Width << " value " << value);
        uint8_t general[2 + Tarvolk::MaxDirectDigits];
        uint8_t* const generalEnd =
            Tarvolk::PutCodedCoord(Tarvolk::PutCodedChar(general, 'Y', coding), value, Width, true, coding);
        uint8_t plain[2 + 10 + 4];
        uint8_t* const plainEnd = Tarvolk::PutPlainOrWideAxis<Width>(plain, (*coding.Code)['Y'], 'Y', value,
                                                                     coding.Triples->data(), coding.Pairs->data());
        EXPECT_EQ(Bytes(plain, plainEnd), Bytes(general, generalEnd));
    }
}

template <int32_t... Widths>
void ExpectPlainOrWideAxesAreTheGeneralField(const Tarvolk::CodingRec& coding,
                                             std::integer_sequence<int32_t, Widths...>)
{
    (ExpectPlainOrWideAxisIsTheGeneralField<Widths + 1>(coding), ...);
}

TEST_F(PlainLines, AnyValueTakesTheGeneralFieldsBytes)
{
    for (const CodingCase& codingCase : Codings) {
        SCOPED_TRACE(codingCase.Name);
        // The wide field reads the coding taken last.
        ExpectPlainOrWideAxesAreTheGeneralField(TakeCodingOf(codingCase), std::make_integer_sequence<int32_t, 8>{});
    }
}

} // namespace
} // namespace unittest
