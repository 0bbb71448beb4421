// The number an option such as --resolution, --fit-tolerance, --rapid-speed,
// --slot-cusp, --panel-pitch, --park or --optimise-seconds takes, read one
// way for all of them: the whole text as std::from_chars reads it (no
// blanks, no locale), finite, and at least 0, above it, or of either sign.
// Each option says in its own words what it takes.
#pragma once

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace tarvolk {

enum class NumberFloor { AboveZero, ZeroOrMore, None };

// The number at the start of text; unit, when given, receives what follows
// it (for "5%" or "0.1mm"), and without it nothing may follow. value is
// changed only when the number is taken.
inline bool ParseOptionNumber(std::string_view text, NumberFloor floor, double& value, std::string_view* unit = nullptr)
{
    double parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, parsed);
    const bool aboveFloor = floor == NumberFloor::AboveZero    ? parsed > 0
                            : floor == NumberFloor::ZeroOrMore ? parsed >= 0
                                                               : true;
    if (failure != std::errc{} || (unit == nullptr && stop != end) || !std::isfinite(parsed) || !aboveFloor) {
        return false;
    }
    if (unit != nullptr) {
        *unit = std::string_view(stop, static_cast<std::size_t>(end - stop));
    }
    value = parsed;
    return true;
}

} // namespace tarvolk
