// How a drill file writes its numbers: units, the digits before and after
// the implied point, and which zeros it leaves out; or, for a program of
// this driver without a header, counts of a resolution. Where the header
// does not say which zeros, the writer's comments or the digits decide.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/tarvolk/excellon/Codes.h"
#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk::excellon {

struct NumberFormat {
    bool Inch = true;
    ZerosKept Zeros = ZerosKept::Leading; // LZ: trailing zeros may be missing; TZ: leading ones
    int IntegerDigits = 2;
    int DecimalDigits = 4;
    // Where set, numbers are counts of the resolution, a short one
    // padded with the zeros left out to Width() (this driver's programs
    // without a header, which say nothing of their units).
    std::optional<Resolution> Counts;
    int Width() const { return IntegerDigits + DecimalDigits; }
};

// The format a units line names without a template: 2:4 for inches, 3:3
// for millimetres.
NumberFormat DefaultFormat(bool inch);

// The value of a coordinate field in the format; wider says a field
// without a point has more digits than the format. Under LZ the format
// fixes the integer digits, under TZ the decimals, as outside readers
// agree. False when the field is too long to read (over 18 digits).
bool CoordinateValue(const Field& field, const NumberFormat& format, Millimetres& value, bool& wider);
// The value of a coordinate written without a point as length digits of
// n's magnitude: CoordinateValue's, for a reader that has the digits' value.
Millimetres CoordinateOfDigits(const int64_t& n, int length, const NumberFormat& format);

// The value of a field written with or without a point, as a diameter is.
bool DecimalLength(const Field& field, bool inch, Millimetres& value);

// One step of the format's last digit.
Millimetres StepOf(const NumberFormat& format);

// What the command line or the file's comments say, where they say it.
struct FormatHints {
    int IntegerDigits = 0; // 0: not said
    int DecimalDigits = 0;
    std::optional<ZerosKept> Zeros;
    std::optional<LengthUnit> Units;
};

// A units line (INCH,LZ,00.0000, METRIC,TZ, M72) applied: the units, the
// digits the hints give or the units' defaults (M71 and M72 keep the
// digits), the line's own template unless the format is forced, and the
// zeros if named. Returns whether the zeros were named.
bool ApplyUnits(const UnitsAndFormat& units, const FormatHints& hints, bool formatForced, NumberFormat& format);

// ";FILE_FORMAT=2:4" and ";FORMAT={2:4/ absolute / inch / suppress leading zeros}"
// (or "metric", the units).
void ReadWriterComment(std::string_view comment, FormatHints& hints);

// --format: the digits before and after the implied point.
struct DigitPair {
    int Integer = 0;
    int Decimal = 0;
};

// "2:4" for --format, from 1 to 18 digits in all; error says what it takes.
bool ParseFormatOption(const std::string& text, DigitPair& digits, std::string& error);
// "2:4", as --format takes it.
std::string FormatWord(DigitPair digits);

// What the coordinates without a point show about their zeros.
struct DigitEvidence {
    bool Any = false;
    bool StartWithZero = false;  // "0123": leading zeros kept
    bool ShortEndInZero = false; // shorter than the format and ending in 0: trailing zeros kept
    bool Short = false;          // shorter than the format
    std::size_t MinWidth = 99;
    std::size_t MaxWidth = 0;
    std::size_t ShortestEndInZero = 99; // the shortest of 2 digits or more that ends in 0
    void Add(const Field& field, int width);
    // The same coordinates against a format of another width.
    DigitEvidence AtWidth(int width) const;
};

// Decides the zeros from the evidence: true with the mode and why, or false
// with why the file does not settle it.
bool ZerosFromDigits(const DigitEvidence& evidence, int width, ZerosKept& zeros, std::string& reason);

// "TZ (leading zeros left out), format 2:4 inch"
std::string DescribeFormat(const NumberFormat& format);

// The digits a writer wrote every tool size in, where it pads them to a
// template: "T1C000.02756" shows 3 integer digits and 5 decimals.
struct SizeTemplate {
    int IntegerDigits = -1; // -1: no size seen
    int DecimalDigits = -1;
    bool Agree = true;   // every size written with a point, in the same digits
    bool Padded = false; // some integer part has 2 digits or more and starts with 0
    std::string Example; // the first size as written, for messages
    void Add(const Field& size);
    bool Given() const { return Agree && Padded && IntegerDigits >= 2 && DecimalDigits >= 1; }
};

} // namespace tarvolk::excellon
