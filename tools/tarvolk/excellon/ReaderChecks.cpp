/*
 * Holds drill input to the driver's limits and readies text for reading and for messages. The
 * functions share no state: a caller passes the number of holes it has so far. The checks leave
 * error untouched on success, so only the return value tells the outcome.
 */
#include "tools/tarvolk/excellon/ReaderChecks.h"

#include <cmath>
#include <cstdio>

namespace tarvolk {

bool CheckRepeat(int64_t count, std::size_t holesSoFar, std::string& error)
{
    if (count < 1 || count > HoleLimit) {
        error = "a repeat count must be from 1 to " + std::to_string(HoleLimit) + ", not " + std::to_string(count);
        return false;
    }
    // count is at most HoleLimit by now, so a huge number from the input cannot overflow this sum.
    if (static_cast<int64_t>(holesSoFar) + count > HoleLimit) {
        error = "the repeat makes more than " + std::to_string(HoleLimit) + " holes, the most a job can drill";
        return false;
    }
    return true;
}

bool CheckOneMoreHole(std::size_t holesSoFar, std::string& error)
{
    if (static_cast<int64_t>(holesSoFar) >= HoleLimit) {
        error = "more than " + std::to_string(HoleLimit) + " holes, the most a job can drill";
        return false;
    }
    return true;
}

bool CheckCoordinate(Millimetres coordinate, Resolution resolution, std::string& error)
{
    const double millimetres = coordinate.Value;
    const double millimetresPerUnit = resolution.MillimetresPerUnit;
    if (std::isnan(millimetres)) {
        error = "the coordinate is not a number";
        return false;
    }
    // What 32 bits hold: -2147483648 to 2147483647 units (the driver writes both ends).
    const double largest = 2147483647.0 * millimetresPerUnit;
    const double smallest = -2147483648.0 * millimetresPerUnit;
    // The slack forgives rounding at both ends: at 0.01 mm a unit it is about 0.00002 mm, far
    // below one unit. Infinity fails here too.
    if (!(millimetres <= largest * (1 + 1e-12) && millimetres >= smallest * (1 + 1e-12))) {
        char text[64];
        std::snprintf(text, sizeof text, "%.10g", largest);
        error = std::string("the coordinate is beyond ") + text + " mm, what the driver's units hold";
        return false;
    }
    return true;
}

std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    // substr stops at the end of a text shorter than the mark, so an empty one comes back
    // unchanged.
    return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

std::string Printable(std::string_view text)
{
    constexpr std::size_t Longest = 80;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && shown.size() < Longest; ++i) {
        // Unsigned, since where char is signed byte 0xEF would be negative and print as FFFFFFEF.
        const auto c = static_cast<unsigned char>(text[i]);
        // Doubled, so that a backslash in the input is not taken for the start of an escaped byte.
        if (c == '\\') {
            shown += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            shown += code;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (shown.size() >= Longest) {
        shown += "...";
    }
    return shown;
}

} // namespace tarvolk
