// Reads a drill program back from the bytes the library sent: undoes the
// tape coding, then follows the program as a machine does (tool changes,
// modal coordinates, R repeat codes).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/TapeDecoding.h"

namespace tarvolk {

struct ReadHole {
    int64_t X; // the program's integer units
    int64_t Y;
    int32_t ToolNumber;
};

struct ReadProgram {
    std::vector<ReadHole> Holes;
    std::map<int32_t, double> Diameters; // tool number -> mm, from the M48 header
    bool HasHeader = false;
    bool Ended = false;      // M30 seen
    bool HeaderOpen = false; // M48 without the % that ends the header
};

// digits: the coordinate digit count the program was written with; a field
// shorter than that had its trailing zeros removed. Holes are bounded by the
// driver's hole limit (a repeat count is checked before its holes are made).
// A tool without a definition keeps its number and has no diameter: the
// driver writes such holes for job entries outside the header's range.
bool ParseProgram(const std::string& text, int32_t digits, ReadProgram& program, std::string& error);

// The program in the coding named or, when the bytes are not in it, in the
// one they are in (ASCII, even parity, EIA: the first that decodes to program
// text and reads as a program); note then says so, with the options that
// name it. The error is the named coding's.
bool ParseProgramInItsCoding(const std::string& bytes, const TapeCoding& named, int32_t digits, ReadProgram& program,
                             std::string& note, std::string& error);

} // namespace tarvolk
