// Number fields composed straight into a coded line: the digits of a pair at
// a time from the coding's table, with no text of their own in between.
#pragma once

#include <cstdint>

#include "DLL_Util/IntegerText.h"
#include "Tarvolk/TapeCode.h"

namespace Tarvolk {

// The most digits a coordinate is composed with here; two such fields and
// their letters fill far less than a text, so such a line is never cut.
inline constexpr int32_t MaxDirectDigits = 16;

inline constexpr uint32_t PowersOfTen[10] = {1U,      10U,      100U,      1000U,      10000U,
                                             100000U, 1000000U, 10000000U, 100000000U, 1000000000U};

inline void AppendCodedChar(CodedLine& line, char c)
{
    line.Bytes[line.Length] = (*Coding.Code)[static_cast<uint8_t>(c)];
    ++line.Length;
}

inline void EndCodedLine(CodedLine& line)
{
    line.Bytes[line.Length] = Coding.LineEnd[0];
    line.Bytes[line.Length + 1] = Coding.LineEnd[1];
    line.Length += Coding.LineEndLength;
}

// Digits of the field: digits, or as many as the magnitude has when more.
inline int32_t FieldWidth(uint32_t magnitude, int32_t digits)
{
    if (digits >= 10 || (digits >= 1 && magnitude < PowersOfTen[digits])) {
        return digits;
    }
    int32_t count = 1;
    while (count < 10 && magnitude >= PowersOfTen[count]) {
        ++count;
    }
    return count;
}

// The width digits of magnitude, zero-filled, ending just before end.
inline void WriteCodedDigits(uint32_t magnitude, int32_t width, uint8_t* end)
{
    const std::array<std::array<uint8_t, 2>, 100>& pairs = *Coding.Pairs;
    uint8_t* at = end;
    while (magnitude >= 100U) {
        const std::array<uint8_t, 2>& pair = pairs[magnitude % 100U];
        magnitude /= 100U;
        at -= 2;
        at[0] = pair[0];
        at[1] = pair[1];
    }
    if (magnitude >= 10U) {
        at -= 2;
        at[0] = pairs[magnitude][0];
        at[1] = pairs[magnitude][1];
    } else {
        *--at = pairs[magnitude][1];
    }
    uint8_t* const first = end - width;
    while (at > first) {
        *--at = pairs[0][0];
    }
}

// The coordinate field of value (as CoordText writes it) coded onto line;
// digits is at most MaxDirectDigits.
inline void AppendCodedCoord(CodedLine& line, int32_t value, int32_t digits, bool trailingZeroes)
{
    uint8_t* const start = line.Bytes + line.Length;
    uint8_t* at = start;
    if (value < 0) {
        *at++ = (*Coding.Code)['-'];
    }
    const uint32_t magnitude = DLL_Util::Magnitude(value);
    const int32_t width = FieldWidth(magnitude, digits);
    uint8_t* end = at + width;
    WriteCodedDigits(magnitude, width, end);
    if (!trailingZeroes) {
        const uint8_t zero = (*Coding.Pairs)[0][0];
        while (end - start > 1 && end[-1] == zero) {
            --end;
        }
    }
    line.Length = static_cast<int32_t>(end - line.Bytes);
}

} // namespace Tarvolk
