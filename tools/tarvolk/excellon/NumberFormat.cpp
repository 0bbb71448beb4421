/*
 * Settles how a drill file writes its numbers and turns their digits into millimetres.
 * ReadWriterComment gathers hints, which ApplyUnits reads when a units line is applied, so a hint
 * found later does not change the format already set. CoordinateValue reads a field: one with a
 * point carries its own scale, one without takes it from the format's digits and zeros. Where the
 * zeros are not named, DigitEvidence collects what the coordinates show, and ZerosFromDigits picks
 * a mode or says why it cannot.
 */
#include "tools/tarvolk/excellon/NumberFormat.h"

#include <algorithm>
#include <charconv>

#include "tools/tarvolk/lengths/PowersOfTen.h"

namespace tarvolk::excellon {
namespace {

// "2:4" at the start of text.
bool ReadDigitPair(std::string_view text, FormatHints& hints)
{
    int integer = 0;
    int decimals = 0;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), end, integer);
    if (first.ec != std::errc{} || first.ptr == end || *first.ptr != ':') {
        return false;
    }
    // Reading stops at the first character that is not a digit, so in "2:4/ absolute" the rest is
    // left alone; ParseFormatOption checks for such a rest itself.
    const auto second = std::from_chars(first.ptr + 1, end, decimals);
    // Each bounded before they are added: "1999999999:999999999" passes what an int holds.
    if (second.ec != std::errc{} || integer < 0 || decimals < 0 || integer > 18 || decimals > 18 ||
        integer + decimals < 1 || integer + decimals > 18) {
        return false;
    }
    // Written only once both numbers pass, so a malformed pair leaves earlier hints standing.
    hints.IntegerDigits = integer;
    hints.DecimalDigits = decimals;
    return true;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

} // namespace

NumberFormat DefaultFormat(bool inch)
{
    NumberFormat format;
    format.Inch = inch;
    format.IntegerDigits = inch ? 2 : 3;
    format.DecimalDigits = inch ? 4 : 3;
    return format;
}

bool ApplyUnits(const UnitsAndFormat& units, const FormatHints& hints, bool formatForced, NumberFormat& format)
{
    // ReadDigitPair refuses 0:0, so a sum of zero is free to mean that no pair was given.
    const bool hinted = hints.IntegerDigits + hints.DecimalDigits > 0;
    if (units.Keyword) {
        const NumberFormat defaults = DefaultFormat(units.Inch);
        format.IntegerDigits = hinted ? hints.IntegerDigits : defaults.IntegerDigits;
        format.DecimalDigits = hinted ? hints.DecimalDigits : defaults.DecimalDigits;
    }
    format.Inch = units.Inch;
    // Left set, Counts would make CoordinateOfDigits ignore the units and digits given here.
    format.Counts.reset();
    if (!formatForced && units.IntegerDigits >= 0 && units.IntegerDigits + units.DecimalDigits > 0) {
        // The two are held to 18 digits together, the integer digits first: 12:10 becomes 12:6.
        format.IntegerDigits = std::min(units.IntegerDigits, 18);
        format.DecimalDigits = std::min(units.DecimalDigits, 18 - format.IntegerDigits);
    }
    if (units.Zeros.has_value()) {
        format.Zeros = *units.Zeros;
        return true;
    }
    return false;
}

namespace {

// n * 10^exponent, exactly rounded where both are exact doubles.
double Scaled(int64_t n, int exponent)
{
    const auto magnitude = static_cast<double>(n);
    if (exponent >= 0) {
        return magnitude * PowersOfTen[static_cast<std::size_t>(std::min(exponent, 22))];
    }
    // Divides rather than multiplying by a negative power, which a double cannot hold exactly.
    // 10^22 is the largest power of ten it can.
    return magnitude / PowersOfTen[static_cast<std::size_t>(std::min(-exponent, 22))];
}

Millimetres InUnits(double value, bool inch) { return inch ? Inches(value) : Millimetres(value); }

} // namespace

bool CoordinateValue(const Field& field, const NumberFormat& format, Millimetres& value, bool& wider)
{
    wider = false;
    if (field.HasPoint) {
        return DecimalLength(field, format.Inch, value);
    }
    int64_t n = 0;
    if (!IntegerValue(field, n)) {
        return false;
    }
    const auto length = static_cast<int>(field.Digits.size());
    wider = length > format.Width();
    value = CoordinateOfDigits(n, length, format);
    return true;
}

// Out of line, so that both readers of a coordinate get its value from the
// same instructions: x87 rounds where a value leaves its registers. n by
// reference: i386 loads a 64-bit number just stored as two halves (as a
// by-value argument is) only once both have reached memory.
[[gnu::noinline]] Millimetres CoordinateOfDigits(const int64_t& n, int length, const NumberFormat& format)
{
    if (format.Counts) {
        // A short number gets its missing zeros on the right, whatever Zeros says: at width 6,
        // "12" counts as 120000. A longer one is taken as it stands.
        const int padding = length < format.Width() ? format.Width() - length : 0;
        return Millimetres(Scaled(n, padding) * format.Counts->MillimetresPerUnit);
    }
    // With 2:4, "0125" under LZ has its point after two digits: 125 * 10^(2 - 4) = 1.25. Under TZ
    // the length plays no part: 125 / 10^4 = 0.0125.
    const int exponent = format.Zeros == ZerosKept::Leading ? format.IntegerDigits - length : -format.DecimalDigits;
    return InUnits(Scaled(n, exponent), format.Inch);
}

bool DecimalLength(const Field& field, bool inch, Millimetres& value)
{
    double number = 0;
    if (!DecimalValue(field, number)) {
        return false;
    }
    value = InUnits(number, inch);
    return true;
}

Millimetres StepOf(const NumberFormat& format)
{
    if (format.Counts) {
        return ToMillimetres(CoordinateUnits(1), *format.Counts);
    }
    return InUnits(Scaled(1, -std::clamp(format.DecimalDigits, 0, 18)), format.Inch);
}

void ReadWriterComment(std::string_view comment, FormatHints& hints)
{
    if (comment.substr(0, 12) == "FILE_FORMAT=") {
        ReadDigitPair(comment.substr(12), hints);
    } else if (comment.substr(0, 8) == "FORMAT={") {
        // The result is not needed: a comment without a readable pair can still name the zeros and
        // units.
        ReadDigitPair(comment.substr(8), hints);
        // The comment names the zeros left out, the enum those kept, so the two are opposite.
        if (Contains(comment, "suppress leading zeros")) {
            hints.Zeros = ZerosKept::Trailing;
        } else if (Contains(comment, "suppress trailing zeros") || Contains(comment, "keep zeros")) {
            hints.Zeros = ZerosKept::Leading;
        }
        if (Contains(comment, "metric") || Contains(comment, "inch")) {
            hints.Units = Contains(comment, "metric") ? LengthUnit::Millimetre : LengthUnit::Inch;
        }
    }
}

bool ParseFormatOption(const std::string& text, DigitPair& digits, std::string& error)
{
    FormatHints parsed;
    // ReadDigitPair stops after the second number, so the other two tests refuse what may follow
    // it, such as "2:4x" or "2:4:1".
    if (!ReadDigitPair(text, parsed) || text.find_first_not_of("0123456789:") != std::string::npos ||
        std::count(text.begin(), text.end(), ':') != 1) {
        error = "--format takes INTEGER:DECIMAL digits such as 2:4, from 1 to 18 digits in all, not '" + text + "'";
        return false;
    }
    digits = {parsed.IntegerDigits, parsed.DecimalDigits};
    return true;
}

std::string FormatWord(DigitPair digits)
{
    return std::to_string(digits.Integer) + ":" + std::to_string(digits.Decimal);
}

void DigitEvidence::Add(const Field& field, int width)
{
    const std::size_t length = field.Digits.size();
    const bool shorter = static_cast<int>(length) < width;
    Any = true;
    // A lone 0 is zero in either mode and shows nothing, hence more than one digit.
    StartWithZero = StartWithZero || (length > 1 && field.Digits[0] == '0');
    ShortEndInZero = ShortEndInZero || (shorter && field.Digits.back() == '0' && length > 1);
    Short = Short || shorter;
    MinWidth = std::min(MinWidth, length);
    MaxWidth = std::max(MaxWidth, length);
    // Kept whatever the width, so that AtWidth can judge the same coordinates again without the
    // fields.
    if (length > 1 && field.Digits.back() == '0') {
        ShortestEndInZero = std::min(ShortestEndInZero, length);
    }
}

DigitEvidence DigitEvidence::AtWidth(int width) const
{
    DigitEvidence at = *this;
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    // Some coordinate is short exactly when the shortest is: "1250" is short at width 6 but not at
    // width 4.
    at.Short = Any && MinWidth < w;
    at.ShortEndInZero = Any && ShortestEndInZero < w;
    return at;
}

bool ZerosFromDigits(const DigitEvidence& evidence, int width, ZerosKept& zeros, std::string& reason)
{
    const std::string digits = std::to_string(width) + " digits";
    if (evidence.StartWithZero && evidence.ShortEndInZero) {
        reason = "some coordinates start with 0, as when leading zeros are kept, and some shorter than " + digits +
                 " end in 0, as when trailing zeros are kept";
        return false;
    }
    // At 6 digits, "0125" means leading zeros kept and "1250" trailing ones; "125" alone also
    // gives Trailing. If all have exactly 6 digits, either mode gives the same value (2 - 6 = -4
    // under 2:4), and Leading is taken.
    zeros = !evidence.ShortEndInZero && (evidence.StartWithZero || !evidence.Short) ? ZerosKept::Leading
                                                                                    : ZerosKept::Trailing;
    if (evidence.StartWithZero) {
        reason = "coordinates start with 0";
    } else if (evidence.ShortEndInZero) {
        reason = "coordinates shorter than " + digits + " end in 0";
    } else if (!evidence.Short && evidence.MaxWidth > static_cast<std::size_t>(width)) {
        reason = "no coordinate has fewer than " + digits; // some have more: "all" would not be so
    } else if (!evidence.Short) {
        reason = "every coordinate has all " + digits;
    } else {
        reason = "no coordinate starts with 0";
        if (evidence.MinWidth != evidence.MaxWidth) {
            reason += " and their widths vary (" + std::to_string(evidence.MinWidth) + " to " +
                      std::to_string(evidence.MaxWidth) + " digits)";
        }
    }
    return true;
}

std::string DescribeFormat(const NumberFormat& format)
{
    return std::string(format.Zeros == ZerosKept::Leading ? "LZ (trailing zeros left out)"
                                                          : "TZ (leading zeros left out)") +
           ", format " + std::to_string(format.IntegerDigits) + ":" + std::to_string(format.DecimalDigits) +
           (format.Inch ? " inch" : " metric");
}

void SizeTemplate::Add(const Field& size)
{
    const std::size_t point = size.Digits.find('.');
    if (Example.empty()) {
        Example = std::string(size.Digits);
    }
    if (point == std::string_view::npos) {
        Agree = false;
        return;
    }
    const auto integer = static_cast<int>(point);
    const auto decimals = static_cast<int>(size.Digits.size() - point - 1);
    // Compared before being stored; a negative count marks the first size, which has nothing to
    // match. Once false, Agree stays false.
    Agree = Agree && (IntegerDigits < 0 || (integer == IntegerDigits && decimals == DecimalDigits));
    IntegerDigits = integer;
    DecimalDigits = decimals;
    // A single 0 before the point, as in "0.8", is ordinary writing; "000.02756" has 3 integer
    // digits and 9 - 3 - 1 = 5 decimals, and counts as padded.
    Padded = Padded || (integer >= 2 && size.Digits[0] == '0');
}

} // namespace tarvolk::excellon
