/*
 * Writes lengths for messages: whole micrometres with integer arithmetic, millimetres through
 * std::to_chars, whose decimal point does not depend on the locale.
 */
#include "tools/tarvolk/lengths/LengthText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace tarvolk {

std::string MillimetresText(Micrometres length)
{
    const long long magnitude = std::llabs(length.Value);
    const char* sign = length.Value < 0 ? "-" : "";
    char text[32];
    // 350 um shows as 0.35, 333 um as 0.333.
    if (magnitude % 10 == 0) {
        std::snprintf(text, sizeof text, "%s%lld.%02lld", sign, magnitude / 1000, magnitude % 1000 / 10);
    } else {
        std::snprintf(text, sizeof text, "%s%lld.%03lld", sign, magnitude / 1000, magnitude % 1000);
    }
    return text;
}

std::string MillimetresText(Millimetres length)
{
    char text[400];                                              // room for any double in fixed notation
    const double value = length.Value == 0 ? 0.0 : length.Value; // no "-0.00"
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    std::string shown(text, written.ptr);
    const std::size_t point = shown.find('.');
    // Cuts zeros but keeps two decimals: 0.800000 becomes 0.80. An infinity has no point and is
    // left as written.
    while (point != std::string::npos && shown.size() > point + 3 && shown.back() == '0') {
        shown.pop_back();
    }
    return shown;
}

} // namespace tarvolk
