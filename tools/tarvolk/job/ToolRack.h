// The drills loaded in the machine (`--rack FILE`): fitting chooses from
// these alone, and the program's tool numbers are theirs.
//
// One drill per line, its tool number and its diameter:
//   T1  0.30
//   T2, 0.8 mm
//   3;1,0          (a decimal comma)
//   T4  0.125 in
//   "T5","0.8"     (a spreadsheet's row: cells as hole lists split them)
//   T6C0.8         (copied from a drill file's header)
// The number may have a T before it (T1 to T9999); the two are separated
// by blanks, tabs, ',' or ';' (quoted cells, empty cells after the last,
// and a first line "sep=;" as in hole lists); the diameter is in
// millimetres unless "in" (inches) follows it, and is kept to the
// micrometre, the unit of the driver's tool record; fitting compares holes
// with the diameter as read (0.126 in drills 0.126 in holes, though its
// record is 3.200 mm). '#' starts a comment,
// blank lines are skipped, and a first line without a digit (such as
// "tool, diameter") is a header. A
// tool number listed twice is an error; a second drill of a diameter
// already listed is a spare, the first listed drills those holes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tarvolk.h"
#include "tools/tarvolk/job/ToolFitting.h"

namespace tarvolk {

struct RackDrill {
    ToolRec Tool;         // number and diameter (um), named as the library's are
    Millimetres Diameter; // as read, which holes are fitted to
    int Line = 0;         // in the rack's file
    int32_t SpareOf = 0;  // the number of the earlier drill of its diameter, which drills its holes
};

struct ToolRack {
    std::string Name; // the file, for messages
    std::vector<RackDrill> Drills;

    // The drills fitting chooses from: all but the spares.
    std::vector<ToolAtHand> Fitting() const;
    // For a spare: "rack.txt:7: T9 is the size of T2 (0.80 mm): T2 drills those holes".
    std::string SpareNote(const RackDrill& spare) const;
};

constexpr int32_t LargestRackToolNumber = 9999;

// Where every drill of the rack is smaller than the smallest tool of the
// library and would read as the library's sizes in inches (the lines of an
// inch drill file's header copied as they stand), why and how to say
// inches; else empty.
std::string RackInInches(const ToolRack& rack, std::span<const ToolAtHand> library);

bool ParseToolRack(std::string_view text, const std::string& name, ToolRack& rack, std::string& error);

// Reads and parses a rack file ("-" is standard input).
bool ReadToolRack(const std::string& path, ToolRack& rack, std::string& error);

} // namespace tarvolk
