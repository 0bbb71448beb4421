#include <cmath>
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

UnitConverter::UnitConverter(Resolution resolution)
    : Resolution_(resolution), UnitsPerMillimetre_(1.0 / resolution.MillimetresPerUnit)
{
}

bool UnitConverter::operator()(const Millimetres& length, int32_t& units) const
{
    // The product is within 2.3e-16 of the true quotient (two roundings),
    // ToUnits' quotient within 1.2e-16: a unit's 1e-12 away from a half,
    // both round alike. NaN and the far ones fail the first test.
    const double product = length.Value * UnitsPerMillimetre_;
    if (std::fabs(product) < 2147483646.0) {
        const auto truncated = static_cast<int32_t>(product);
        const double fraction = product - static_cast<double>(truncated); // exact
        if (std::fabs(std::fabs(fraction) - 0.5) > 1e-12 * std::fabs(product)) {
            units = truncated + (fraction > 0.5 ? 1 : 0) - (fraction < -0.5 ? 1 : 0);
            return true;
        }
    }
    return ToUnits(length, Resolution_, units);
}

} // namespace tarvolk
