/*
 * Turns one line of drill text into one typed event, leaving its numbers as the fields that were
 * written. ParseCode strips a leading % or block number, then sends the line on by its first word
 * or letter; the functions below take pieces off the front of a string_view and refuse what is
 * left over. Malformed text returns false with why, while a code that is understood but not
 * followed returns true with an Unsupported event. No state is kept from line to line, and some
 * events hold views into the line, so its text must outlive them.
 */
#include "tools/tarvolk/excellon/Codes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace tarvolk::excellon {
namespace {

bool Letter(char c) { return c >= 'A' && c <= 'Z'; }

// substr stops at the end of the text, so a text shorter than start compares unequal instead of
// being read past its end.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// The whole number after a code letter ("90" of G90); false when there is none.
bool CodeNumber(std::string_view& rest, int64_t& number)
{
    Field field;
    // A negative number is refused too. The field may already be off rest by then, so callers give
    // up on false rather than try rest another way.
    return TakeField(rest, field) && !field.Negative && IntegerValue(field, number);
}

// X and Y fields in either order, each at most once, as far as they go.
bool TakeAxes(std::string_view& rest, Axes& axes)
{
    // Stops at the first other letter and leaves it for the caller: "X10Y20G85X30" ends with
    // "G85X30" in rest. Finding no axis at all is still true, so callers that need a position test
    // Any() as well.
    while (!rest.empty() && (rest[0] == 'X' || rest[0] == 'Y')) {
        std::optional<Field>& slot = rest[0] == 'X' ? axes.X : axes.Y;
        rest.remove_prefix(1);
        Field field;
        // A filled slot means the axis has come before: "X1X2" is refused rather than the later
        // value winning.
        if (slot.has_value() || !TakeField(rest, field)) {
            return false;
        }
        slot = field;
    }
    return true;
}

// Only axes, and at least one.
bool AxesAlone(std::string_view rest, Axes& axes) { return TakeAxes(rest, axes) && axes.Any() && rest.empty(); }

// Header lines that set the machine up and move no hole.
bool IsMachineSetting(std::string_view code)
{
    // The length must follow the list: with fewer words than it says, the rest of the array would
    // be empty strings. Order does not matter, as the search is linear.
    static constexpr std::array<std::string_view, 31> Settings = {
        "AFS",  "ATC",  "BLKD",  "CCW",    "CP",       "DETECT", "DN",   "DTMDIST", "EXDA", "FSB",  "HPCK",
        "NCSL", "OM48", "OSTOP", "OTCLMP", "PCKPARAM", "PF",     "PPR",  "PVS",     "R,C",  "R,CP", "R,CR",
        "R,D",  "R,H",  "R,T",   "SBK",    "SG",       "SIXM",   "TCST", "UP",      "VER"};
    const auto named = [&](std::string_view word) {
        return std::find(Settings.begin(), Settings.end(), word) != Settings.end();
    };
    // The search starts at the third character so that the comma inside "R,T" is not taken for the
    // end of the word. "VER,1" is cut to "VER". The uncut code is tried as well, because "OM48"
    // would be cut to "OM".
    const std::size_t end = code.find_first_of(",+-0123456789", 2);
    const bool depth =
        code[0] == 'Z' && code.size() > 1 && std::string_view("+-0123456789").find(code[1]) != std::string_view::npos;
    return named(code) || named(code.substr(0, end)) || depth;
}

// "LZ", "TZ" or a number template such as "000.000" of a units line.
bool UnitsPart(std::string_view part, UnitsAndFormat& units)
{
    if (part == "LZ" || part == "TZ") {
        units.Zeros = part == "LZ" ? ZerosKept::Leading : ZerosKept::Trailing;
        return true;
    }
    // What is neither LZ nor TZ must be a template: zeros with at most one point, and not empty.
    const std::size_t point = part.find('.');
    if (part.empty() || part.find_first_not_of("0.") != std::string_view::npos ||
        (point != std::string_view::npos && part.find('.', point + 1) != std::string_view::npos)) {
        return false;
    }
    // "0000.00" has its point at 4 and a length of 7, giving 4 integer digits and 7 - 4 - 1 = 2
    // decimals. "0000" without a point gives 4 and 0.
    units.IntegerDigits = static_cast<int>(point == std::string_view::npos ? part.size() : point);
    units.DecimalDigits = point == std::string_view::npos ? 0 : static_cast<int>(part.size() - point - 1);
    return true;
}

// The parts after the units' word or code: ",LZ", ",TZ,000.000".
bool UnitsParts(std::string_view rest, UnitsAndFormat& units)
{
    while (!rest.empty()) {
        // For ",TZ,000.000" the next comma is at 3, so the part is "TZ" and ",000.000" remains.
        // With no further comma the length is huge and substr stops at the end. A trailing comma
        // leaves an empty part, which UnitsPart refuses.
        const std::string_view part = rest.substr(1, rest.find(',', 1) - 1);
        if (rest[0] != ',' || !UnitsPart(part, units)) {
            return false;
        }
        rest.remove_prefix(std::min(rest.size(), part.size() + 1));
    }
    return true;
}

// "METRIC,LZ,000.000", "INCH,TZ", "METRIC,0000.00", "INCH".
bool UnitsLine(std::string_view code, Event& event, std::string& why)
{
    UnitsAndFormat units;
    units.Keyword = true;
    units.Inch = StartsWith(code, "INCH");
    // Skips the 4 letters of INCH or the 6 of METRIC. Callers test IsUnitsLine first, and so the
    // line is long enough for substr.
    if (!UnitsParts(code.substr(units.Inch ? 4 : 6), units)) {
        why = "a units line is METRIC or INCH, then LZ or TZ and a number format such as 000.000";
        return false;
    }
    event = units;
    return true;
}

// Tests the beginning only: "INCHES" passes here and is refused by UnitsLine, because "ES" does
// not start with a comma.
bool IsUnitsLine(std::string_view code) { return StartsWith(code, "METRIC") || StartsWith(code, "INCH"); }

// M70 (inches in the first format), M71 (millimetres) and M72 (inches),
// perhaps with LZ or TZ: "M71,TZ".
bool UnitsCode(int64_t m, std::string_view rest, Event& event, std::string& why)
{
    UnitsAndFormat units;
    // M70 and M72 are both inches and differ in FirstFormat alone. Keyword stays false, which
    // tells these codes from a METRIC or INCH line.
    units.Inch = m != 71;
    units.FirstFormat = m == 70;
    if (!UnitsParts(rest, units)) {
        why = "a units code (M71, M72) stands alone or is followed by LZ or TZ";
        return false;
    }
    event = units;
    return true;
}

// Declared ahead because the two call each other: MCode hands a filled M48 line to
// HeaderOnOneLine, which reads units such as M71 through MCode.
bool MCode(std::string_view code, Event& event, std::string& why);

// M48 with the units on its line: the whole header ("M48INCH,LZ", "M48M71").
bool HeaderOnOneLine(std::string_view rest, Event& event, std::string& why)
{
    // Read into an event of its own, so that a code which turns out not to be units does not reach
    // the caller. Asking for "M7" in front keeps a second M48 from nesting, and the variant test
    // below refuses a code such as M75, which MCode reads as Unsupported.
    Event units;
    const bool read =
        IsUnitsLine(rest) ? UnitsLine(rest, units, why) : StartsWith(rest, "M7") && MCode(rest, units, why);
    if (!read || !std::holds_alternative<UnitsAndFormat>(units)) {
        why = "a header on one line is M48 and its units (INCH,LZ, METRIC,TZ,000.000, M71, M72)";
        return false;
    }
    event = OneLineHeader{std::get<UnitsAndFormat>(units)};
    return true;
}

// Header words: units, the format version, incremental input, machine settings.
bool Keyword(std::string_view code, Event& event, std::string& why)
{
    if (IsUnitsLine(code)) {
        return UnitsLine(code, event, why);
    }
    if (StartsWith(code, "FMAT,")) {
        int64_t version = 0;
        std::string_view rest = code.substr(5);
        if (!CodeNumber(rest, version) || !rest.empty() || version < 1 || version > 2) {
            why = "FMAT is followed by 1 or 2";
            return false;
        }
        event = FormatVersion{static_cast<int>(version)};
    } else if (code == "ICI" || code == "ICI,ON" || code == "ICI,OFF") {
        event = Positioning{code != "ICI,OFF"};
    } else if (IsMachineSetting(code)) {
        event = MachineSetting{code};
    } else {
        // An unknown word is not a parse failure: the result is true, and the HeaderWord flag lets
        // the reader treat it apart from other unsupported codes.
        event = Unsupported{"no setting of drill text", true};
    }
    return true;
}

// TnC.. defines a tool, Tn selects one; the other fields (feed, speed,
// retract, hit count, depth) may come in any order.
bool ToolCode(std::string_view rest, Event& event, std::string& why)
{
    // A tool number is any the job's tool table holds: the driver writes a
    // negative one as it is given.
    int64_t number = 0;
    Field numberField;
    // Uses TakeField rather than CodeNumber, which would refuse a minus sign. The range is tested
    // before the casts below, since 4294967297 cut to 32 bits would become tool 1.
    if (!TakeField(rest, numberField) || !IntegerValue(numberField, number) || number > INT32_MAX ||
        number < INT32_MIN) {
        why = "a tool code needs a tool number";
        return false;
    }
    std::optional<Field> diameter;
    bool other = false;
    while (!rest.empty()) {
        const char letter = rest[0];
        rest.remove_prefix(1);
        Field field;
        // C is read here to give its own message; the test below reads the number of the other
        // letters, so each field is taken once.
        if (letter == 'C' && !TakeField(rest, field)) {
            why = "a tool definition without a diameter";
            return false;
        }
        // The letter is checked before its number is read, and a second C is refused. Other
        // letters may repeat, as their values are dropped and only their presence is kept.
        if (std::string_view("CFSBHZN").find(letter) == std::string_view::npos ||
            (letter != 'C' && !TakeField(rest, field)) || (letter == 'C' && diameter.has_value())) {
            why = "a tool's fields are C (its diameter), F, S, B, H, Z and N, each with a number";
            return false;
        }
        if (letter == 'C') {
            diameter = field;
        }
        other = other || letter != 'C';
    }
    // The diameter alone decides the kind: "T1C0.8F200" defines tool 1 with OtherFields set, while
    // "T1F200" selects it.
    if (diameter.has_value()) {
        event = ToolDefinition{static_cast<int32_t>(number), *diameter, other};
    } else {
        event = ToolSelection{static_cast<int32_t>(number), other};
    }
    return true;
}

// X and Y: a hole, or with G85 and a second position a slot.
bool PositionCode(std::string_view rest, bool drillModeFirst, Event& event, std::string& why)
{
    Hole hole{{}, drillModeFirst};
    // One axis is enough: "X10" gives a hole whose Y stays empty, for the reader of the event to
    // settle.
    if (!TakeAxes(rest, hole.At) || !hole.At.Any()) {
        why = "a coordinate is malformed";
        return false;
    }
    if (StartsWith(rest, "G85")) {
        Slot slot{hole.At, {}};
        // The first position was taken by TakeAxes, which stopped at the G. For "X10Y5G85X20" the
        // end has X alone. After G05 or G81 a slot is refused, since those introduce a hole.
        if (drillModeFirst || !AxesAlone(rest.substr(3), slot.To)) {
            why = "a slot (G85) is X and Y, G85, then X and Y of its end";
            return false;
        }
        event = slot;
        return true;
    }
    if (!rest.empty()) {
        why = "a coordinate is malformed";
        return false;
    }
    event = hole;
    return true;
}

// RnXY repeats the last hole; RnM02XY the pattern.
bool RepeatCode(std::string_view rest, Event& event, std::string& why)
{
    int64_t count = 0;
    Field field;
    if (!TakeField(rest, field) || !IntegerValue(field, count)) {
        why = "a repeat code needs a count and one axis";
        return false;
    }
    // Tested before the plain repeat, which would fail on the M. "R3M02X10" becomes a pattern
    // repeat with count 3 and an X offset, "R4X2" a hole repeat with count 4 and an X step.
    if (StartsWith(rest, "M02")) {
        PatternRepeat repeat{count, {}, 0};
        if (!AxesAlone(rest.substr(3), repeat.Offset)) {
            why = "a repeated pattern (RnM02) needs its offset";
            return false;
        }
        event = repeat;
        return true;
    }
    Repeat repeat{count, {}};
    if (!AxesAlone(rest, repeat.Step)) {
        why = "a repeat code needs a count and one axis";
        return false;
    }
    event = repeat;
    return true;
}

// M02XY, and its forms with M70 (axes swapped), M80 and M90 (mirrored).
bool PatternRepeatCode(std::string_view rest, Event& event, std::string& why)
{
    PatternRepeat repeat;
    // Unlike RnM02, a bare M02 is accepted: it gives a count of 1 and an offset with both axes
    // empty.
    if (!TakeAxes(rest, repeat.Offset)) {
        why = "a repeated pattern (M02) is followed by its offset";
        return false;
    }
    // The whole of rest is compared, so one mirror code at most is taken. "M80" sets Mirror to 80
    // and empties rest; "M80M90" matches none and is refused below.
    for (const auto& [code, mirror] : {std::pair{"M70", 70}, std::pair{"M80", 80}, std::pair{"M90", 90}}) {
        if (rest == code) {
            repeat.Mirror = mirror;
            rest = {};
        }
    }
    if (!rest.empty()) {
        why = "a repeated pattern (M02) is followed by its offset, and perhaps M70, M80 or M90";
        return false;
    }
    event = repeat;
    return true;
}

// M codes that take an optional position and do nothing else here.
bool WithOptionalPosition(std::string_view rest, const Event& what, Event& event, std::string& why)
{
    // The position is still parsed, so that a malformed one is refused, and then dropped.
    Axes ignored;
    if (!TakeAxes(rest, ignored) || !rest.empty()) {
        why = "this M code takes at most a position";
        return false;
    }
    event = what;
    return true;
}

Unsupported Refused(const char* why) { return Unsupported{why}; }

// The M codes that stand alone.
Event SingleMCode(int64_t m)
{
    // Reached from MCode once nothing follows the number. An unknown number becomes an Unsupported
    // event, not a parse error, and the caller decides what that means for the program.
    switch (m) {
    case 1:
        return PatternEnd{};
    case 8:
        return PatternsEnd{};
    case 14:
    case 15:
        return ToolDown{};
    case 16:
    case 17:
        return ToolUp{};
    case 25:
    case 31:
        return PatternStart{};
    case 95:
        return HeaderEnd{};
    case 18:
        return Pause{"tool tip check"};
    case 61:
        return Pause{"reference scaling off"};
    case 62:
    case 63:
        return Pause{"peck drilling"};
    case 50:
    case 51:
    case 52:
        return Refused("vision step and repeat needs the machine's camera to place the holes");
    case 60:
        return Refused("reference scaling stretches every position by what the machine measures");
    default:
        return Refused("an M code this reader does not know");
    }
}

bool MCode(std::string_view code, Event& event, std::string& why)
{
    std::string_view rest = code.substr(1);
    int64_t m = 0;
    if (!CodeNumber(rest, m)) {
        why = "an M code needs its number";
        return false;
    }
    // Codes that may carry something after their number have cases of their own; the default
    // insists that the rest is empty. A new code with arguments therefore needs its case here, not
    // in SingleMCode.
    switch (m) {
    case 45:
    case 47:
        event = Message{rest};
        return true;
    case 97:
    case 98:
        // Refused without looking at rest, so the text that follows does not turn this into a
        // malformed line.
        event = Refused("canned text drills letters, which this reader does not draw");
        return true;
    case 0:
    case 30:
        // M30 gives Rewind true and M00 gives false.
        return WithOptionalPosition(rest, End{m == 30}, event, why);
    case 6:
    case 9:
        return WithOptionalPosition(rest, Pause{m == 6 ? "optional stop" : "stop for inspection"}, event, why);
    case 2:
        return PatternRepeatCode(rest, event, why);
    case 70:
    case 71:
    case 72:
        return UnitsCode(m, rest, event, why);
    case 48:
        if (!rest.empty()) {
            return HeaderOnOneLine(rest, event, why);
        }
        event = HeaderStart{};
        return true;
    default:
        if (!rest.empty()) {
            why = "this M code stands alone";
            return false;
        }
        event = SingleMCode(m);
        return true;
    }
}

// G00 to G03: a move of the router to its end, arcs with A or I and J.
bool RouteCode(int g, std::string_view rest, Event& event, std::string& why)
{
    RouteMove move;
    move.G = g;
    if (!TakeAxes(rest, move.To)) {
        why = "a route move is malformed";
        return false;
    }
    while (!rest.empty() && g >= 2 && (rest[0] == 'A' || rest[0] == 'I' || rest[0] == 'J')) {
        std::optional<Field>& slot = rest[0] == 'A' ? move.Radius : rest[0] == 'I' ? move.CentreX : move.CentreY;
        rest.remove_prefix(1);
        Field field;
        if (slot.has_value() || !TakeField(rest, field)) {
            why = "an arc's radius (A) or centre (I, J) is malformed";
            return false;
        }
        slot = field;
    }
    if (!rest.empty()) {
        why = g >= 2 ? "an arc is X and Y of its end, then A (its radius) or I and J (its centre)"
                     : "a route move is X and Y of its end";
        return false;
    }
    event = move;
    return true;
}

// Why this reader does not follow a G code it knows, whatever comes after
// it; none for the others.
std::optional<Unsupported> RefusedG(int64_t g)
{
    if (g >= 32 && g <= 35) {
        return Refused("a routed circle, which this reader does not follow");
    }
    if (g == 41 || g == 42) {
        return Refused("cutter compensation moves the route off its programmed line");
    }
    if ((g >= 36 && g <= 39) || (g >= 45 && g <= 48)) {
        return Refused("vision codes need the machine's camera to place the holes");
    }
    if (g == 82 || g == 83 || g == 84 || g == 87) {
        return Refused("a canned pattern of holes, which this reader does not expand");
    }
    return std::nullopt;
}

// The order of the stages matters: codes with arguments first, then the refused ones whatever
// follows them, and last those that must stand alone.
bool GCode(std::string_view code, Event& event, std::string& why)
{
    std::string_view rest = code.substr(1);
    int64_t g = 0;
    if (!CodeNumber(rest, g)) {
        why = "a G code needs its number";
        return false;
    }
    switch (g) {
    case 0:
    case 1:
    case 2:
    case 3:
        return RouteCode(static_cast<int>(g), rest, event, why);
    case 4:
        event = Dwell{}; // its time, in any form, moves nothing
        return true;
    case 5:
    case 81:
        // Alone, the code is only a change of mode; with a position it is a hole marked as ending
        // routing first, so "G05X1Y2" yields one event, not two.
        if (rest.empty()) {
            event = DrillMode{};
            return true;
        }
        return PositionCode(rest, true, event, why);
    case 92:
    case 93: {
        ZeroSet zero;
        if (!AxesAlone(rest, zero.At)) {
            why = "a zero set (G93) is X and Y";
            return false;
        }
        event = zero;
        return true;
    }
    default:
        break;
    }
    // Comes before the test for leftover text, so "G84X5" is reported as a pattern that is not
    // followed and not as a malformed line.
    if (const std::optional<Unsupported> refused = RefusedG(g)) {
        event = *refused;
        return true;
    }
    if (!rest.empty()) {
        why = "this G code stands alone";
        return false;
    }
    if (g == 90 || g == 91) {
        // G91 is incremental, G90 absolute.
        event = Positioning{g == 91};
    } else if (g == 7 || g == 40) {
        event = Pause{g == 7 ? "feed override" : "no cutter compensation"};
    } else {
        event = Refused("a G code this reader does not know");
    }
    return true;
}

// A feed rate alone on a line, as route files carry: it moves nothing.
bool FeedRate(std::string_view rest, Event& event, std::string& why)
{
    Field rate;
    // The number is read only to check its form; the event keeps no rate.
    if (!TakeField(rest, rate) || !rest.empty()) {
        why = "a feed rate (F) is a number alone";
        return false;
    }
    event = Pause{"feed rate"};
    return true;
}

} // namespace

// The tests run from the most particular to the general, and several rely on those above them: "%"
// and "/" alone are settled before the longer forms that begin with the same character.
bool ParseCode(std::string_view code, Event& event, std::string& why)
{
    // Clears what the caller's event held before. An empty line is a success that stays monostate,
    // and a refused line leaves it so too, since events are assigned only once their code has been
    // read.
    event = std::monostate{};
    if (code.empty()) {
        return true;
    }
    if (code == "%") {
        event = HeaderEnd{};
        return true;
    }
    if (code[0] == '%' && StartsWith(code.substr(1), "M48")) {
        return ParseCode(code.substr(1), event, why); // a rewind stop before the header, on its line
    }
    if (code == "/") {
        event = Pause{"block delete of nothing"};
        return true;
    }
    // Asks for a digit after N, so that a word such as "NCSL" goes on to Keyword. "N10X5Y3" is
    // parsed again as "X5Y3", and "N10" alone ends as an empty line.
    if (code.size() > 1 && code[0] == 'N' && code[1] >= '0' && code[1] <= '9') {
        std::string_view rest = code.substr(1);
        int64_t block = 0;
        if (!CodeNumber(rest, block)) {
            why = "a block number (N) is malformed";
            return false;
        }
        return ParseCode(rest, event, why); // a block number comes first
    }
    if (code[0] == '/') {
        event = Refused("a block-delete line: whether a machine drills it depends on its switch");
        return true;
    }
    // A second letter or a comma marks a header word, such as "ICI" or "R,T". "R4X2" and "M48INCH"
    // have a digit there and go to the switch.
    if (code.size() > 1 && Letter(code[0]) && (Letter(code[1]) || code[1] == ',')) {
        return Keyword(code, event, why);
    }
    switch (code[0]) {
    case 'X':
    case 'Y':
        // Passes the whole code, since the first letter names the axis. The T, R and F functions
        // get the text after their letter, while MCode and GCode skip it themselves.
        return PositionCode(code, false, event, why);
    case 'T':
        return ToolCode(code.substr(1), event, why);
    case 'R':
        return RepeatCode(code.substr(1), event, why);
    case 'M':
        return MCode(code, event, why);
    case 'G':
        return GCode(code, event, why);
    case 'F':
        return FeedRate(code.substr(1), event, why);
    default:
        why = "not a code of drill text";
        return false;
    }
}

} // namespace tarvolk::excellon
