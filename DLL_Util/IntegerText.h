// Integers as program text.
#pragma once

#include <cstdint>

#include "DrvTypes/Text.h"

namespace DLL_Util {

// Decimal text, "-" in front of a negative value; -2147483648 in full.
void IntToText(int32_t value, DrvTypes::ProgramText& out);

// The magnitude zero-filled on the left to width digits (never cut), with
// "-" in front of a negative value; the sign is not counted in the width.
void ZeroPadSigned(int32_t value, int32_t width, DrvTypes::ProgramText& out);

// ZeroPadSigned appended to out, cut where out is full.
void AppendZeroPadSigned(int32_t value, int32_t width, DrvTypes::ProgramText& out);

// The magnitude of a signed 32-bit value, exact for -2147483648 too.
constexpr uint32_t Magnitude(int32_t value)
{
    return value < 0 ? 0U - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

} // namespace DLL_Util
