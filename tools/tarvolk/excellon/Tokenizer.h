// Drill text in pieces, for every reader of it (our own programs read back
// strictly, other programs' files imported tolerantly): lines with their
// comments apart, number fields, and their values without locale or copies.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvolk::excellon {

// s without blanks, tabs and carriage returns at either end.
std::string_view Trim(std::string_view s);

struct Line {
    int Number = 0;           // from 1
    std::string_view Code;    // before any ';', blanks and CR at either end removed
    std::string_view Comment; // after the ';', as written
};

// The lines of text, one at a time, as views into it.
class LineReader {
public:
    explicit LineReader(std::string_view text) : Text_(text) {}
    bool Next(Line& line);

private:
    std::string_view Text_;
    std::size_t Position_ = 0;
    int Number_ = 0;
};

// A number field: an optional sign, digits, at most one decimal point.
struct Field {
    bool Negative = false;
    bool HasPoint = false;
    std::string_view Digits; // without the sign, point included
};

// Takes the field at the start of rest; false (rest unchanged) when there is
// no digit there.
bool TakeField(std::string_view& rest, Field& field);

// The value of a field without a point, within 18 digits.
bool IntegerValue(const Field& field, int64_t& value);

// The value of any field as a decimal number.
bool DecimalValue(const Field& field, double& value);

// A field of implied decimals as an integer count of the last place: when
// leading zeros are kept, a field shorter than width lost its trailing
// zeros, which come back; otherwise it stands as written. Within 18 digits.
bool ImpliedValue(const Field& field, bool leadingZerosKept, int width, int64_t& value);

} // namespace tarvolk::excellon
