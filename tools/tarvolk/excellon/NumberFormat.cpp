#include "tools/tarvolk/excellon/NumberFormat.h"

#include <algorithm>
#include <charconv>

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
    const auto second = std::from_chars(first.ptr + 1, end, decimals);
    if (second.ec != std::errc{} || integer < 0 || decimals < 0 || integer + decimals < 1 || integer + decimals > 18) {
        return false;
    }
    hints.IntegerDigits = integer;
    hints.DecimalDigits = decimals;
    return true;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

} // namespace

bool ReadUnitsLine(std::string_view line, const FormatHints& hints, bool formatForced, NumberFormat& format)
{
    format.Inch = line.substr(0, 4) == "INCH";
    format.IntegerDigits = hints.IntegerDigits + hints.DecimalDigits > 0 ? hints.IntegerDigits : format.Inch ? 2 : 3;
    format.DecimalDigits = hints.IntegerDigits + hints.DecimalDigits > 0 ? hints.DecimalDigits : format.Inch ? 4 : 3;
    // An explicit number format such as 000.000 or 00.0000.
    const std::size_t zeros = line.find('0');
    const std::size_t point = line.find('.', zeros == std::string_view::npos ? line.size() : zeros);
    if (!formatForced && zeros != std::string_view::npos && point != std::string_view::npos) {
        const std::size_t after = line.find_first_not_of('0', point + 1);
        format.IntegerDigits = static_cast<int>(point - zeros);
        format.DecimalDigits = static_cast<int>((after == std::string_view::npos ? line.size() : after) - point - 1);
    }
    if (Contains(line, ",TZ") || Contains(line, ",LZ")) {
        format.LeadingZerosKept = Contains(line, ",LZ");
        return true;
    }
    return false;
}

void ReadWriterComment(std::string_view comment, FormatHints& hints)
{
    if (comment.substr(0, 12) == "FILE_FORMAT=") {
        ReadDigitPair(comment.substr(12), hints);
    } else if (comment.substr(0, 8) == "FORMAT={") {
        ReadDigitPair(comment.substr(8), hints);
        if (Contains(comment, "suppress leading zeros")) {
            hints.LeadingZerosKept = 0;
        } else if (Contains(comment, "suppress trailing zeros") || Contains(comment, "keep zeros")) {
            hints.LeadingZerosKept = 1;
        }
    }
}

bool ParseFormatOption(const std::string& text, FormatHints& hints)
{
    FormatHints parsed;
    if (!ReadDigitPair(text, parsed) || text.find_first_not_of("0123456789:") != std::string::npos ||
        std::count(text.begin(), text.end(), ':') != 1) {
        return false;
    }
    hints.IntegerDigits = parsed.IntegerDigits;
    hints.DecimalDigits = parsed.DecimalDigits;
    return true;
}

bool ParseZerosOption(const std::string& text, FormatHints& hints)
{
    if (text != "lz" && text != "tz" && text != "LZ" && text != "TZ") {
        return false;
    }
    hints.LeadingZerosKept = text == "lz" || text == "LZ" ? 1 : 0;
    return true;
}

void DigitEvidence::Add(const Field& field, int width)
{
    const std::size_t length = field.Digits.size();
    const bool shorter = static_cast<int>(length) < width;
    Any = true;
    StartWithZero = StartWithZero || (length > 1 && field.Digits[0] == '0');
    ShortEndInZero = ShortEndInZero || (shorter && field.Digits.back() == '0' && length > 1);
    Short = Short || shorter;
    MinWidth = std::min(MinWidth, length);
    MaxWidth = std::max(MaxWidth, length);
}

bool ZerosFromDigits(const DigitEvidence& evidence, int width, bool& leadingZerosKept, std::string& reason)
{
    const std::string digits = std::to_string(width) + " digits";
    if (evidence.StartWithZero && evidence.ShortEndInZero) {
        reason = "some coordinates start with 0, as when leading zeros are kept, and some shorter than " + digits +
                 " end in 0, as when trailing zeros are kept";
        return false;
    }
    leadingZerosKept = !evidence.ShortEndInZero && (evidence.StartWithZero || !evidence.Short);
    if (evidence.StartWithZero) {
        reason = "coordinates start with 0";
    } else if (evidence.ShortEndInZero) {
        reason = "coordinates shorter than " + digits + " end in 0";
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
    return std::string(format.LeadingZerosKept ? "LZ (trailing zeros left out)" : "TZ (leading zeros left out)") +
           ", format " + std::to_string(format.IntegerDigits) + ":" + std::to_string(format.DecimalDigits) +
           (format.Inch ? " inch" : " metric");
}

} // namespace tarvolk::excellon
