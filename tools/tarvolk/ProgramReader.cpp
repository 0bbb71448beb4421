/*
 * Turns tape bytes into program text and the text into a list of holes with their tools.
 * DecodeTape works byte by byte and knows nothing of the program; ParseProgram then walks the
 * lines once, carrying the position, the current tool and the header state from line to line. Each
 * hole records the position and tool in force at that moment. Both stop at the first error and may
 * leave a partly filled result.
 */
#include "ProgramReader.h"

#include <cctype>
#include <cstdlib>

#include "EiaChart.h"
#include "ReaderChecks.h"

namespace tarvolk {
namespace {

bool OddParity(uint8_t b)
{
    int ones = 0;
    for (int bit = 0; bit < 8; ++bit) {
        ones += (b >> bit) & 1;
    }
    return ones % 2 == 1;
}

// A coordinate field starting at text[pos]: sign and digits.
bool ReadCoordinate(const std::string& line, std::string::size_type& pos, int32_t digits, int64_t& value)
{
    bool negative = false;
    if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
        negative = line[pos] == '-';
        ++pos;
    }
    std::string number;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])) != 0) {
        number += line[pos];
        ++pos;
    }
    // Eighteen digits always fit in 64 bits, so a field accepted here cannot overflow by its own
    // length.
    if (number.empty() || number.size() > 18) {
        return false;
    }
    // With digits = 6, "0015" becomes "001500", which is 1500, while "15" becomes 150000.
    while (static_cast<int32_t>(number.size()) < digits) {
        number += '0'; // leading zeros are kept, so a short field lost its trailing ones
    }
    const long long magnitude = std::strtoll(number.c_str(), nullptr, 10);
    value = negative ? -magnitude : magnitude;
    return true;
}

bool ReadInteger(const std::string& line, std::string::size_type& pos, int64_t& value)
{
    // A digit count of 0 turns the padding off, so T5 stays tool 5 and a repeat count of 3 stays
    // 3.
    return ReadCoordinate(line, pos, 0, value);
}

// A program that defines its tools must define each tool it drills with; one
// that defines none (the standard style) is drawn by tool number.
bool ToolDefined(const ReadProgram& program, int32_t tool, std::string& error)
{
    if (program.Diameters.empty() || program.Diameters.count(tool) != 0) {
        return true;
    }
    error = "tool T" + std::to_string(tool) + " has no diameter in the file";
    return false;
}

} // namespace

bool DecodeTape(const std::string& bytes, const TapeCoding& coding, std::string& text, std::string& error)
{
    text.clear();
    text.reserve(bytes.size());
    for (std::string::size_type i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (coding.Eia) {
            const char c = EiaCharacter(b);
            if (c == 0) {
                // The position counts from 0, and the byte value is printed in decimal.
                error = "byte " + std::to_string(i) + " (" + std::to_string(b) + ") is no EIA code";
                return false;
            }
            text += c;
        } else if (coding.Parity) {
            if (OddParity(b)) {
                error = "byte " + std::to_string(i) + " (" + std::to_string(b) + ") has odd parity";
                return false;
            }
            // The top bit carried only the parity, so dropping it leaves the 7-bit ASCII
            // character.
            text += static_cast<char>(b & 0x7F);
        } else {
            text += static_cast<char>(b);
        }
    }
    return true;
}

bool ParseProgram(const std::string& text, int32_t digits, ReadProgram& program, std::string& error)
{
    program = ReadProgram{};
    // The position is modal: an axis that a line leaves out keeps its last value. The two flags
    // tell a real 0 from a coordinate not given yet.
    int64_t x = 0;
    int64_t y = 0;
    bool haveX = false;
    bool haveY = false;
    // Tool 0 stands until the first tool change, so a program with a tool table that drills
    // earlier is refused unless the table holds a tool 0.
    int32_t tool = 0;
    bool inHeader = false;
    int lineNumber = 0;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        // The last line needs no line feed; start then moves past the end of the text and the loop
        // stops.
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        const std::string::size_type first = line.find_first_not_of(' ');
        line = first == std::string::npos ? "" : line.substr(first);
        // Returns false so that a caller can report and leave in one statement. It quotes the line
        // as trimmed above.
        const auto fail = [&](const std::string& what) {
            error = "program line " + std::to_string(lineNumber) + " '" + Printable(line) + "': " + what;
            return false;
        };
        if (line.empty() || line.rfind("M47", 0) == 0 || line.rfind(';', 0) == 0) {
            continue;
        }
        if (line == "M48") {
            inHeader = true;
            // HeaderOpen stays true if no "%" follows, which lets the caller notice an unfinished
            // header; HasHeader is not taken back.
            program.HeaderOpen = true;
            program.HasHeader = true;
            continue;
        }
        if (line == "%") {
            inHeader = false;
            program.HeaderOpen = false;
            continue;
        }
        if (line == "M30") {
            program.Ended = true;
            continue;
        }
        std::string::size_type pos = 0;
        // Tool lines come before the header skip below, because the definitions stand inside the
        // header.
        if (line[0] == 'T') {
            pos = 1;
            int64_t number = 0;
            if (!ReadInteger(line, pos, number)) {
                if (inHeader) {
                    continue;
                }
                return fail("a tool change without a number");
            }
            if (pos < line.size() && line[pos] == 'C') {
                // A definition such as T1C0.35 stores 0.35 under tool 1 and leaves the current
                // tool alone. A second definition of the same number replaces the first.
                program.Diameters[static_cast<int32_t>(number)] = std::strtod(line.c_str() + pos + 1, nullptr);
                continue;
            }
            if (pos != line.size()) {
                return fail("unexpected text after the tool number");
            }
            tool = static_cast<int32_t>(number);
            continue;
        }
        if (inHeader) {
            continue; // METRIC,LZ,... and R,T
        }
        if (line[0] == 'R') {
            pos = 1;
            int64_t count = 0;
            int64_t step = 0;
            // The count is read unpadded, but the step below is padded like a coordinate.
            if (!ReadInteger(line, pos, count) || pos >= line.size() || (line[pos] != 'X' && line[pos] != 'Y')) {
                return fail("a repeat code needs a count and one axis");
            }
            const char axis = line[pos++];
            if (!ReadCoordinate(line, pos, digits, step) || pos != line.size()) {
                return fail("a repeat code needs a step");
            }
            std::string why;
            if (!haveX || !haveY || program.Holes.empty()) {
                return fail("a repeat code before any hole");
            }
            // The count is checked before the loop, so an excessive one is refused before any of
            // its holes is stored. The second check runs only if the first passes, so why holds
            // the reason of the one that failed.
            if (!CheckRepeat(count, program.Holes.size(), why) || !ToolDefined(program, tool, why)) {
                return fail(why);
            }
            // The repeat starts one step beyond the last hole and leaves the position at its end.
            // With digits = 6 and x at 1000, R3X0001 has a step of 100 and drills at 1100, 1200
            // and 1300; a following line with only Y keeps x at 1300.
            for (int64_t i = 0; i < count; ++i) {
                (axis == 'X' ? x : y) += step;
                program.Holes.push_back({x, y, tool});
            }
            continue;
        }
        if (line[0] != 'X' && line[0] != 'Y') {
            return fail("not a line of a drill program");
        }
        // Axes may come in either order. With digits = 6, "X0015Y002" drills at (1500, 2000), and
        // "Y003" after it at (1500, 3000).
        while (pos < line.size()) {
            const char axis = line[pos++];
            int64_t value = 0;
            if ((axis != 'X' && axis != 'Y') || !ReadCoordinate(line, pos, digits, value)) {
                return fail("a coordinate is malformed");
            }
            if (axis == 'X') {
                x = value;
                haveX = true;
            } else {
                y = value;
                haveY = true;
            }
        }
        if (!haveX || !haveY) {
            return fail("a hole before both coordinates are known");
        }
        if (std::string why; !CheckOneMoreHole(program.Holes.size(), why) || !ToolDefined(program, tool, why)) {
            return fail(why);
        }
        program.Holes.push_back({x, y, tool});
    }
    return true;
}

} // namespace tarvolk
