// Captures what the core sends through its output procedure.
#pragma once

#include <string>

#include "DLL_Util/ByteOutput.h"
#include "DrvTypes/Text.h"

namespace unittest {

inline std::string& Captured()
{
    // One string serves every file that includes this header, as the function is inline; bytes
    // pile up until a test clears them.
    static std::string bytes;
    return bytes;
}

inline void DRV_CALL CaptureBytes(const uint8_t* buffer, int32_t count)
{
    Captured().append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
}

inline DrvTypes::ProgramText Text(const std::string& s)
{
    DrvTypes::ProgramText text{};
    DrvTypes::AppendChars(text, s.data(), static_cast<int32_t>(s.size()));
    return text;
}

// Length alone marks the end, so a NUL inside the text is kept and none is needed after it.
inline std::string String(const DrvTypes::ProgramText& text) { return std::string(text.Chars, text.Length); }

} // namespace unittest
