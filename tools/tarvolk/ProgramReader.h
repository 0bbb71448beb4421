// Reads a drill program back from the bytes the library sent: undoes the
// tape coding, then follows the program as a machine does (tool changes,
// modal coordinates, R repeat codes).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarvolk {

struct TapeCoding {
    bool Eia = false;
    bool Parity = false; // ASCII with even parity: checked, then stripped
    friend bool operator==(const TapeCoding&, const TapeCoding&) = default;
};

// The coding the driver writes for these parameter values: only the low
// byte of each counts, as the driver reads them.
inline TapeCoding CodingForParams(int32_t outputCode, int32_t evenParity)
{
    TapeCoding coding;
    coding.Eia = (outputCode & 0xFF) == 1;
    coding.Parity = !coding.Eia && (evenParity & 0xFF) != 0;
    return coding;
}

// What a format style writes, as the driver reads it (the low byte): styles
// 0 to 3 frame the program (M48 to M30); 1 to 3 also write the extended
// header (METRIC,LZ,000.00); above 3 the body stands alone.
inline bool StyleWritesFraming(int32_t style) { return (style & 0xFF) <= 3; }
inline bool StyleWritesExtendedHeader(int32_t style)
{
    const int32_t low = style & 0xFF;
    return low >= 1 && low <= 3;
}

// The program text of the bytes; carriage returns and the blank leader
// stay. Fails on a byte with odd parity or a code the EIA chart lacks.
bool DecodeTape(const std::string& bytes, const TapeCoding& coding, std::string& text, std::string& error);

// The program text of the bytes in the coding named or, when they are not
// program text (printable, line ends, leader) in it, in the first coding in
// which they are; used says which. Fails when they are in none.
bool DecodeProgramText(const std::string& bytes, const TapeCoding& named, std::string& text, TapeCoding& used,
                       std::string& error);

// The note that the bytes were read in the coding used, not the one the
// parameters name, with the options that name it.
std::string OtherCodingNote(const TapeCoding& used);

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
