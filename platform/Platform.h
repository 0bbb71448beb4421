// What the driver needs from the operating system, in one place. Each target
// has its own small implementation under platform/<target>/.
#pragma once

#include <cstdint>

#include "tarvolk.h"

namespace Platform {

// The first character of the decimal separator of the locale the library is
// loaded under, or '.' when it cannot be read.
char ReadDecimalSeparator();

// Leaves the current driver call with the driver's one error, carrying
// error and the refused hole. Never returns.
[[noreturn]] void RaiseDriverError(const TarvolkError& error, int32_t x, int32_t y, int32_t toolIndex,
                                   int32_t holeCount);

} // namespace Platform
