// What the driver needs from the operating system, in one place: the core's
// hooks (Tarvolk/PlatformHooks.h) and what the loader hook reads. Each
// target has its own small implementation under platform/<target>/.
#pragma once

#include "Tarvolk/PlatformHooks.h"

namespace Platform {

// The first character of the decimal separator of the locale the library is
// loaded under, or '.' when it cannot be read.
char ReadDecimalSeparator();

} // namespace Platform
