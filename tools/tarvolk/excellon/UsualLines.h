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

namespace tarvolk::excellon {

struct UsualNumber {
    int Digits = 0;    // as written, the sign apart; 0: not given
    int64_t Value = 0; // as IntegerValue gives the field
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
// of them, or null. A line feed ahead stops every scan: no bound is needed.
inline const char* TakeNumber(const char* p, UsualNumber& number)
{
    const bool negative = *p == '-';
    p += *p == '-' || *p == '+' ? 1 : 0;
    const char* const first = p;
    uint32_t magnitude = 0; // wraps past 9 digits: refused below
    // Two digits a turn: the second is read only where the first is one, so
    // no scan passes the line feed.
    for (; static_cast<unsigned>(p[0] - '0') < 10U && static_cast<unsigned>(p[1] - '0') < 10U; p += 2) {
        magnitude = magnitude * 100U + static_cast<uint32_t>(p[0] - '0') * 10U + static_cast<uint32_t>(p[1] - '0');
    }
    if (static_cast<unsigned>(*p - '0') < 10U) {
        magnitude = magnitude * 10U + static_cast<uint32_t>(*p++ - '0');
    }
    const auto digits = static_cast<int>(p - first);
    if (digits == 0 || digits > 9 || *p == '.') {
        return nullptr;
    }
    number.Digits = digits;
    const auto value = static_cast<int32_t>(magnitude);
    number.Value = negative ? -value : value; // stored long before it is loaded whole
    return p;
}

} // namespace usual

// The usual line at p, where a line feed follows somewhere in the text (no
// scan passes one); false when it is not one.
inline bool TakeUsualLine(const char* const start, UsualLine& line)
{
    const char* p = start;
    line.Tool = *p == 'T';
    line.X.Digits = 0;
    line.Y.Digits = 0;
    if (line.Tool) {
        p = usual::TakeNumber(p + 1, line.Number);
    } else {
        if (*p == 'X') {
            p = usual::TakeNumber(p + 1, line.X);
        }
        if (p != nullptr && *p == 'Y') {
            p = usual::TakeNumber(p + 1, line.Y);
        }
        p = line.X.Digits + line.Y.Digits > 0 ? p : nullptr;
    }
    if (p == nullptr) {
        return false;
    }
    p += *p == '\r' ? 1 : 0;
    if (*p != '\n') {
        return false;
    }
    line.Bytes = static_cast<std::size_t>(p + 1 - start);
    return true;
}

} // namespace tarvolk::excellon
