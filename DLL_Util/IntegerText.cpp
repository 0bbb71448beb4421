/*
 * Turns signed integers into decimal text by working on the unsigned magnitude. The public
 * procedures all end in AppendZeroPadSigned, which counts the digits first: a field that fits is
 * written straight into its final place, while one that does not fit goes through the cutting
 * append calls.
 */
#include "DLL_Util/IntegerText.h"

namespace DLL_Util {
namespace {

// "00" to "99": two digits per division.
constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

int32_t DigitCount(uint32_t magnitude)
{
    int32_t count = 1;
    // The count test must come first in effect: for 4294967295 the last step takes count to 10 and
    // limit wraps past 32 bits, so limit must not be compared again.
    for (uint32_t limit = 10U; count < 10 && magnitude >= limit; limit *= 10U) {
        ++count;
    }
    return count;
}

// Writes the count decimal digits of magnitude ending just before end.
void WriteDigits(uint32_t magnitude, char* end)
{
    while (magnitude >= 100U) {
        // Works from the right: 1234 gives pair 34 at offset 68, then 12 is left for the code
        // after the loop.
        const char* pair = DigitPairs + 2U * (magnitude % 100U);
        magnitude /= 100U;
        end -= 2;
        end[0] = pair[0];
        end[1] = pair[1];
    }
    if (magnitude >= 10U) {
        end[-2] = DigitPairs[2U * magnitude];
        end[-1] = DigitPairs[2U * magnitude + 1U];
    } else {
        end[-1] = static_cast<char>('0' + magnitude);
    }
}

} // namespace

void IntToText(int32_t value, DrvTypes::ProgramText& out) { ZeroPadSigned(value, 0, out); }

void ZeroPadSigned(int32_t value, int32_t width, DrvTypes::ProgramText& out)
{
    DrvTypes::ClearText(out);
    AppendZeroPadSigned(value, width, out);
}

void AppendZeroPadSigned(int32_t value, int32_t width, DrvTypes::ProgramText& out)
{
    const uint32_t magnitude = Magnitude(value);
    const int32_t count = DigitCount(magnitude);
    // Clamping the width first keeps sign + zeros + count from overflowing when a huge width is
    // passed.
    const int32_t fieldWidth = width > DrvTypes::TextCapacity ? DrvTypes::TextCapacity : width;
    const int32_t zeros = fieldWidth > count ? fieldWidth - count : 0;
    const int32_t sign = value < 0 ? 1 : 0;
    if (sign + zeros + count <= DrvTypes::TextCapacity - out.Length) {
        char* at = out.Chars + out.Length;
        if (sign != 0) {
            *at++ = '-';
        }
        for (int32_t i = 0; i < zeros; ++i) {
            *at++ = '0';
        }
        WriteDigits(magnitude, at + count);
        out.Length = static_cast<uint8_t>(out.Length + sign + zeros + count);
        return;
    }
    // Past the capacity the text is cut at its end.
    char digits[10];
    // Ten characters hold the longest magnitude, 2147483648; the digits are composed aside because
    // only some of them may still fit.
    WriteDigits(magnitude, digits + count);
    if (sign != 0) {
        DrvTypes::AppendChar(out, '-');
    }
    for (int32_t i = 0; i < zeros; ++i) {
        DrvTypes::AppendChar(out, '0');
    }
    DrvTypes::AppendChars(out, digits, count);
}

} // namespace DLL_Util
