#include "tools/tarvolk/job/HoleList.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/job/ListInput.h"
#include "tools/tarvolk/lengths/PowersOfTen.h"

namespace tarvolk {
namespace {

using excellon::Trim;

bool Separator(char c) { return c == ',' || c == ';' || c == '\t'; }

// Plain decimals of up to 9 digits, the hole list's usual numbers: m / 10^k
// with m and 10^k exact doubles, so one correctly rounded division gives
// what from_chars gives. That holds where doubles are computed as doubles
// (FLT_EVAL_METHOD 0: CMakeLists.txt compiles this file for SSE on i386).
bool PlainDecimal(std::string_view text, double& value)
{
#if FLT_EVAL_METHOD == 0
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

bool ParseNumber(std::string_view text, double& value);

// A number with a decimal comma at comma: one comma, and no point.
bool DecimalCommaNumber(std::string_view text, std::size_t comma, double& value)
{
    if (text.find_first_of(".,", comma + 1) != std::string_view::npos ||
        text.substr(0, comma).find('.') != std::string_view::npos) {
        return false;
    }
    std::string pointed(text);
    pointed[comma] = '.';
    return ParseNumber(pointed, value);
}

// A decimal number with '.' (or a decimal comma), whatever the locale; a
// leading '+' is allowed.
bool ParseNumber(std::string_view text, double& value)
{
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
        return DecimalCommaNumber(text, comma, value);
    }
    if (PlainDecimal(text, value)) {
        return true;
    }
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return !text.empty() && failure == std::errc{} && stop == end && std::isfinite(value);
}

// The last diameters read, each by its digits: a list has few, and a
// division takes as long as the rest of the line.
class RecentDiameters {
public:
    double Value(uint32_t mantissa, int decimals)
    {
        Known& known = Known_[(mantissa ^ (mantissa >> 4) ^ (mantissa >> 8)) % Known_.size()];
        if (known.Mantissa != mantissa || known.Decimals != decimals) {
            known = {mantissa, decimals, static_cast<double>(mantissa) / PowersOfTen[decimals]};
        }
        return known.Value;
    }

private:
    struct Known {
        uint32_t Mantissa = 0;
        int Decimals = -1;
        double Value = 0;
    };
    std::array<Known, 16> Known_{};
};

// The usual fields of a line from p on: three plain decimals (a sign, up
// to nine digits, a point), the same separator between each two, blanks
// around them. Where they end, past any blanks; nullptr where they are not
// such fields. Anything else is left to the general reading, which gives
// the same values.
const char* UsualFields(const char* p, const char* const end, double (&values)[3], RecentDiameters& diameters)
{
#if FLT_EVAL_METHOD == 0
    char separator = 0;
    for (int i = 0; i < 3; ++i) {
        const bool negative = p < end && *p == '-';
        p += negative ? 1 : 0;
        uint32_t mantissa = 0; // wraps past 9 digits: refused below
        const char* const first = p;
        for (; p < end && static_cast<unsigned>(*p - '0') < 10U; ++p) {
            mantissa = mantissa * 10U + static_cast<uint32_t>(*p - '0');
        }
        const auto integerDigits = static_cast<int>(p - first);
        int decimals = 0;
        if (p < end && *p == '.') {
            const char* const point = ++p;
            for (; p < end && static_cast<unsigned>(*p - '0') < 10U; ++p) {
                mantissa = mantissa * 10U + static_cast<uint32_t>(*p - '0');
            }
            decimals = static_cast<int>(p - point);
        }
        if (integerDigits + decimals == 0 || integerDigits + decimals > 9) {
            return nullptr;
        }
        const double magnitude =
            i == 2 ? diameters.Value(mantissa, decimals) : static_cast<double>(mantissa) / PowersOfTen[decimals];
        values[i] = negative ? -magnitude : magnitude;
        while (p < end && *p == ' ') {
            ++p;
        }
        if (i == 2) {
            break;
        }
        if (p == end || !Separator(*p) || (separator != 0 && *p != separator)) {
            return nullptr;
        }
        separator = *p++;
        while (p < end && *p == ' ') {
            ++p;
        }
    }
    return p;
#else
    (void)p;
    (void)end;
    (void)values;
    (void)diameters;
    return nullptr;
#endif
}

// The usual line, trimmed.
bool UsualLine(std::string_view line, double (&values)[3], RecentDiameters& diameters)
{
    const char* const end = line.data() + line.size();
    return UsualFields(line.data(), end, values, diameters) == end;
}

// A usual line read where it stands in the text, in one pass: blanks, its
// fields, blanks, the carriage returns of a CR LF, its line feed. Its
// length with the feed, or 0 for the line reader to give it.
std::size_t UsualLineAhead(std::string_view ahead, double (&values)[3], RecentDiameters& diameters)
{
    const char* p = ahead.data();
    const char* const end = p + ahead.size();
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    p = UsualFields(p, end, values, diameters);
    if (p == nullptr) {
        return 0;
    }
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    while (p < end && *p == '\r') {
        ++p;
    }
    return p < end && *p == '\n' ? static_cast<std::size_t>(p + 1 - ahead.data()) : 0;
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

// A field without its blanks and, where it is quoted whole, its quotes.
std::string_view Unquoted(std::string_view field)
{
    field = Trim(field);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        return Trim(field.substr(1, field.size() - 2));
    }
    return field;
}

// A line's fields, where they are not three.
std::string FieldCountError(std::string_view content, char separator, std::size_t count)
{
    std::string error = "expected x, y, diameter (3 fields), found " + std::to_string(count);
    if (separator == ',' && count > 3 && content.find('.') == std::string_view::npos) {
        error += "; with decimal commas, separate the fields by ';' or tabs";
    }
    return error;
}

std::string TooLongForAList()
{
    return PastMostBytes(MostListBytes) + "; a hole list is far shorter (at most " + std::to_string(HoleLimit) +
           " holes)";
}

struct ListReading {
    const std::string& Name;
    LengthUnit Unit;
    HoleList& List;
    std::string& Error;
    int Line = 0;
    bool SeenData = false;
    bool Header = false;
    char Separator = '\0'; // named by a first line "sep=;", else each line's own

    bool Fail(const std::string& what)
    {
        Error = Name + ":" + std::to_string(Line) + ": " + what;
        return false;
    }

    bool Add(const double (&values)[3])
    {
        SeenData = true;
        if (static_cast<int64_t>(List.Holes.size()) >= HoleLimit) {
            std::string limit;
            CheckOneMoreHole(List.Holes.size(), limit);
            return Fail(limit);
        }
        if (values[2] <= 0) {
            return Fail("the diameter must be greater than 0");
        }
        List.Holes.push_back({InUnit(values[0], Unit), InUnit(values[1], Unit), InUnit(values[2], Unit), Line});
        return true;
    }

    // A line the usual reading did not take: quotes, decimal commas,
    // comments, a header, or an error.
    bool Other(std::string_view line)
    {
        bool unclosed = false;
        const std::string_view content = ListLineContent(line, unclosed);
        if (unclosed) {
            return Fail("a quoted field does not close on its line: '" + Printable(content) + "'");
        }
        if (content.empty()) {
            return true;
        }
        if (!SeenData && Separator == '\0' && NamedSeparator(content) != '\0') {
            Separator = NamedSeparator(content);
            return true;
        }
        const char separator = Separator != '\0' ? Separator : ListSeparatorOf(content);
        std::string_view fields[3];
        const std::size_t count = SplitListCells(content, separator, fields);
        if (count == 0) {
            return true; // a blank row of a spreadsheet
        }
        double values[3] = {};
        if (count == 3 && ParseNumber(fields[0], values[0]) && ParseNumber(fields[1], values[1]) &&
            ParseNumber(fields[2], values[2])) {
            return Add(values);
        }
        if (!SeenData && count == 3 && IsHeader(fields)) {
            SeenData = true;
            Header = true;
            return true;
        }
        return Fail(count != 3 ? FieldCountError(content, separator, count)
                               : "not a number: '" + Printable(content) + "'");
    }
};

} // namespace

std::string_view ListLineContent(std::string_view line, bool& unclosed)
{
    unclosed = false;
    if (std::memchr(line.data(), '"', line.size()) == nullptr) {
        const void* hash = std::memchr(line.data(), '#', line.size());
        if (hash != nullptr) {
            line = line.substr(0, static_cast<std::size_t>(static_cast<const char*>(hash) - line.data()));
        }
        return Trim(line);
    }
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            line = line.substr(0, i);
            break;
        }
    }
    unclosed = quoted;
    return Trim(line);
}

char ListSeparatorOf(std::string_view content)
{
    bool quoted = false;
    bool tab = false;
    for (const char c : content) {
        quoted = c == '"' ? !quoted : quoted;
        if (!quoted && c == ';') {
            return ';';
        }
        tab = tab || (!quoted && c == '\t');
    }
    return tab ? '\t' : ',';
}

std::size_t SplitListCells(std::string_view content, char separator, std::span<std::string_view> cells)
{
    std::size_t count = 0;
    std::size_t filled = 0;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= content.size(); ++i) {
        if (i < content.size() && content[i] == '"') {
            quoted = !quoted;
        } else if (i == content.size() || (!quoted && content[i] == separator)) {
            const std::string_view cell = Unquoted(content.substr(start, i - start));
            if (count < cells.size()) {
                cells[count] = cell;
            }
            ++count;
            filled = cell.empty() ? filled : count;
            start = i + 1;
        }
    }
    return filled;
}

char NamedSeparator(std::string_view content)
{
    content = Unquoted(content);
    const bool named = (content.size() == 4 || content.size() == 5) && (content[0] | 0x20) == 's' &&
                       (content[1] | 0x20) == 'e' && (content[2] | 0x20) == 'p' && content[3] == '=';
    return !named ? '\0' : content.size() == 5 ? content[4] : '\t'; // "sep=" and a tab, trimmed off
}

bool ParseListNumber(std::string_view text, double& value) { return ParseNumber(text, value); }

bool ParseHoleLines(excellon::LineReader& lines, const std::string& name, LengthUnit unit, HoleList& list,
                    std::string& error, const TextInput* input)
{
    ListReading reading{name, unit, list, error};
    list.Holes.clear();
    lines.DropLinesGiven(); // a list is read once, its numbers copied
    int number = 0;
    std::string_view line;
    double values[3] = {};
    RecentDiameters diameters;
    for (;;) {
        // The usual line where it stands; the first may begin with a byte
        // order mark. The reader reads more only in NextRaw, where the
        // input stops, and the line it then gives ends the list.
        if (const std::size_t length = lines.LinesGiven() > 0 && reading.Separator == '\0'
                                           ? UsualLineAhead(lines.Ahead(), values, diameters)
                                           : 0;
            length > 0) {
            reading.Line = lines.Took(length);
            if (!reading.Add(values)) {
                return false;
            }
            continue;
        }
        if (!lines.NextRaw(number, line)) {
            break;
        }
        reading.Line = number;
        if (input != nullptr && input->Stopped()) {
            return reading.Fail(TooLongForAList());
        }
        line = Trim(number == 1 ? WithoutByteOrderMark(line) : line);
        const bool usual = reading.Separator == '\0' && UsualLine(line, values, diameters); // a named separator decides
        if (!(usual ? reading.Add(values) : reading.Other(line))) {
            return false;
        }
    }
    if (input != nullptr && input->Stopped()) {
        ++reading.Line;
        return reading.Fail(TooLongForAList());
    }
    if (list.Holes.empty()) {
        list.NoHoles = NoHoles(name, reading.Header, reading.Line);
        error = list.NoHoles;
        return false;
    }
    return true;
}

bool ParseHoleList(const std::string& text, const std::string& name, LengthUnit unit, HoleList& list,
                   std::string& error)
{
    std::string decoded;
    std::string_view utf8;
    if (!DecodedText(text, name, decoded, utf8, error)) {
        return false;
    }
    list.Holes.reserve(std::min<std::size_t>(utf8.size() / 16, HoleLimit + 1));
    excellon::LineReader lines(utf8);
    return ParseHoleLines(lines, name, unit, list, error);
}

bool ReadHoleList(const std::string& path, LengthUnit unit, HoleList& list, std::string& error)
{
    TextInput input;
    if (!OpenList(input, path, error)) {
        return false;
    }
    std::string text;
    text.reserve(input.FirstRoom());
    list.Holes.reserve(std::min<std::size_t>(input.SizeHint() / 16, HoleLimit + 1));
    return ParseInputLines(
        input, text,
        [&](excellon::LineReader& lines) { return ParseHoleLines(lines, input.Name(), unit, list, error, &input); },
        error);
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
        AppendFourDecimals(h.X.Value, out);
        out += ',';
        AppendFourDecimals(h.Y.Value, out);
        out += ',';
        AppendFourDecimals(h.Diameter.Value, out);
        out += '\n';
    }
    return out;
}

} // namespace tarvolk
