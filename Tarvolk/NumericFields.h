// Numbers as the fields of an Excellon program.
#pragma once

#include <cstdint>

#include "DrvTypes/Text.h"

namespace Tarvolk {

// ZeroPadSigned of value to digits, with the trailing zeros removed when the
// trailing-zeroes parameter says omitted.
void CoordText(int32_t value, int32_t digits, DrvTypes::ProgramText& out);

// CoordText appended to line (cut where the line is full), as a hole line
// is built: the same characters without composing the field on its own,
// with the trailing zeros as the writer's settings say.
void AppendCoordText(int32_t value, int32_t digits, bool trailingZeroes, DrvTypes::ProgramText& line);

// Fixed point with exactly two decimals, '.' as separator, "-" whenever the
// sign is set. Rounds the 17-place decimal text (18 significant digits from
// 16 on), exact halves away from zero.
void FloatText2(double value, DrvTypes::ProgramText& out);

// Decimal text followed by ten blanks, cut to width.
void LeftJustify(int32_t value, int32_t width, DrvTypes::ProgramText& out);

// Decimal text with blanks in front up to width; never cut.
void RightJustify(int32_t value, int32_t width, DrvTypes::ProgramText& out);

} // namespace Tarvolk
