// Length-prefixed program text: one length byte, then up to 255 characters.
// Appending past the capacity cuts the text at its end, never overruns it.
#pragma once

#include <cstdint>

#include "tarvolk.h"

namespace DrvTypes {

using ProgramText = TarvolkText255;
inline constexpr int32_t TextCapacity = 255;

inline void ClearText(ProgramText& text) { text.Length = 0; }

inline void AppendChar(ProgramText& text, char c)
{
    if (text.Length < TextCapacity) {
        text.Chars[text.Length] = c;
        ++text.Length;
    }
}

inline void AppendChars(ProgramText& text, const char* chars, int32_t count)
{
    const int32_t room = TextCapacity - text.Length;
    const int32_t kept = count < room ? count : room;
    for (int32_t i = 0; i < kept; ++i) {
        text.Chars[text.Length + i] = chars[i];
    }
    text.Length = static_cast<uint8_t>(text.Length + (kept > 0 ? kept : 0));
}

inline void AppendString(ProgramText& text, const char* zeroTerminated)
{
    for (const char* p = zeroTerminated; *p != '\0'; ++p) {
        AppendChar(text, *p);
    }
}

inline void AppendText(ProgramText& text, const ProgramText& tail) { AppendChars(text, tail.Chars, tail.Length); }

// Ends a line with its line feed, also when the text before it filled the
// capacity: the cut line still ends, so the lines after it stay lines.
inline void EndLine(ProgramText& text)
{
    if (text.Length == TextCapacity) {
        text.Chars[TextCapacity - 1] = '\n';
    } else {
        AppendChar(text, '\n');
    }
}

inline void SetString(ProgramText& text, const char* zeroTerminated)
{
    ClearText(text);
    AppendString(text, zeroTerminated);
}

} // namespace DrvTypes
