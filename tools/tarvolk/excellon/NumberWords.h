// The words the options use for how a drill file writes its numbers: which
// zeros it keeps (--zeros lz|tz) and its units (--units mm|inch). Each is
// parsed once, where the option is read; the rest of the tool holds the
// type.
#pragma once

#include <string>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk::excellon {

// LZ keeps the leading zeros and leaves out trailing ones; TZ the other way.
enum class ZerosKept { Leading, Trailing };

// "lz" or "tz" (either case); error names --zeros and what it takes.
bool ParseZeros(const std::string& text, ZerosKept& zeros, std::string& error);
// "lz" or "tz", as --zeros takes it.
const char* ZerosWord(ZerosKept zeros);

// "mm" or "inch" (either case); error names --units and what it takes.
bool ParseDrillUnits(const std::string& text, LengthUnit& unit, std::string& error);
// "mm" or "inch", as --units takes it.
const char* DrillUnitsWord(LengthUnit unit);

} // namespace tarvolk::excellon
