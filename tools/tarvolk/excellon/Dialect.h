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

// The driver's format styles (TARVOLK_STYLE_*): each but BodyOnly frames the
// program (M48 to M30); Extended and both with the tool statistics also
// write the extended header (METRIC,LZ,000.00).
enum class FormatStyle { Standard, Extended, ExtendedTable, TableExtended, BodyOnly };

// The style of the format parameter's value, as the driver reads it: its
// low byte, any above TABLE_EXTENDED the body alone.
inline FormatStyle StyleOf(int32_t formatParameter)
{
    const int32_t low = formatParameter & 0xFF;
    return low <= TARVOLK_STYLE_TABLE_EXTENDED ? static_cast<FormatStyle>(low) : FormatStyle::BodyOnly;
}

inline bool StyleWritesFraming(FormatStyle style) { return style != FormatStyle::BodyOnly; }
inline bool StyleWritesExtendedHeader(FormatStyle style)
{
    return style != FormatStyle::Standard && style != FormatStyle::BodyOnly;
}

} // namespace tarvolk
