// The lines that make up nearly all of a program, recognized where they
// stand in the text, in one pass: a position (X then Y, or either alone)
// or a tool selection, in capitals with no blank and no comment, each
// number a sign perhaps and 1 to 9 digits, the line ended by a line feed or
// CR LF. ParseCode gives each such line the same event (Hole,
// ToolSelection) with the same numbers; every other line is left to it.
// Inline: the strict reader takes these lines in a loop of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvolk::excellon {

struct UsualNumber {
    bool Given = false;
    bool Negative = false;
    int Digits = 0;    // as written, the sign apart
    int32_t Value = 0; // as IntegerValue gives the field
};

struct UsualLine {
    bool Tool = false; // a tool selection, else a position
    UsualNumber X;
    UsualNumber Y;
    UsualNumber Number;    // of the tool
    std::size_t Bytes = 0; // with its line end
};

namespace usual {

// A sign perhaps and 1 to 9 digits from p, not followed by a point: the end
// of them, or null.
inline const char* TakeNumber(const char* p, const char* const end, UsualNumber& number)
{
    const bool negative = p < end && *p == '-';
    p += p < end && (*p == '-' || *p == '+') ? 1 : 0;
    const char* const first = p;
    uint32_t magnitude = 0; // 9 digits at most are taken: no wrap-around
    for (; p < end && static_cast<unsigned>(*p - '0') < 10U; ++p) {
        magnitude = magnitude * 10U + static_cast<uint32_t>(*p - '0');
    }
    const auto digits = static_cast<int>(p - first);
    if (digits == 0 || digits > 9 || (p < end && *p == '.')) {
        return nullptr;
    }
    number.Given = true;
    number.Negative = negative;
    number.Digits = digits;
    const auto value = static_cast<int32_t>(magnitude);
    number.Value = negative ? -value : value;
    return p;
}

} // namespace usual

// The usual line at the start of ahead; false when it is not one, or its
// line end is not in ahead yet.
inline bool TakeUsualLine(std::string_view ahead, UsualLine& line)
{
    const char* p = ahead.data();
    const char* const end = p + ahead.size();
    if (p == end) {
        return false;
    }
    line.Tool = *p == 'T';
    line.X.Given = false;
    line.Y.Given = false;
    if (line.Tool) {
        p = usual::TakeNumber(p + 1, end, line.Number);
    } else {
        if (*p == 'X') {
            p = usual::TakeNumber(p + 1, end, line.X);
        }
        if (p != nullptr && p < end && *p == 'Y') {
            p = usual::TakeNumber(p + 1, end, line.Y);
        }
        p = line.X.Given || line.Y.Given ? p : nullptr;
    }
    if (p == nullptr) {
        return false;
    }
    p += p < end && *p == '\r' ? 1 : 0;
    if (p == end || *p != '\n') {
        return false;
    }
    line.Bytes = static_cast<std::size_t>(p + 1 - ahead.data());
    return true;
}

} // namespace tarvolk::excellon
