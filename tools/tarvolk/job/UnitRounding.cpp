#include <cstdint>

#include "tools/tarvolk/job/DrillUnits.h"

namespace tarvolk {

bool NearestWholeUnits(double units, int32_t& whole)
{
    // Beyond these, std::round gives a value past 2^31 - 1 (halves go away
    // from 0); NaN fails both.
    if (!(units > -2147483647.5 && units < 2147483647.5)) {
        return false;
    }
    auto truncated = static_cast<int32_t>(units);
    const double fraction = units - static_cast<double>(truncated); // exact: both below 2^31 apart by less than 1
    truncated += fraction >= 0.5 ? 1 : 0;
    truncated -= fraction <= -0.5 ? 1 : 0;
    whole = truncated;
    return true;
}

} // namespace tarvolk
