// This driver's own dialect, as its readers need to know it: the coding the
// parameters select and what each format style frames the body with.
#pragma once

#include <cstdint>
#include <string>

#include "tarvolk.h"
#include "tools/tarvolk/excellon/TapeDecoding.h"

namespace tarvolk {

// The coding the driver writes for these parameter values: only the low
// byte of each counts, as the driver reads them.
inline TapeCoding CodingForParams(int32_t outputCode, int32_t evenParity)
{
    TapeCoding coding;
    coding.Eia = (outputCode & 0xFF) == 1;
    coding.Parity = !coding.Eia && (evenParity & 0xFF) != 0;
    return coding;
}

// What a format style writes, as the driver reads it (the low byte): styles
// 0 to 3 frame the program (M48 to M30); 1 to 3 also write the extended
// header (METRIC,LZ,000.00); above 3 the body stands alone.
inline bool StyleWritesFraming(int32_t style) { return (style & 0xFF) <= TARVOLK_STYLE_TABLE_EXTENDED; }
inline bool StyleWritesExtendedHeader(int32_t style)
{
    const int32_t low = style & 0xFF;
    return low >= TARVOLK_STYLE_EXTENDED && low <= TARVOLK_STYLE_TABLE_EXTENDED;
}

} // namespace tarvolk
