#include "tools/tarvolk/job/HoleList.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/files/WholeFile.h"

namespace tarvolk {
namespace {

bool Separator(char c) { return c == ',' || c == ';' || c == '\t'; }

// The fields separated by ',', ';' or tabs; returns how many there are, of
// which the first three are kept.
std::size_t SplitFields(std::string_view line, std::string_view (&fields)[3])
{
    std::size_t count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || Separator(line[i])) {
            if (count < 3) {
                fields[count] = excellon::Trim(line.substr(start, i - start));
            }
            ++count;
            start = i + 1;
        }
    }
    return count;
}

// Plain decimals of up to 9 digits, the hole list's usual numbers: m / 10^k
// with m and 10^k exact doubles, so one correctly rounded division gives
// what from_chars gives. That holds where doubles are computed as doubles
// (FLT_EVAL_METHOD 0: CMakeLists.txt compiles this file for SSE on i386).
bool PlainDecimal(std::string_view text, double& value)
{
#if FLT_EVAL_METHOD == 0
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text[0] == '-';
    uint32_t mantissa = 0; // 32 bits: 64-bit arithmetic is slow on i386
    int digits = 0;        // from the first that is not 0
    int decimals = -1;     // after the point; -1 before it
    bool anyDigit = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && digits < 9 && decimals < 15) {
            mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
            digits += mantissa != 0 ? 1 : 0;
            decimals += decimals >= 0 ? 1 : 0;
            anyDigit = true;
        } else {
            return false; // for from_chars to decide
        }
    }
    if (!anyDigit) {
        return false;
    }
    const double magnitude = static_cast<double>(mantissa) / PowersOfTen[decimals < 0 ? 0 : decimals];
    value = negative ? -magnitude : magnitude;
    return true;
#else
    (void)text;
    (void)value;
    return false;
#endif
}

// A decimal number with '.', whatever the locale; a leading '+' is allowed.
bool ParseNumber(std::string_view text, double& value)
{
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    if (PlainDecimal(text, value)) {
        return true;
    }
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return !text.empty() && failure == std::errc{} && stop == end && std::isfinite(value);
}

// The usual line in one pass: three plain decimals (a sign, up to nine
// digits, a point), one separator between each two, blanks around them.
// Anything else is left to the general reading, which gives the same values.
bool UsualLine(std::string_view line, double (&values)[3])
{
#if FLT_EVAL_METHOD == 0
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const char* p = line.data();
    const char* const end = p + line.size();
    const auto digitsHere = [&](uint32_t& mantissa) {
        const char* start = p;
        for (; p < end && static_cast<unsigned>(*p - '0') < 10U; ++p) {
            mantissa = mantissa * 10U + static_cast<uint32_t>(*p - '0'); // wraps past 9 digits: refused below
        }
        return static_cast<int>(p - start);
    };
    for (int i = 0; i < 3; ++i) {
        const bool negative = p < end && *p == '-';
        p += negative ? 1 : 0;
        uint32_t mantissa = 0;
        const int integerDigits = digitsHere(mantissa);
        int decimals = 0;
        if (p < end && *p == '.') {
            ++p;
            decimals = digitsHere(mantissa);
        }
        if (integerDigits + decimals == 0 || integerDigits + decimals > 9) {
            return false;
        }
        const double magnitude = static_cast<double>(mantissa) / PowersOfTen[decimals];
        values[i] = negative ? -magnitude : magnitude;
        while (p < end && *p == ' ') {
            ++p;
        }
        if (i < 2 && (p == end || !Separator(*p))) {
            return false;
        }
        p += i < 2 ? 1 : 0;
        while (i < 2 && p < end && *p == ' ') {
            ++p;
        }
    }
    return p == end;
#else
    (void)line;
    (void)values;
    return false;
#endif
}

// Whether a field is a number of any kind, "nan" and "inf" included: a
// header has none.
bool LooksNumeric(std::string_view text)
{
    double value = 0;
    const std::string_view number = !text.empty() && text[0] == '+' ? text.substr(1) : text;
    const auto [stop, failure] = std::from_chars(number.data(), number.data() + number.size(), value);
    return stop != number.data() || failure == std::errc::result_out_of_range;
}

// A header: three fields, none empty, none a number.
bool IsHeader(const std::string_view (&fields)[3])
{
    return std::none_of(std::begin(fields), std::end(fields),
                        [](std::string_view field) { return field.empty() || LooksNumeric(field); });
}

// Why a list gave no holes.
std::string NoHoles(const std::string& name, bool header, int lines)
{
    return name + ": no holes: " +
           (lines == 0 ? "the file is empty"
            : header   ? "only a header"
                       : "only comments and blank lines");
}

// The line without its comment and surrounding blanks.
std::string_view Content(std::string_view line)
{
    const void* hash = std::memchr(line.data(), '#', line.size());
    if (hash != nullptr) {
        line = line.substr(0, static_cast<std::size_t>(static_cast<const char*>(hash) - line.data()));
    }
    return excellon::Trim(line);
}

} // namespace

bool ParseHoleList(const std::string& text, const std::string& name, LengthUnit unit, HoleList& list,
                   std::string& error)
{
    const double scale = unit == LengthUnit::Inch ? 25.4 : 1.0;
    const std::string_view all = WithoutByteOrderMark(text);
    int lineNumber = 0;
    bool seenData = false;
    bool header = false;
    list.Holes.clear();
    list.Holes.reserve(text.size() / 16);
    for (std::size_t start = 0; start < all.size();) {
        const void* newline = std::memchr(all.data() + start, '\n', all.size() - start);
        const std::size_t stop =
            newline == nullptr ? all.size() : static_cast<std::size_t>(static_cast<const char*>(newline) - all.data());
        const std::string_view line = Content(all.substr(start, stop - start));
        start = stop + 1;
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        double values[3] = {};
        std::string_view fields[3];
        const bool usual = UsualLine(line, values);
        const std::size_t count = usual ? 3 : SplitFields(line, fields);
        const bool numeric = usual || (count == 3 && ParseNumber(fields[0], values[0]) &&
                                       ParseNumber(fields[1], values[1]) && ParseNumber(fields[2], values[2]));
        const auto where = [&] { return name + ":" + std::to_string(lineNumber) + ": "; };
        if (!numeric) {
            if (!seenData && count == 3 && IsHeader(fields)) {
                seenData = true; // a header line
                header = true;
                continue;
            }
            error = where() + (count != 3 ? "expected x, y, diameter (3 fields), found " + std::to_string(count)
                                          : "not a number: '" + Printable(line) + "'");
            return false;
        }
        seenData = true;
        if (values[2] <= 0) {
            error = where() + "the diameter must be greater than 0";
            return false;
        }
        list.Holes.push_back({values[0] * scale, values[1] * scale, values[2] * scale, lineNumber, 0});
    }
    if (list.Holes.empty()) {
        error = NoHoles(name, header, lineNumber);
        return false;
    }
    return true;
}

bool ReadHoleList(const std::string& path, LengthUnit unit, HoleList& list, std::string& error)
{
    std::string content;
    if (!ReadWholeFile(path, content, error)) {
        return false;
    }
    return ParseHoleList(content, path == "-" ? "<stdin>" : path, unit, list, error);
}

namespace {

// "%.4f" of value into out: by integers where the product with 10^4 is
// clearly not near a tie (what printf rounds exactly), else by to_chars.
void AppendFourDecimals(double value, std::string& out)
{
    const double scaled = std::fabs(value) * 10000.0;
    const double rounded = std::round(scaled);
    if (scaled < 2147483647.0 && std::fabs(scaled - rounded) < 0.4999) {
        const auto units = static_cast<uint32_t>(rounded);
        char text[16];
        char* p = text + sizeof text;
        uint32_t rest = units;
        for (int i = 0; i < 4; ++i) {
            *--p = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        *--p = '.';
        do {
            *--p = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (std::signbit(value)) {
            *--p = '-';
        }
        out.append(p, text + sizeof text);
        return;
    }
    char field[64];
    const auto written = std::to_chars(field, field + sizeof field, value, std::chars_format::fixed, 4);
    out.append(field, written.ptr);
}

} // namespace

std::string FormatHoleList(const std::vector<ListedHole>& holes, const std::string& comment)
{
    std::string out;
    out.reserve(holes.size() * 28 + comment.size() + 32);
    if (!comment.empty()) {
        out += "# " + comment + "\n";
    }
    out += "x,y,diameter\n";
    for (const ListedHole& h : holes) {
        AppendFourDecimals(h.X, out);
        out += ',';
        AppendFourDecimals(h.Y, out);
        out += ',';
        AppendFourDecimals(h.Diameter, out);
        out += '\n';
    }
    return out;
}

} // namespace tarvolk
