#include "tools/tarvolk/job/DrillUnits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/lengths/PowersOfTen.h"

namespace tarvolk {
namespace {

std::string Shortest(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

} // namespace

bool ParseResolution(const std::string& text, Resolution& resolution, std::string& error)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (failure != std::errc{} || stop != end || !std::isfinite(value) || !(value > 0)) {
        error = "--resolution takes millimetres per unit greater than 0, not '" + text + "'";
        return false;
    }
    resolution.MillimetresPerUnit = value;
    return true;
}

int DigitsNeeded(int64_t value)
{
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int digits = 1;
    for (uint64_t limit = 10; digits < 19 && magnitude >= limit; limit *= 10) {
        ++digits; // comparisons: a 64-bit division is a library call on i386
    }
    return digits;
}

int64_t FirstTooWide(int32_t digits)
{
    constexpr auto Widest = static_cast<int32_t>(std::size(IntegerPowersOfTen) - 1);
    return digits > Widest ? INT64_MAX : IntegerPowersOfTen[std::max(digits, 0)];
}

bool ToUnits(Millimetres length, Resolution resolution, int32_t& units)
{
    const double rounded = NearestUnits(length, resolution);
    if (!FitsUnits(rounded)) {
        return false;
    }
    units = static_cast<int32_t>(rounded);
    return true;
}

std::string HeaderMismatch(Resolution units, int32_t digits, int32_t formatStyle)
{
    const double resolution = units.MillimetresPerUnit;
    if (!StyleWritesExtendedHeader(formatStyle)) {
        return ""; // the standard header (and no header) names no format
    }
    const double decimals = std::round(-std::log10(resolution));
    const std::string header = "the header says METRIC,LZ,000.00 (3 integer digits of millimetres)";
    if (std::fabs(std::pow(10.0, -decimals) / resolution - 1) > 1e-9) {
        return header + ", but a unit of " + Shortest(resolution) +
               " mm is no power of ten, so a reader would scale every coordinate wrongly";
    }
    const int integerDigits = digits - static_cast<int>(decimals);
    if (integerDigits == 3) {
        return "";
    }
    const int fitting = static_cast<int>(decimals) + 3;
    return header + ", but with " + std::to_string(digits) + " digits of " + Shortest(resolution) +
           " mm a coordinate has " + std::to_string(integerDigits) +
           ": a reader taking the header at its word would misplace every hole" +
           (fitting >= 1 && fitting <= 8 ? "; --number-of-digits " + std::to_string(fitting) + " fits" : "");
}

} // namespace tarvolk
