// The few procedures the core needs of the operating system, declared by
// the core and defined by each target's platform layer (platform/<target>/),
// which is built on the core: the core includes nothing above itself.
#pragma once

#include <cstdint>

#include "tarvolk.h"

namespace Platform {

// Leaves the current driver call with the driver's one error, carrying
// error and the refused hole. Never returns.
[[noreturn]] void RaiseDriverError(const TarvolkError& error, int32_t x, int32_t y, int32_t toolIndex,
                                   int32_t holeCount);

} // namespace Platform
