// The grammar of drill text: each line's code parsed once into a typed
// event. Numbers stay as written (fields of the tokenizer): what they mean
// depends on the number format in force, which the reader follows
// (DrillReader.h). Every reader of drill text goes through this one parse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tools/tarvolk/excellon/NumberWords.h"
#include "tools/tarvolk/excellon/Tokenizer.h"

namespace tarvolk::excellon {

// An X and a Y, either of which may be missing.
struct Axes {
    std::optional<Field> X;
    std::optional<Field> Y;
    bool Any() const { return X.has_value() || Y.has_value(); }
};

struct HeaderStart {}; // M48
struct HeaderEnd {};   // % or M95

// METRIC or INCH, with LZ or TZ and a number template such as 000.000;
// M71 and M72 (with LZ or TZ, or none) switch the units alone, and so does
// M70 for inches in the first format.
struct UnitsAndFormat {
    bool Inch = false;
    std::optional<ZerosKept> Zeros;
    int IntegerDigits = -1; // -1: no template
    int DecimalDigits = -1;
    bool Keyword = false;     // METRIC/INCH rather than M70 to M72
    bool FirstFormat = false; // M70: inches under FMAT,1 alone
};

// A whole header on one line (%M48INCH,LZ): the units, and the header
// over; the tools are defined in the body.
struct OneLineHeader {
    UnitsAndFormat Units;
};

struct FormatVersion { // FMAT,1 or FMAT,2
    int Version = 2;
};

// ICI,ON / ICI,OFF in the header, G90 / G91 in the body.
struct Positioning {
    bool Incremental = false;
};

// A header setting of the machine (feeds, speeds, checks, R,T ...): no
// effect on where the holes are.
struct MachineSetting {
    std::string_view Name;
};

// TnCd, with any of its other fields (feed, speed, retract, hit count, depth).
struct ToolDefinition {
    int32_t Number = 0;
    Field Diameter;
    bool OtherFields = false;
};

struct ToolSelection { // Tn, with any feed or speed fields
    int32_t Number = 0;
    bool OtherFields = false;
};

struct Hole {
    Axes At;
    bool DrillModeFirst = false; // G05XY or G81XY: routing ends before it
};

// RnXY: n more holes, each one step further.
struct Repeat {
    int64_t Count = 0;
    Axes Step;
};

struct DrillMode {}; // G05, G81: routing ends

struct ZeroSet { // G93 (and G92): positions are from here on
    Axes At;
};

struct Dwell {}; // G04: a pause, no hole

// XYG85XY: a slot from the first position to the second.
struct Slot {
    Axes From;
    Axes To;
};

// G00 to G03 with their end; arcs with a radius (A) or a centre (I, J).
struct RouteMove {
    int G = 0;
    Axes To;
    std::optional<Field> Radius;
    std::optional<Field> CentreX;
    std::optional<Field> CentreY;
};

struct ToolDown {}; // M15, M14
struct ToolUp {};   // M16, M17

struct PatternStart {}; // M25, M31
struct PatternEnd {};   // M01

// M02XY: the pattern again, so much further on; R n times.
struct PatternRepeat {
    int64_t Count = 1;
    Axes Offset;
    int Mirror = 0; // 70 swap axes, 80 mirror X, 90 mirror Y; 0 none
};

struct PatternsEnd {}; // M08

struct Message { // M45, M47: for the operator
    std::string_view Text;
};

// A stop with no effect on the holes: M06 optional stop, M09 inspection,
// M18 tool tip check, G07 feed override, G40 no cutter compensation, a feed
// rate alone (F1), a block delete of nothing (a lone /).
struct Pause {
    std::string_view Name;
};

struct End { // M30, M00
    bool Rewind = true;
};

// A code the reader knows but does not follow, with why: nothing of it is
// turned into holes by a guess.
struct Unsupported {
    std::string Why;
    bool HeaderWord = false; // a word of the header: noted there, since it moves no hole
};

using Event = std::variant<std::monostate, HeaderStart, HeaderEnd, UnitsAndFormat, OneLineHeader, FormatVersion,
                           Positioning, MachineSetting, ToolDefinition, ToolSelection, Hole, Repeat, DrillMode, ZeroSet,
                           Dwell, Slot, RouteMove, ToolDown, ToolUp, PatternStart, PatternEnd, PatternRepeat,
                           PatternsEnd, Message, Pause, End, Unsupported>;

// The event of one line's code (without its ';' comment); false with why
// when the code cannot be read at all. Views into code stay in the event.
bool ParseCode(std::string_view code, Event& event, std::string& why);

} // namespace tarvolk::excellon
