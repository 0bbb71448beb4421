// The tool library the driver offers the host, and the job's tool table the
// host fills for the driver.
#pragma once

#include <cstdint>

#include "DrvTypes/Records.h"

namespace Tarvolk {

inline constexpr int32_t MaxToolIndex = TARVOLK_MAX_TOOL_INDEX;

// Library entry k (1..200) is ToolTable[k - 1]; start-up fills 137 of them.
extern ToolRec ToolTable[MaxToolIndex];
// Job entry i (0..200) is JobToolTable[i]; written only by the host.
extern ToolRec JobToolTable[MaxToolIndex + 1];

// The locale's decimal separator, read once at load before the library is
// built; only the tool library's names use it.
extern char DecimalSeparator;

// Fills the library with the drill sizes 0.20 mm to 9.00 mm and publishes
// their number in the descriptor's ToolCount.
void BuildToolLibrary();

// Everything the library does when it is loaded.
void StartUp(char decimalSeparator);

} // namespace Tarvolk
