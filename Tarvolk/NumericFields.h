// Numbers as the fields of an Excellon program.
#pragma once

#include <cstdint>

#include "DrvTypes/Text.h"

namespace Tarvolk {

// The coordinate field of value appended to line, as a hole line is
// built: PutCodedCoord's field in the text's own coding, the sign and the
// digits (at most a text's capacity of them) cut where a text is full,
// then without its trailing zeros unless trailingZeroes, then cut again
// where the line ends.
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
