// The strict reader's usual lines read where they stand against every line
// by the general path (ReadOptions::UsualLinesAhead): the same holes to
// the bit, tools, notes, error and dialect, or what differs.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "tools/tarvolk/excellon/DrillText.h"

namespace samereading {

// What one pass of the reader gave back. Error and File are filled by the reader itself, so File
// has meaning for a comparison only where Read is true.
struct Reading {
    bool Read = false;
    std::string Error;
    tarvolk::excellon::DrillFile File;
};

inline Reading ReadWith(const std::string& bytes, tarvolk::excellon::ReadOptions options, bool usualAhead)
{
    Reading reading;
    // options is the function's own copy, so the caller's settings stay as they were and the two
    // readings differ in this switch alone.
    options.UsualLinesAhead = usualAhead;
    reading.Read = tarvolk::excellon::ReadDrillText(bytes, "f.drl", options, reading.File, reading.Error);
    return reading;
}

inline bool SameBits(tarvolk::Millimetres a, tarvolk::Millimetres b)
{
    // The bit patterns are compared because == would call 0.0 and -0.0 equal, and would call a NaN
    // unequal to itself.
    return std::bit_cast<uint64_t>(a.Value) == std::bit_cast<uint64_t>(b.Value);
}

inline std::string HitDifference(const tarvolk::excellon::DrillFile& fast, const tarvolk::excellon::DrillFile& general)
{
    // Equal counts are settled first, since the loop below indexes both lists with one i.
    if (fast.Hits.size() != general.Hits.size()) {
        return std::to_string(fast.Hits.size()) + " holes, not " + std::to_string(general.Hits.size());
    }
    for (std::size_t i = 0; i < fast.Hits.size(); ++i) {
        const tarvolk::excellon::DrillHit& a = fast.Hits[i];
        const tarvolk::excellon::DrillHit& b = general.Hits[i];
        if (!SameBits(a.At.X, b.At.X) || !SameBits(a.At.Y, b.At.Y) || a.Tool != b.Tool || a.Line != b.Line) {
            return "hole " + std::to_string(i + 1) + " (line " + std::to_string(a.Line) + ") differs";
        }
    }
    return "";
}

inline std::string FileDifference(const tarvolk::excellon::DrillFile& fast, const tarvolk::excellon::DrillFile& general)
{
    if (std::string holes = HitDifference(fast, general); !holes.empty()) {
        return holes;
    }
    bool toolsAlike = fast.Tools.size() == general.Tools.size();
    // The size comparison seeds toolsAlike, so with maps of unequal size the loop does not start
    // and b cannot run past its end. The first unlike pair stops it.
    for (auto a = fast.Tools.begin(), b = general.Tools.begin(); toolsAlike && a != fast.Tools.end(); ++a, ++b) {
        toolsAlike =
            a->first == b->first && a->second.Diameter == b->second.Diameter && a->second.Line == b->second.Line;
    }
    // Slots are compared by count alone; their contents do not enter the result.
    if (!toolsAlike || fast.Slots.size() != general.Slots.size()) {
        return "the tools or slots differ";
    }
    if (fast.Notes != general.Notes || fast.Writer != general.Writer || fast.ForeignReason != general.ForeignReason) {
        return "the notes or the dialect differ";
    }
    if (fast.Coding != general.Coding || fast.HasHeader != general.HasHeader || fast.Ended != general.Ended ||
        !SameBits(fast.Step, general.Step)) {
        return "the coding, header, end or step differ";
    }
    return "";
}

// Empty when bytes read alike both ways.
inline std::string ReadingDifference(const std::string& bytes, const tarvolk::excellon::ReadOptions& options)
{
    const Reading fast = ReadWith(bytes, options, true);
    const Reading general = ReadWith(bytes, options, false);
    if (fast.Read != general.Read || fast.Error != general.Error) {
        return "read " + std::to_string(fast.Read) + " '" + fast.Error + "', not " + std::to_string(general.Read) +
               " '" + general.Error + "'";
    }
    // When both readings failed with the same error they count as alike, and whatever they left in
    // File is not looked at.
    return fast.Read ? FileDifference(fast.File, general.File) : "";
}

} // namespace samereading
