#include "tools/tarvolk/job/DrillUnits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/job/OptionNumber.h"
#include "tools/tarvolk/lengths/PowersOfTen.h"

namespace tarvolk {
namespace {

// Fixed notation keeps small values free of exponents in messages; the second call takes over only
// when that form overruns the buffer.
std::string Shortest(double value)
{
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (result.ec != std::errc{}) {
        result = std::to_chars(text, text + sizeof text, value); // shortest: never too long for 64
    }
    return {text, result.ptr};
}

// A unit finer than a nanometre or coarser than a metre is no machine's;
// such a value is a typo (1e-30 for 1e-3), and it would put every hole
// of a map at one point.
constexpr double FinestResolution = 1e-6;
constexpr double CoarsestResolution = 1000;

} // namespace

bool ParseResolution(const std::string& text, Resolution& resolution, std::string& error)
{
    double value = 0;
    if (!ParseOptionNumber(text, NumberFloor::AboveZero, value)) {
        error = "--resolution takes millimetres per unit greater than 0, not '" + text + "'";
        return false;
    }
    if (value < FinestResolution || value > CoarsestResolution) {
        error = "--resolution takes millimetres per unit from 0.000001 to 1000, not '" + text + "'";
        return false;
    }
    resolution.MillimetresPerUnit = value;
    return true;
}

int DigitsNeeded(int64_t value)
{
    // Negating after the cast to unsigned keeps INT64_MIN defined: it becomes 2^63, which an
    // int64_t cannot hold.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int digits = 1;
    // For 250 the limits 10 and 100 are reached and 1000 is not, giving 3. Stopping at 19 digits
    // covers 2^63 and ends before limit could pass 10^19, the last power that fits 64 bits.
    for (uint64_t limit = 10; digits < 19 && magnitude >= limit; limit *= 10) {
        ++digits; // comparisons: a 64-bit division is a library call on i386
    }
    return digits;
}

int64_t FirstTooWide(int32_t digits)
{
    // Digit counts beyond the table give INT64_MAX, and negative ones are clamped to its first
    // entry, so the index stays in range. Five digits give 100000, since 99999 still fits.
    constexpr auto Widest = static_cast<int32_t>(std::size(IntegerPowersOfTen) - 1);
    return digits > Widest ? INT64_MAX : IntegerPowersOfTen[std::max(digits, 0)];
}

bool ToUnits(Millimetres length, Resolution resolution, int32_t& units)
{
    // The quotient as NearestUnits computes it, rounded to a double as the
    // argument of std::round is.
    return NearestWholeUnits(length.Value / resolution.MillimetresPerUnit, units);
}

std::string HeaderMismatch(Resolution units, int32_t digits, FormatStyle formatStyle)
{
    const double resolution = units.MillimetresPerUnit;
    if (!StyleWritesExtendedHeader(formatStyle)) {
        return ""; // the standard header (and no header) names no format
    }
    const double decimals = std::round(-std::log10(resolution));
    const std::string header = "the header says METRIC,LZ,000.00: 3 integer digits and 2 decimals of millimetres";
    const std::string ways = "; write the standard style, which has no header (--excellon-format standard), or "
                             "--allow-header-mismatch to write it anyway";
    if (std::fabs(std::pow(10.0, -decimals) / resolution - 1) > 1e-9) {
        return header + ", but a unit of " + Shortest(resolution) +
               " mm is no power of ten, so every reader would scale every coordinate wrongly" + ways;
    }
    if (decimals > 2) {
        return header + ", but a unit of " + Shortest(resolution) + " mm needs " +
               std::to_string(static_cast<int>(decimals)) +
               " decimals: readers differ on such numbers, those that follow the integer digits (as libgerbv) "
               "reading them right, those that follow the decimals reading them 10 times or more too far, or "
               "cutting their last digits" +
               ways;
    }
    const int integerDigits = digits - static_cast<int>(decimals);
    if (integerDigits == 3) {
        return "";
    }
    const int fitting = static_cast<int>(decimals) + 3;
    return header + ", but with " + std::to_string(digits) + " digits of " + Shortest(resolution) +
           " mm a coordinate has " + std::to_string(integerDigits) +
           ": a reader taking the header at its word would misplace every hole (--number-of-digits " +
           std::to_string(fitting) + " fits)" + ways;
}

} // namespace tarvolk
