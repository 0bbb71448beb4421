/*
 * Follows a program line by line and collects its holes in the program's own integer units.
 * ParseProgram hands each line to ProgramLine, which sends it on to ToolLine, RepeatLine or
 * HoleLine; these share one Reading, which carries the position, the tool and the header state
 * from line to line. Each returns an empty string for a good line, and the first other answer ends
 * the reading. ParseProgramInItsCoding decodes the tape bytes first.
 */
#include "tools/tarvolk/excellon/ProgramReader.h"

#include <algorithm>
#include <string_view>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/Tokenizer.h"

namespace tarvolk {
namespace {

// The position and tool are modal: they hold until a line changes them. HaveX and HaveY tell a
// coordinate of 0 from one not yet given. Program and Digits must stay first, as ParseProgram sets
// them by position.
struct Reading {
    ReadProgram& Program;
    int32_t Digits;
    int64_t X = 0;
    int64_t Y = 0;
    bool HaveX = false;
    bool HaveY = false;
    int32_t Tool = 0;
    bool InHeader = false;
};

// TnCd defines a tool (header), Tn selects one (body). Returns what is wrong.
std::string ToolLine(std::string_view rest, Reading& reading)
{
    excellon::Field number;
    int64_t tool = 0;
    if (!excellon::TakeField(rest, number) || !excellon::IntegerValue(number, tool)) {
        // In the header such a line is passed over; in the body it would leave unclear which tool
        // drills the next holes.
        return reading.InHeader ? "" : "a tool change without a number";
    }
    if (!rest.empty() && rest[0] == 'C') {
        rest.remove_prefix(1);
        excellon::Field size;
        double diameter = 0;
        if (!excellon::TakeField(rest, size) || !excellon::DecimalValue(size, diameter)) {
            return "a tool definition without a diameter";
        }
        // A later definition of the same number replaces the earlier one. Defining a tool does not
        // select it.
        reading.Program.Diameters[static_cast<int32_t>(tool)] = diameter;
        return "";
    }
    if (!rest.empty()) {
        return "unexpected text after the tool number";
    }
    reading.Tool = static_cast<int32_t>(tool);
    return "";
}

// RnXs or RnYs: n more holes, each s further along one axis.
std::string RepeatLine(std::string_view rest, Reading& reading)
{
    excellon::Field count;
    excellon::Field step;
    int64_t times = 0;
    int64_t distance = 0;
    const bool counted = excellon::TakeField(rest, count) && excellon::IntegerValue(count, times);
    // A count that failed, or one with nothing after it, gives '\0', so the axis test below covers
    // these cases too, and substr(1) is reached only with an axis letter in place.
    const char axis = counted && !rest.empty() ? rest.front() : '\0';
    if (axis != 'X' && axis != 'Y') {
        return "a repeat code needs a count and one axis";
    }
    std::string_view after = rest.substr(1);
    if (!excellon::TakeField(after, step) || !excellon::ImpliedValue(step, true, reading.Digits, distance) ||
        !after.empty()) {
        return "a repeat code needs a step";
    }
    if (!reading.HaveX || !reading.HaveY || reading.Program.Holes.empty()) {
        return "a repeat code before any hole";
    }
    // This also bounds the loop below, which would otherwise run as often as the file says.
    if (std::string why; !CheckRepeat(times, reading.Program.Holes.size(), why)) {
        return why; // checked before any hole of it is made
    }
    // Fields of up to 18 digits: times steps can pass what 64 bits hold. The
    // run goes one way, so its last position bounds every one before it.
    int64_t& position = axis == 'X' ? reading.X : reading.Y;
    int64_t run = 0;
    // The builtins return true when the result does not fit: a step of 900000000000000000 taken 11
    // times is 9.9e18, over the 9.22e18 that int64_t holds. Nothing has been changed by then.
    if (int64_t last = 0;
        __builtin_mul_overflow(distance, times, &run) || __builtin_add_overflow(position, run, &last)) {
        return "the repeat takes the coordinate past the largest a program can hold";
    }
    // The position itself moves, so later lines go on from the last hole: after a hole at X 100,
    // three steps of 50 give 150, 200 and 250, and X stays 250. The holes get the tool selected
    // now, even if it changed since the hole repeated.
    for (int64_t i = 0; i < times; ++i) {
        position += distance;
        reading.Program.Holes.push_back({reading.X, reading.Y, reading.Tool});
    }
    return "";
}

// X and Y in any order, each modal: a hole where both are known.
std::string HoleLine(std::string_view rest, Reading& reading)
{
    // After a hole at X 50, Y 70, a line with X 100 alone drills at 100, 70. An axis given twice
    // on a line keeps its last value.
    while (!rest.empty()) {
        const char axis = rest[0];
        rest.remove_prefix(1);
        excellon::Field field;
        int64_t value = 0;
        if ((axis != 'X' && axis != 'Y') || !excellon::TakeField(rest, field) ||
            !excellon::ImpliedValue(field, true, reading.Digits, value)) {
            return "a coordinate is malformed";
        }
        (axis == 'X' ? reading.X : reading.Y) = value;
        (axis == 'X' ? reading.HaveX : reading.HaveY) = true;
    }
    if (!reading.HaveX || !reading.HaveY) {
        return "a hole before both coordinates are known";
    }
    if (std::string why; !CheckOneMoreHole(reading.Program.Holes.size(), why)) {
        return why;
    }
    reading.Program.Holes.push_back({reading.X, reading.Y, reading.Tool});
    return "";
}

// One line of the program; returns what is wrong with it.
std::string ProgramLine(std::string_view code, Reading& reading)
{
    // The order of the tests matters: tool lines must come before the header test, because the
    // header is where tools are defined, and whatever else the header holds is skipped there
    // before it can be taken for a hole or an unknown line.
    if (code.empty() || code.substr(0, 3) == "M47") {
        return ""; // the tool statistics
    }
    if (code == "M48" || code == "%") {
        reading.InHeader = code == "M48";
        // Stays true to the end of the reading if no % follows, while HasHeader, once set, is
        // never cleared.
        reading.Program.HeaderOpen = reading.InHeader;
        reading.Program.HasHeader = reading.Program.HasHeader || reading.InHeader;
        return "";
    }
    if (code == "M30") {
        reading.Program.Ended = true;
        return "";
    }
    if (code[0] == 'T') {
        return ToolLine(code.substr(1), reading);
    }
    if (reading.InHeader) {
        return ""; // METRIC,LZ,... and R,T
    }
    if (code[0] == 'R') {
        return RepeatLine(code.substr(1), reading);
    }
    if (code[0] != 'X' && code[0] != 'Y') {
        return "not a line of a drill program";
    }
    return HoleLine(code, reading);
}

} // namespace

bool ParseProgram(const std::string& text, int32_t digits, ReadProgram& program, std::string& error)
{
    // Results of an earlier reading are dropped. After a failure the program still holds what was
    // read before the bad line.
    program = ReadProgram{};
    // A rough guess of 12 bytes a hole; it follows the size of the text, not a number written in
    // it.
    program.Holes.reserve(text.size() / 12);
    Reading reading{program, digits};
    excellon::LineReader lines(text);
    excellon::Line line;
    while (lines.Next(line)) {
        if (const std::string what = ProgramLine(line.Code, reading); !what.empty()) {
            error = "program line " + std::to_string(line.Number) + " '" + Printable(line.Code) + "': " + what;
            return false;
        }
    }
    return true;
}

bool ParseProgramInItsCoding(const std::string& bytes, const TapeCoding& named, int32_t digits, ReadProgram& program,
                             std::string& note, std::string& error)
{
    std::string text;
    TapeCoding used;
    if (!DecodeProgramText(bytes, named, text, used, error) || !ParseProgram(text, digits, program, error)) {
        return false;
    }
    // The note is written only in this case, so the caller should pass it in empty.
    if (used != named) {
        note = OtherCodingNote(used);
    }
    return true;
}

} // namespace tarvolk
