// The tool indexes a job may use: those the program defines. The driver
// writes a definition in the header for indexes 1 up to the descriptor's
// ToolCount (at most 200) and selects any index 0..200 in the body, so a hole
// of index 0, or of one past ToolCount, would select a tool the program never
// defines. The C API and the tarvolk command refuse such a job before it runs.
#pragma once

#include <algorithm>
#include <cstdint>

#include "tarvolk.h"

namespace hostkit {

// The highest index the program defines: ToolCount, kept within 0..200.
inline int32_t LastDefinedToolIndex(const DriverDescr& descriptor)
{
    const int32_t count = descriptor.ToolCount; // a copy: the record is packed
    return std::clamp(count, int32_t{0}, int32_t{TARVOLK_MAX_TOOL_INDEX});
}

// An index the driver accepts (0..200) whose tool the program would not define.
inline bool IsUndefinedToolIndex(const DriverDescr& descriptor, int32_t index)
{
    return index >= 0 && index <= TARVOLK_MAX_TOOL_INDEX && (index == 0 || index > LastDefinedToolIndex(descriptor));
}

} // namespace hostkit
