/*
 * Turns the text of a drill list into a rack, one numbered drill per line, and offers that rack to
 * tool fitting. Text from a string or an opened input goes through one line loop, which strips
 * comments and blank lines, parses a tool number and a diameter, and adds the drill after
 * comparing it with those already listed. Each parsing step takes its part off the front of a
 * shared view, so the steps depend on their order. The first failure ends the reading with a
 * message naming the list and, for a bad line, its number. The rest words notes about a finished
 * rack.
 */
#include "tools/tarvolk/job/ToolRack.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/job/HoleList.h"
#include "tools/tarvolk/job/ListInput.h"
#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/lengths/LengthText.h"

namespace tarvolk {
namespace {

using excellon::Trim;

constexpr Micrometres SmallestWritten = MicrometresOfSteps(1); // the program writes diameters to 0.01 mm

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Setting bit 0x20 folds case, so "MM" equals "mm". The sizes are compared first, which keeps
// std::equal from reading past the end of b.
bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20); // ASCII letters only
           });
}

const char* const Expected = "expected a tool number and a diameter, such as 'T3 0.80' or 'T3, 0.8 mm'";

// "T3" or "3" at the start of rest, taken off it.
bool TakeToolNumber(std::string_view& rest, int32_t& number, std::string& error)
{
    std::string_view digits = rest.substr(!rest.empty() && (rest[0] == 'T' || rest[0] == 't') ? 1 : 0);
    const std::size_t count =
        static_cast<std::size_t>(std::find_if_not(digits.begin(), digits.end(), Digit) - digits.begin());
    if (count == 0) {
        error = Expected;
        return false;
    }
    int64_t value = 0;
    const auto [stop, failure] = std::from_chars(digits.data(), digits.data() + count, value);
    // A run of digits too long for int64_t fails in from_chars and gets the same message as 0 or
    // 10000. With 0 refused, SpareOf can use 0 for "not a spare".
    if (failure != std::errc{} || value < 1 || value > LargestRackToolNumber) {
        error = "the tool number must be from 1 to " + std::to_string(LargestRackToolNumber) + ", not " +
                std::string(digits.substr(0, count));
        return false;
    }
    number = static_cast<int32_t>(value);
    rest = digits.substr(count);
    return true;
}

// What stands between the number and the diameter: blanks, or one ',' or
// ';' with any blanks around it.
bool TakeSeparator(std::string_view& rest)
{
    // Looked at before Trim removes the blank. Without a separator "T30.80" is refused: the digits
    // give tool 30, and ".80" follows it directly.
    const bool blank = !rest.empty() && (rest[0] == ' ' || rest[0] == '\t');
    rest = Trim(rest);
    if (!rest.empty() && (rest[0] == ',' || rest[0] == ';')) {
        rest = Trim(rest.substr(1));
        return true;
    }
    return blank;
}

// Where the unit after a number begins: at its first letter, but for the
// 'e' of an exponent (1.2e0, 8E-1), which is the number's, read as every
// other number is.
std::size_t UnitStart(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!Letter(text[i])) {
            continue;
        }
        // In "8e-1" the 'e' follows a digit and has a sign and a digit after it, so the scan goes
        // on and the whole text is the number. In "8e" no digit follows, so the unit is "e" and
        // TakeDiameter refuses it.
        const bool afterDigits = i > 0 && (Digit(text[i - 1]) || text[i - 1] == '.');
        const std::size_t sign = i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == '+') ? 1 : 0;
        if ((text[i] != 'e' && text[i] != 'E') || !afterDigits || i + 1 + sign >= text.size() ||
            !Digit(text[i + 1 + sign])) {
            return i;
        }
    }
    return text.size();
}

// "0.8", "0,8", "0.8mm", "0.125 in", "8e-1".
bool TakeDiameter(std::string_view text, Millimetres& diameter, std::string& error)
{
    const std::size_t letters = UnitStart(text);
    const std::string_view unit = Trim(text.substr(letters));
    double value = 0;
    if (!ParseListNumber(Trim(text.substr(0, letters)), value)) {
        error = Expected;
        return false;
    }
    if (!unit.empty() && !SameWord(unit, "mm") && !SameWord(unit, "in")) {
        error = "the diameter's unit must be mm or in, not '" + Printable(unit) + "'";
        return false;
    }
    // An empty unit is not "in", so a bare number is millimetres.
    diameter = InUnit(value, SameWord(unit, "in") ? LengthUnit::Inch : LengthUnit::Millimetre);
    return true;
}

// A drill header's fields between the number and the diameter (F, S, B,
// H, Z with their numbers), then C: the form "T1C0.8" or "T01F00S00C0.8".
bool TakeHeaderFields(std::string_view& rest)
{
    std::string_view fields = rest;
    // The fields' values are dropped: "F00S00C0.8" loses F00, then S00, and stops at C0.8.
    while (fields.size() >= 2 && std::strchr("FSBHZfsbhz", fields[0]) != nullptr && Digit(fields[1])) {
        fields.remove_prefix(1);
        fields.remove_prefix(
            static_cast<std::size_t>(std::find_if_not(fields.begin(), fields.end(), Digit) - fields.begin()));
    }
    // rest is still untouched here, so after a false return the caller can look for a separator at
    // the same place.
    if (fields.size() < 2 || (fields[0] != 'C' && fields[0] != 'c') || !(Digit(fields[1]) || fields[1] == '.')) {
        return false;
    }
    rest = fields.substr(1);
    return true;
}

// The number and the diameter of a line: two cells of a spreadsheet's row
// ("T1";"0,8"), a drill header's definition (T1C0.8), or the two apart by
// blanks (T1 0.80).
bool NumberAndDiameter(std::string_view content, char named, int32_t& number, Millimetres& diameter, std::string& error)
{
    std::string_view cells[2];
    const std::size_t count = SplitListCells(content, named != '\0' ? named : ListSeparatorOf(content), cells);
    std::string_view tool = cells[0];
    // The first cell must be the number and nothing more. If a decimal comma splits "T1 0,80" into
    // "T1 0" and "80", the " 0" left over sends the line on to be read whole below, as T1 and
    // 0,80.
    if (count == 2 && TakeToolNumber(tool, number, error) && tool.empty()) {
        return TakeDiameter(cells[1], diameter, error);
    }
    std::string_view rest = count == 1 ? cells[0] : content;
    if (!TakeToolNumber(rest, number, error)) {
        return false;
    }
    // The header form is tried first because it has no separator. A line ending after its
    // separator, such as "T3,", passes TakeSeparator with nothing left, hence the test for an
    // empty rest.
    if (!TakeHeaderFields(rest) && (!TakeSeparator(rest) || rest.empty())) {
        error = Expected;
        return false;
    }
    return TakeDiameter(rest, diameter, error);
}

// CheckDiameter runs before the conversion to micrometres, so a value that is not finite or too
// large for the record never reaches it. drill gets its tool and diameter only on success.
bool ParseDrill(std::string_view content, char named, RackDrill& drill, std::string& error)
{
    int32_t number = 0;
    Millimetres diameter;
    if (!NumberAndDiameter(content, named, number, diameter, error) || !CheckDiameter(diameter, error)) {
        return false;
    }
    // CheckDiameter lets through anything from 1 um, so 0.005 mm gets this far and is refused
    // here: 5 um is less than one written step of 10 um.
    if (ToMicrometres(diameter) < SmallestWritten) {
        error = "a drill of " + MillimetresText(diameter) + " mm is finer than the 0.01 mm the program writes";
        return false;
    }
    drill.Tool = MakeToolRecord(number, ToMicrometres(diameter));
    drill.Diameter = diameter;
    return true;
}

// A drill listed after the others so far: its number is new; a diameter
// already there makes it a spare.
bool AddDrill(ToolRack& rack, RackDrill drill, std::string& error)
{
    // The loop runs on after finding an equal diameter, since a later entry may still have the
    // same number.
    for (const RackDrill& other : rack.Drills) {
        if (other.Tool.ToolNumber == drill.Tool.ToolNumber) {
            error = ToolLabel(drill.Tool.ToolNumber) + " is listed twice (first on line " + std::to_string(other.Line) +
                    ")";
            return false;
        }
        // Spares are skipped as a match, so each points at the drill that is really used: with T1,
        // T2 and T3 all 0.80 mm, T2 and T3 both get SpareOf 1, not a chain.
        if (SameLength(other.Diameter, drill.Diameter) && other.SpareOf == 0 && drill.SpareOf == 0) {
            drill.SpareOf = other.Tool.ToolNumber;
        }
    }
    rack.Drills.push_back(drill);
    return true;
}

// input is null when the text is already in memory, and then the size limit is not tested. Drills
// added before a failing line stay in rack, so its contents count only when this returns true.
bool ParseRackLines(excellon::LineReader& lines, ToolRack& rack, std::string& error, const TextInput* input)
{
    int number = 0;
    std::string_view line;
    bool seenContent = false;
    char named = '\0'; // the separator a first line "sep=;" names
    while (lines.NextRaw(number, line)) {
        const auto fail = [&](const std::string& what) {
            // what can be error itself, as in the last call of the loop; the right side is built
            // in full before it is assigned.
            error = rack.Name + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        if (input != nullptr && input->Stopped()) {
            return fail(PastMostBytes(MostListBytes) + "; a rack is far shorter");
        }
        bool unclosed = false;
        const std::string_view content = ListLineContent(number == 1 ? WithoutByteOrderMark(line) : line, unclosed);
        if (content.empty()) {
            continue;
        }
        // Leaves seenContent false, so the line after "sep=;" can still be taken as the header.
        if (!seenContent && named == '\0' && NamedSeparator(content) != '\0') {
            named = NamedSeparator(content); // the header, if any, follows
            continue;
        }
        // Only the first line with content can be a header; a later line without digits goes to
        // ParseDrill and is an error.
        const bool header = !seenContent && std::none_of(content.begin(), content.end(), Digit);
        seenContent = true;
        RackDrill drill;
        drill.Line = number;
        if (unclosed) {
            return fail(Expected);
        }
        if (!header && !(ParseDrill(content, named, drill, error) && AddDrill(rack, drill, error))) {
            return fail(error);
        }
    }
    // Reached also by a list holding nothing but comments, blank lines or a header.
    if (rack.Drills.empty()) {
        error = rack.Name + ": no drills: a rack lists one per line, such as 'T3 0.80'";
        return false;
    }
    return true;
}

} // namespace

// Keeps the order of the list. With the spares left out, fitting sees one tool for each diameter.
std::vector<ToolAtHand> ToolRack::Fitting() const
{
    std::vector<ToolAtHand> tools;
    for (const RackDrill& drill : Drills) {
        if (drill.SpareOf == 0) {
            tools.push_back({drill.Tool, drill.Diameter});
        }
    }
    return tools;
}

// Call it only for a drill whose SpareOf is set, as that number is printed as the tool in use. The
// size shown is the record's, in whole micrometres, not the diameter as read.
std::string ToolRack::SpareNote(const RackDrill& spare) const
{
    const std::string number = ToolLabel(spare.Tool.ToolNumber);
    const std::string first = ToolLabel(spare.SpareOf);
    return Name + ":" + std::to_string(spare.Line) + ": " + number + " is the size of " + first + " (" +
           MillimetresText(DiameterOf(spare.Tool)) + " mm): " + first + " drills those holes";
}

std::string RackInInches(const ToolRack& rack, std::span<const ToolAtHand> library)
{
    // Both the dereferenced bounds and front() below need at least one element, and all_of would
    // be true for an empty rack.
    if (rack.Drills.empty() || library.empty()) {
        return {};
    }
    const auto bounds =
        std::minmax_element(library.begin(), library.end(),
                            [](const ToolAtHand& x, const ToolAtHand& y) { return x.Diameter < y.Diameter; });
    const ToolAtHand& smallest = *bounds.first;
    const Millimetres largest = bounds.second->Diameter;
    // One drill failing either test is enough to give no hint. With a library of 0.20 to 6.50 mm,
    // a drill listed as 0.0315 is below 0.20, and as inches it is 0.8001 mm, not above 6.50. A
    // drill marked "in" was converted when parsed, so 0.125 in counts as 3.175 mm here.
    const bool inches = std::all_of(rack.Drills.begin(), rack.Drills.end(), [&](const RackDrill& drill) {
        return drill.Diameter < smallest.Diameter && !(largest < ReadAsInches(drill.Diameter));
    });
    if (!inches) {
        return {};
    }
    const RackDrill& first = rack.Drills.front();
    return rack.Name + ": every drill is smaller than the driver's smallest tool, " + NamedTool(smallest.Tool) +
           ": if the diameters are inches, as an inch drill file's header gives them, write 'in' after each (" +
           ToolLabel(first.Tool.ToolNumber) + " " + MillimetresText(first.Diameter) + " in, line " +
           std::to_string(first.Line) + ")";
}

bool ParseToolRack(std::string_view text, const std::string& name, ToolRack& rack, std::string& error)
{
    std::string decoded;
    std::string_view utf8;
    // Replaces whatever the caller's rack held, even when decoding then fails, and sets the name
    // that ParseRackLines puts in its messages.
    rack = ToolRack{name, {}};
    if (!DecodedText(text, name, decoded, utf8, error)) {
        return false;
    }
    excellon::LineReader lines(utf8);
    return ParseRackLines(lines, rack, error, nullptr);
}

// If the list cannot be opened, rack is left as it was. Passing &input on lets the line loop
// notice that reading stopped at the size limit.
bool ReadToolRack(const std::string& path, ToolRack& rack, std::string& error)
{
    TextInput input;
    if (!OpenList(input, path, error)) {
        return false;
    }
    rack = ToolRack{input.Name(), {}};
    std::string text;
    return ParseInputLines(
        input, text, [&](excellon::LineReader& lines) { return ParseRackLines(lines, rack, error, &input); }, error);
}

} // namespace tarvolk
