/*
 * Reads an Excellon drill file line by line into a list of holes in millimetres, each with its
 * diameter and source line. Lines are stripped of comments and blanks, then tested in a fixed
 * order: header, units and modes first, then tools, then coordinates and repeats. Units, position,
 * tool and mode carry over from line to line, so the order of the tests and of the lines matters.
 * Routed paths and slots are counted and reported as notes, while input it cannot place stops the
 * import with a message naming the line.
 */
#include "ExcellonImport.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <map>
#include <sstream>

#include "ReaderChecks.h"
#include "ToolFitting.h"

namespace tarvolk {
namespace {

// Holds for coordinates without a decimal point. The defaults apply until a unit line changes
// them.
struct NumberFormat {
    bool Inch = true;
    bool LeadingZerosKept = true; // LZ: trailing zeros may be missing
    int IntegerDigits = 2;
    int DecimalDigits = 4;
};

std::string Upper(std::string s)
{
    for (char& c : s) {
        // toupper is undefined for negative values, which a plain char can have for bytes above
        // 127, hence the cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// A number field at line[pos]: sign, digits, maybe a decimal point.
bool ReadField(const std::string& line, std::string::size_type& pos, std::string& field)
{
    // pos moves past the sign and digits even when the result is false. A lone sign or nothing at
    // all is no number.
    const std::string::size_type start = pos;
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
        ++pos;
    }
    while (pos < line.size() && (std::isdigit(static_cast<unsigned char>(line[pos])) != 0 || line[pos] == '.')) {
        ++pos;
    }
    field = line.substr(start, pos - start);
    return !field.empty() && field != "+" && field != "-";
}

double Decimal(const std::string& text)
{
    std::istringstream in(text);
    // A stream starts with the global locale, which may expect a decimal comma. The classic one
    // reads the point.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return value;
}

// A coordinate in millimetres.
double Coordinate(const std::string& field, const NumberFormat& format)
{
    double value = 0;
    // A written decimal point settles the value, so the digit counts and zero rule are left aside.
    if (field.find('.') != std::string::npos) {
        value = Decimal(field);
    } else {
        const bool negative = !field.empty() && field[0] == '-';
        std::string digits = field[0] == '-' || field[0] == '+' ? field.substr(1) : field;
        const int total = format.IntegerDigits + format.DecimalDigits;
        // In 3.3 format with leading zeros kept, "01234" is filled up to "012340" and gives 12340
        // / 1000 = 12.34. With trailing zeros kept, "1234" is divided as it stands and gives
        // 1.234. The sign was taken off before, so it does not count as a digit.
        if (format.LeadingZerosKept) {
            while (static_cast<int>(digits.size()) < total) {
                digits += '0'; // the missing digits are trailing zeros
            }
        }
        value = Decimal(digits) / std::pow(10.0, format.DecimalDigits);
        if (negative) {
            value = -value;
        }
    }
    return format.Inch ? value * 25.4 : value;
}

// Sets 2.4 digits for inches and 3.3 for metric, which a written pattern then overrides. Without
// TZ or LZ the zero rule stays as it was.
void ReadUnits(const std::string& line, NumberFormat& format)
{
    format.Inch = line.rfind("INCH", 0) == 0;
    format.IntegerDigits = format.Inch ? 2 : 3;
    format.DecimalDigits = format.Inch ? 4 : 3;
    if (line.find(",TZ") != std::string::npos) {
        format.LeadingZerosKept = false;
    } else if (line.find(",LZ") != std::string::npos) {
        format.LeadingZerosKept = true;
    }
    // An explicit number format such as 000.000 or 00.0000.
    const std::string::size_type zeros = line.find_first_of('0');
    // For "METRIC,LZ,000.00" the pattern is "000.00": the point at index 3 gives three integer
    // digits, and the two zeros after it give two decimals. Text after the last zero ends the
    // count.
    if (zeros != std::string::npos && line.find('.', zeros) != std::string::npos) {
        const std::string pattern = line.substr(zeros);
        const std::string::size_type point = pattern.find('.');
        format.IntegerDigits = static_cast<int>(point);
        format.DecimalDigits = static_cast<int>(pattern.find_first_not_of('0', point + 1) == std::string::npos
                                                    ? pattern.size() - point - 1
                                                    : pattern.find_first_not_of('0', point + 1) - point - 1);
    }
}

// A repeat count after R: sign and digits; false when there is none.
bool ReadCount(const std::string& line, std::string::size_type& pos, int64_t& count)
{
    std::string::size_type end = pos;
    if (end < line.size() && (line[end] == '-' || line[end] == '+')) {
        ++end;
    }
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0) {
        ++end;
    }
    // from_chars accepts a minus but no plus, so a plus is stepped over.
    const std::string::size_type start = pos < line.size() && line[pos] == '+' ? pos + 1 : pos;
    const auto [stop, failure] = std::from_chars(line.data() + start, line.data() + end, count);
    // A count too large for 64 bits is still a count. It becomes the nearest limit, so the
    // caller's check refuses it by size and not as unreadable text.
    if (failure == std::errc::result_out_of_range) {
        count = line[pos] == '-' ? INT64_MIN : INT64_MAX;
    } else if (failure != std::errc{} || stop != line.data() + end) {
        return false;
    }
    pos = end;
    return true;
}

} // namespace

// On false, error holds the reason, and result may already contain the holes read before it.
bool ImportExcellon(const std::string& text, const std::string& name, ImportResult& result, std::string& error)
{
    result = ImportResult{};
    NumberFormat format;
    std::map<int, double> diameters; // millimetres
    bool inHeader = false;
    bool incremental = false;
    bool routing = false;
    bool toolUnitsInch = true;
    // Below zero means no tool has been selected yet.
    int tool = -1;
    double x = 0;
    double y = 0;
    int routed = 0;
    int slots = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    bool ended = false;
    bool headerOpen = false;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string::size_type semicolon = raw.find(';');
        std::string line = semicolon == std::string::npos ? raw : raw.substr(0, semicolon);
        // Blanks are dropped anywhere in the line, and so is the carriage return of Windows line
        // ends. raw stays untouched for the error message.
        std::string cleaned;
        for (char c : line) {
            if (c != ' ' && c != '\t' && c != '\r') {
                cleaned += c;
            }
        }
        line = Upper(cleaned);
        const auto where = name + ":" + std::to_string(lineNumber) + ": ";
        if (line.empty()) {
            continue;
        }
        if (line == "M48") {
            inHeader = true;
            headerOpen = true;
            continue;
        }
        if (line == "%" || line == "M95") {
            inHeader = false;
            headerOpen = false;
            continue;
        }
        // Has to come before the header lines are skipped further down, or the units would be
        // lost. It also works outside the header.
        if (line.rfind("INCH", 0) == 0 || line.rfind("METRIC", 0) == 0) {
            ReadUnits(line, format);
            toolUnitsInch = format.Inch;
            continue;
        }
        // M71 and M72 change the unit and leave the digit counts and the zero rule alone.
        if (line == "M71") {
            format.Inch = false;
            toolUnitsInch = false;
            continue;
        }
        if (line == "M72") {
            format.Inch = true;
            toolUnitsInch = true;
            continue;
        }
        if (line == "M30" || line == "M00") {
            ended = true;
            break;
        }
        if (line == "G90") {
            incremental = false;
            continue;
        }
        if (line == "G91") {
            incremental = true;
            continue;
        }
        // Back to drilling. Only the code is removed, so coordinates on the same line still make a
        // hole: "G05X01Y02" goes on as "X01Y02".
        if (line.rfind("G05", 0) == 0 || line.rfind("G81", 0) == 0) {
            routing = false;
            line = line.substr(3);
            if (line.empty()) {
                continue;
            }
        }
        if (line.rfind("G00", 0) == 0) {
            routing = true; // a routed path starts with its move to the start
            ++routed;
            continue;
        }
        if (line.rfind("M15", 0) == 0 || line.rfind("M16", 0) == 0 || line.rfind("M17", 0) == 0) {
            continue; // tool down and up within a routed path
        }
        if (line[0] == 'T') {
            std::string::size_type pos = 1;
            std::string number;
            while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])) != 0) {
                number += line[pos++];
            }
            if (number.empty()) {
                continue; // not a tool (for example a header keyword)
            }
            const int t = std::atoi(number.c_str());
            // The search skips whatever stands between the number and the C, such as feed and
            // speed in "T01F200S65C0.8".
            const std::string::size_type c = line.find('C', pos);
            if (c != std::string::npos) {
                std::string::size_type at = c + 1;
                std::string size;
                if (!ReadField(line, at, size)) {
                    error = where + "a tool definition without a diameter";
                    return false;
                }
                // The size is read as written, without the digit counts: C0.0315 in inches is
                // about 0.8 mm.
                diameters[t] = Decimal(size) * (toolUnitsInch ? 25.4 : 1.0);
                int32_t micrometres = 0;
                // Called for its verdict, so a bad diameter is reported at its definition. The
                // micrometres are not used here.
                if (!DiameterMicrometres(diameters[t], micrometres, error)) {
                    error = where + error;
                    return false;
                }
            }
            // In the header a T line defines a tool. In the body it selects one, and with a C it
            // does both.
            if (!inHeader) {
                tool = t;
            }
            continue;
        }
        if (inHeader) {
            continue; // FMAT, ICI, VER and other header settings
        }
        if (line[0] == 'M' || (line[0] == 'G' && line.find_first_of("XY") == std::string::npos)) {
            continue;
        }
        // A plain coordinate line counts as one repeat, so both kinds share the loop below.
        int64_t repeat = 1;
        const bool isRepeat = line[0] == 'R';
        std::string::size_type pos = 0;
        if (isRepeat) {
            pos = 1;
            if (!ReadCount(line, pos, repeat)) {
                error = where + "a repeat code needs a count and one axis";
                return false;
            }
            // A repeat steps on from the last position, so there must be a hole to start from.
            if (result.Holes.empty()) {
                error = where + "a repeat code before any hole";
                return false;
            }
        }
        if (line.find("G85") != std::string::npos) {
            ++slots;
            continue;
        }
        if (line[0] == 'G') {
            pos = 3; // a G code before the coordinates
        }
        double dx = 0;
        double dy = 0;
        bool hasX = false;
        bool hasY = false;
        while (pos < line.size()) {
            const char axis = line[pos++];
            std::string field;
            if ((axis != 'X' && axis != 'Y') || !ReadField(line, pos, field)) {
                error = where + "cannot read '" + Printable(raw) + "'";
                return false;
            }
            (axis == 'X' ? dx : dy) = Coordinate(field, format);
            (axis == 'X' ? hasX : hasY) = true;
        }
        // Tested after the fields are read, so an unreadable line within a routed path is still
        // reported.
        if (routing) {
            continue;
        }
        if (tool < 0) {
            error = where + "a hole before any tool was selected";
            return false;
        }
        // Looked up at the hole and not at the selection, so a tool may be defined after it is
        // selected.
        const auto found = diameters.find(tool);
        if (found == diameters.end()) {
            error = where + "tool T" + std::to_string(tool) + " has no diameter in the file";
            return false;
        }
        // Must come before the loop, because the count from the file can be as large as INT64_MAX.
        if (!(isRepeat ? CheckRepeat(repeat, result.Holes.size(), error)
                       : CheckOneMoreHole(result.Holes.size(), error))) {
            error = where + error;
            return false;
        }
        // From x = 10, "R3X00254" in metric 3.3 steps by 2.54 and adds holes at 12.54, 15.08 and
        // 17.62. An axis that is not named has a step of zero.
        for (int64_t i = 0; i < repeat; ++i) {
            if (isRepeat || incremental) {
                x += dx; // R steps are always relative
                y += dy;
            } else {
                // An axis missing from an absolute line keeps its last value, so "Y03" alone
                // drills at the previous x.
                if (hasX) {
                    x = dx;
                }
                if (hasY) {
                    y = dy;
                }
            }
            // Checked at each step, since a repeat can start in range and walk out of it.
            if (!CheckCoordinate(x, error) || !CheckCoordinate(y, error)) {
                error = where + error;
                return false;
            }
            result.Holes.push_back({x, y, found->second, lineNumber});
        }
    }
    if (result.Holes.empty()) {
        error = name + ": no holes: " +
                (lineNumber == 0 ? "the file is empty"
                 : headerOpen    ? "the file ends inside its header (M48 without %): it is cut off"
                                 : "the file drills none");
        return false;
    }
    // Lines in a header make no holes, so getting here means that a later M48 followed the holes
    // and was not closed.
    if (headerOpen) {
        result.Notes.push_back("warning: " + name + " ends inside its header (M48 without %): it may be cut off");
    } else if (!ended) {
        result.Notes.push_back("warning: " + name + " has no end code (M30): it may be cut off");
    }
    if (routed > 0) {
        result.Notes.push_back(std::to_string(routed) + " routed paths were left out: they are no holes");
    }
    if (slots > 0) {
        result.Notes.push_back(std::to_string(slots) + " slots (G85) were left out: they are no holes");
    }
    return true;
}

} // namespace tarvolk
