// How another program's drill file writes its numbers: units, the digits
// before and after the implied point, and which zeros it leaves out. Where
// the header does not say which zeros, the writer's comments or the digits
// themselves decide.
#pragma once

#include <string>
#include <string_view>

#include "tools/tarvolk/excellon/Tokenizer.h"

namespace tarvolk::excellon {

struct NumberFormat {
    bool Inch = true;
    bool LeadingZerosKept = true; // LZ: trailing zeros may be missing; TZ: leading ones
    int IntegerDigits = 2;
    int DecimalDigits = 4;
    int Width() const { return IntegerDigits + DecimalDigits; }
};

// What the command line or the file's comments say, where they say it.
struct FormatHints {
    int IntegerDigits = 0; // 0: not said
    int DecimalDigits = 0;
    int LeadingZerosKept = -1; // -1: not said
};

// "INCH,LZ,00.0000", "METRIC,TZ": units, the default digits for them (or
// the hint's), an explicit format unless forced, and the zeros if named.
// Returns whether the zeros were named.
bool ReadUnitsLine(std::string_view line, const FormatHints& hints, bool formatForced, NumberFormat& format);

// ";FILE_FORMAT=2:4" and ";FORMAT={2:4/ absolute / inch / suppress leading zeros}".
void ReadWriterComment(std::string_view comment, FormatHints& hints);

// "2:4" for --format; "lz" or "tz" for --zeros.
bool ParseFormatOption(const std::string& text, FormatHints& hints);
bool ParseZerosOption(const std::string& text, FormatHints& hints);

// What the coordinates without a point show about their zeros.
struct DigitEvidence {
    bool Any = false;
    bool StartWithZero = false;  // "0123": leading zeros kept
    bool ShortEndInZero = false; // shorter than the format and ending in 0: trailing zeros kept
    bool Short = false;          // shorter than the format
    std::size_t MinWidth = 99;
    std::size_t MaxWidth = 0;
    void Add(const Field& field, int width);
};

// Decides the zeros from the evidence: true with the mode and why, or false
// with why the file does not settle it.
bool ZerosFromDigits(const DigitEvidence& evidence, int width, bool& leadingZerosKept, std::string& reason);

// "TZ (leading zeros left out), format 2:4 inch"
std::string DescribeFormat(const NumberFormat& format);

} // namespace tarvolk::excellon
