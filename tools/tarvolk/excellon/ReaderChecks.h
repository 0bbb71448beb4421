// The bounds every reader of drill text holds its input to, so that the
// hole list, the importer and the program reader give the same answer for
// the same bad line, and none of them allocates by a number it read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tarvolk.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

// The driver's hole buffer: no job can drill more.
constexpr int64_t HoleLimit = TARVOLK_MAX_HOLES;

// Checks a repeat count before any hole of it is made: from 1 to HoleLimit,
// and the holes so far plus count within HoleLimit. Says why not.
bool CheckRepeat(int64_t count, std::size_t holesSoFar, std::string& error);

// Whether one more hole stays within HoleLimit.
bool CheckOneMoreHole(std::size_t holesSoFar, std::string& error);

// A coordinate: a number within what the driver's 32-bit units hold at the
// resolution (21474836.47 mm at DefaultResolution).
bool CheckCoordinate(Millimetres coordinate, Resolution resolution, std::string& error);

// text without the UTF-8 byte order mark that spreadsheets ("CSV UTF-8")
// and some editors put before the first line; every reader skips it.
std::string_view WithoutByteOrderMark(std::string_view text);

// text with control bytes, bytes past ASCII and backslashes escaped (\x00,
// \\), cut to at most 80 characters, for messages.
std::string Printable(std::string_view text);

} // namespace tarvolk
