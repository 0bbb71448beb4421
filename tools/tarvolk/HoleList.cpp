/*
 * Turns a text table of holes into millimetre records and back. ReadHoleList fetches the bytes and
 * hands them to ParseHoleList, which cuts comments, splits each line into three fields and
 * converts them, stopping at the first bad line. FormatHoleList writes the same layout, starting
 * its table with a header line that the parser skips.
 */
#include "HoleList.h"

#include "OutputFile.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace tarvolk {
namespace {

std::string Trim(const std::string& s)
{
    const std::string::size_type first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const std::string::size_type last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> SplitFields(const std::string& line)
{
    // Each separator closes a field, so n separators give n + 1 fields, empty ones included:
    // "1,2,3," has four. A comma always separates, even where it was meant as a decimal sign.
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ',' || c == ';' || c == '\t') {
            fields.push_back(Trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(Trim(field));
    return fields;
}

// A decimal number with '.' whatever the locale.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty()) {
        return false;
    }
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    // The fail test must come first, since peeking at an exhausted stream can itself set the fail
    // bit. The end-of-text test refuses a number with something after it, such as "3mm".
    return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

} // namespace

bool ParseHoleList(const std::string& text, const std::string& name, LengthUnit unit, HoleList& list,
                   std::string& error)
{
    const double scale = unit == LengthUnit::Inch ? 25.4 : 1.0;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    bool seenData = false;
    list.Holes.clear();
    while (std::getline(in, raw)) {
        ++lineNumber;
        // Comment and blank lines still count in lineNumber, so messages and the stored line match
        // the file.
        const std::string::size_type hash = raw.find('#');
        const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> fields = SplitFields(line);
        double values[3] = {};
        bool numeric = fields.size() == 3;
        for (std::size_t i = 0; numeric && i < 3; ++i) {
            numeric = ParseNumber(fields[i], values[i]);
        }
        const auto where = name + ":" + std::to_string(lineNumber) + ": ";
        if (!numeric) {
            // One header is allowed, before any data, and it is known by a first field that is no
            // number. "x,y,diameter" passes, while "10,abc,1" is reported as an error even on the
            // first line.
            if (!seenData && fields.size() == 3 && !ParseNumber(fields[0], values[0])) {
                seenData = true; // a header line
                continue;
            }
            if (fields.size() != 3) {
                error = where + "expected x, y, diameter (3 fields), found " + std::to_string(fields.size());
            } else {
                error = where + "not a number: '" + line + "'";
            }
            return false;
        }
        seenData = true;
        if (values[2] <= 0) {
            error = where + "the diameter must be greater than 0";
            return false;
        }
        // Scaling comes last: 0.1 inch is stored as 2.54. After a failure the list keeps the holes
        // of the lines before the bad one.
        list.Holes.push_back({values[0] * scale, values[1] * scale, values[2] * scale, lineNumber});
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

std::string FormatHoleList(const std::vector<ListedHole>& holes, const std::string& comment)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (!comment.empty()) {
        out << "# " << comment << "\n";
    }
    out << "x,y,diameter\n";
    char line[128];
    for (const ListedHole& h : holes) {
        std::snprintf(line, sizeof line, "%.4f,%.4f,%.4f\n", h.X, h.Y, h.Diameter);
        out << line;
    }
    return out.str();
}

} // namespace tarvolk
