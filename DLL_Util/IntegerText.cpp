#include "DLL_Util/IntegerText.h"

namespace DLL_Util {
namespace {

// Writes the decimal digits of magnitude, most significant first, into
// digits and returns how many there are (at most 10).
int32_t DecimalDigits(uint32_t magnitude, char (&digits)[10])
{
    char reversed[10];
    int32_t count = 0;
    do {
        reversed[count] = static_cast<char>('0' + magnitude % 10U);
        ++count;
        magnitude /= 10U;
    } while (magnitude != 0U);
    for (int32_t i = 0; i < count; ++i) {
        digits[i] = reversed[count - 1 - i];
    }
    return count;
}

} // namespace

void IntToText(int32_t value, DrvTypes::ProgramText& out) { ZeroPadSigned(value, 0, out); }

void ZeroPadSigned(int32_t value, int32_t width, DrvTypes::ProgramText& out)
{
    DrvTypes::ClearText(out);
    if (value < 0) {
        DrvTypes::AppendChar(out, '-');
    }
    char digits[10];
    const int32_t count = DecimalDigits(Magnitude(value), digits);
    const int32_t fieldWidth = width > DrvTypes::TextCapacity ? DrvTypes::TextCapacity : width;
    for (int32_t pad = count; pad < fieldWidth; ++pad) {
        DrvTypes::AppendChar(out, '0');
    }
    DrvTypes::AppendChars(out, digits, count);
}

} // namespace DLL_Util
