// A program of this driver read back by the one reader of drill text, in
// its own units: each coordinate the integer the driver was given, as a
// machine set to the program's digit count reads it.
#pragma once

#include <cstdint>
#include <string>

#include "tools/tarvolk/excellon/DrillText.h"

namespace readback {

inline bool ReadOurs(const std::string& text, int32_t digits, tarvolk::excellon::DrillFile& file, std::string& error)
{
    tarvolk::excellon::ReadOptions options;
    options.Writer = tarvolk::excellon::Expect::Ours;
    options.Coding = tarvolk::TapeCoding{};
    options.OurDigits = digits;
    options.OurResolution = tarvolk::Resolution{1.0};
    options.ResolutionGiven = true; // the units, not the header's millimetres
    return tarvolk::excellon::ReadDrillText(text, "program", options, file, error);
}

// A coordinate of a program read so, as the integer it was written from.
inline int64_t Units(tarvolk::Millimetres coordinate) { return static_cast<int64_t>(coordinate.Value); }

} // namespace readback
