// What a drill file drills, as the reader of drill text (DrillText.h) finds
// it: holes, slots and routes in millimetres, the tools by number with
// their diameters, and what the reading assumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/TapeDecoding.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk::excellon {

struct Position {
    Millimetres X;
    Millimetres Y;
};

struct DrillHit {
    Position At;
    int32_t Tool = 0; // the tool number, as the file has it
    int Line = 0;     // where the hole is drilled in the file
};

struct DrillTool {
    std::optional<Millimetres> Diameter; // none: the file does not say
    int Line = 0;                        // where it is defined
    std::optional<bool> Plated;          // the file says plated (true) or not
};

// A route's piece from one position to the next: a straight line, or an
// arc about a centre (clockwise for G02).
struct RouteSegment {
    Position From;
    Position To;
    bool Arc = false;
    bool Clockwise = false;
    Position Centre;
    int Line = 0; // where the move is written
};

// A slot (G85) is one straight segment; a routed path (M15 to M16) is as
// many as it has.
struct DrillSlot {
    std::vector<RouteSegment> Segments;
    int32_t Tool = 0;
    int Line = 0; // where it starts
    bool Routed = false;
    // How many of the file's holes come before it: where its hits go among
    // them when it is drilled, in the file's order.
    std::size_t HitsBefore = 0;
    // The first arc of a route, null for a straight one.
    const RouteSegment* FirstArc() const;
    bool Curved() const { return FirstArc() != nullptr; }
};

enum class Dialect { Ours, Other };

struct DrillFile {
    std::vector<DrillHit> Hits;
    std::map<int32_t, DrillTool> Tools;
    std::vector<DrillSlot> Slots;
    Dialect Writer = Dialect::Other;
    std::string ForeignReason; // another writer's: the first line ours never has, and why
    TapeCoding Coding;         // the coding the bytes were in
    bool HasHeader = false;
    bool HeaderOpen = false; // M48 without the % that ends it
    bool Ended = false;      // M30 or M00
    bool Empty = false;      // not a byte in the file but a byte-order mark
    // What the file says of the plating of every tool that does not say
    // its own (a TF.FileFunction attribute; see Plating.h).
    std::optional<bool> Plated;
    // The finest step the numbers were written in (10^-decimals of their
    // unit), for drawing on a grid of whole steps.
    Millimetres Step = Millimetres(0.001);
    // What was assumed, and warnings, each a sentence naming the file.
    std::vector<std::string> Notes;
};

} // namespace tarvolk::excellon
