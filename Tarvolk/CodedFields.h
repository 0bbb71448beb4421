// Number fields composed straight into a coded line: the digits a pair at a
// time from the coding's table, with no text of their own in between. The
// procedures take and return the write position and a copy of the coding,
// so that nothing is read again after each byte stored.
#pragma once

#include <cstdint>
#include <cstring>

#include "DLL_Util/IntegerText.h"
#include "Tarvolk/TapeCode.h"

namespace Tarvolk {

// The most digits a coordinate is composed with here; two such fields and
// their letters fill far less than a text, so such a line is never cut.
inline constexpr int32_t MaxDirectDigits = 16;

inline constexpr uint32_t PowersOfTen[10] = {1U,      10U,      100U,      1000U,      10000U,
                                             100000U, 1000000U, 10000000U, 100000000U, 1000000000U};

inline uint8_t* PutCodedChar(uint8_t* at, char c, const CodingRec& coding)
{
    *at = (*coding.Code)[static_cast<uint8_t>(c)];
    return at + 1;
}

inline uint8_t* PutCodedLineEnd(uint8_t* at, const CodingRec& coding)
{
    at[0] = coding.LineEnd[0];
    at[1] = coding.LineEnd[1];
    return at + coding.LineEndLength;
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

// The width digits of magnitude ending just before end, at least as many
// as it has: the pairs of its zeros on the left come from the table too.
inline void PutCodedDigits(uint32_t magnitude, int32_t width, uint8_t* end, const CodingRec& coding)
{
    const std::array<std::array<uint8_t, 2>, 100>& pairs = *coding.Pairs;
    uint8_t* at = end;
    for (int32_t n = width / 2; n > 0; --n) {
        const std::array<uint8_t, 2>& pair = pairs[magnitude % 100U];
        magnitude /= 100U;
        at -= 2;
        at[0] = pair[0];
        at[1] = pair[1];
    }
    if ((width & 1) != 0) {
        end[-width] = pairs[magnitude][1]; // the one digit left: below 10
    }
}

// The sign and the digits of a coordinate field, coded at at: digits, or
// as many as the magnitude has when more (at most TextCapacity where the
// field goes into a text). Returns the field's end.
inline uint8_t* PutCodedCoordDigits(uint8_t* at, int32_t value, int32_t digits, const CodingRec& coding)
{
    if (value < 0) {
        at = PutCodedChar(at, '-', coding);
    }
    const uint32_t magnitude = DLL_Util::Magnitude(value);
    const int32_t width = FieldWidth(magnitude, digits);
    uint8_t* const end = at + width;
    PutCodedDigits(magnitude, width, end, coding);
    return end;
}

// The end of the field from start to end without its trailing zeros, one
// character kept: the end alone is looked at, never the sign.
inline uint8_t* DropCodedTrailingZeros(const uint8_t* start, uint8_t* end, const CodingRec& coding)
{
    const uint8_t zero = (*coding.Pairs)[0][0];
    while (end - start > 1 && end[-1] == zero) {
        --end;
    }
    return end;
}

// The coordinate field of value, coded at at, every line's coordinates
// are written by: the digits parameter's width, the trailing zeros left
// out where the settings say so. digits is at most MaxDirectDigits here;
// AppendCoordText is the same field for a text. Returns the field's end.
inline uint8_t* PutCodedCoord(uint8_t* at, int32_t value, int32_t digits, bool trailingZeroes, const CodingRec& coding)
{
    uint8_t* const end = PutCodedCoordDigits(at, value, digits, coding);
    return trailingZeroes ? end : DropCodedTrailingZeros(at, end, coding);
}

// The Width digits of magnitude (below 10^Width) ending just before end,
// from the tables of a fixed-width field: three at a time from the right,
// each group's move writing the byte in front of it, which the group on
// its left, or the field's letter after it, writes over.
template <int32_t Width>
DRV_ALWAYS_INLINE void PutFixedDigits(uint8_t* end, uint32_t magnitude, const CodedTriple* triples,
                                      const std::array<uint8_t, 2>* pairs)
{
    if constexpr (Width >= 4) {
        const uint32_t high = magnitude / 1000U;
        std::memcpy(end - 4, triples[magnitude - high * 1000U].data(), 4);
        PutFixedDigits<Width - 3>(end - 3, high, triples, pairs);
    } else if constexpr (Width == 3) {
        std::memcpy(end - 4, triples[magnitude].data(), 4);
    } else if constexpr (Width == 2) {
        std::memcpy(end - 2, pairs[magnitude].data(), 2);
    } else {
        end[-1] = pairs[magnitude][1];
    }
}

// The letter and the Width digits of magnitude (below 10^Width), the
// field of a plain line; returns the field's end. The same bytes as the
// letter and PutCodedCoord of Width digits, from the triples.
template <int32_t Width>
DRV_ALWAYS_INLINE uint8_t* PutPlainAxis(uint8_t* at, uint8_t letter, uint32_t magnitude, const CodedTriple* triples,
                                        const std::array<uint8_t, 2>* pairs)
{
    PutFixedDigits<Width>(at + 1 + Width, magnitude, triples, pairs);
    *at = letter;
    return at + 1 + Width;
}

// An axis of a plain line whose coordinate is wider than the program's
// digits, with as many as it has from the same tables, or signed (the
// general field), by the coding taken last; out of the plain lines' way.
DRV_NO_INLINE uint8_t* PutWideAxis(uint8_t* at, char letter, int32_t value, int32_t digits);

// The field of value in a plain line: Width digits (at most 8), one more
// inline (a board a little wider than the digits parameter), else the
// wide field. code is the letter's byte in the coding taken last.
template <int32_t Width>
DRV_ALWAYS_INLINE uint8_t* PutPlainOrWideAxis(uint8_t* at, uint8_t code, char letter, int32_t value,
                                              const CodedTriple* triples, const std::array<uint8_t, 2>* pairs)
{
    static_assert(Width >= 1 && Width + 1 < 10, "PowersOfTen holds 10^(Width + 1)");
    const uint32_t magnitude = static_cast<uint32_t>(value);
    if (magnitude < PowersOfTen[Width]) {
        return PutPlainAxis<Width>(at, code, magnitude, triples, pairs);
    }
    if (magnitude < PowersOfTen[Width + 1]) {
        return PutPlainAxis<Width + 1>(at, code, magnitude, triples, pairs);
    }
    return PutWideAxis(at, letter, value, Width);
}

} // namespace Tarvolk
