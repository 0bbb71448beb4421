// The drilling job: every hole recorded between OpenEquip and CloseEquip and
// the hole count of every tool index.
#pragma once

#include <cstdint>

#include "DrvTypes/Records.h"
#include "Tarvolk/ToolLibrary.h"

namespace Tarvolk {

struct HoleRec {
    int32_t X;
    int32_t Y;
    int32_t ToolIndex;
};

inline constexpr int32_t MaxHoles = TARVOLK_MAX_HOLES;

struct JobStateRec {
    // Where the next hole goes: HoleBuffer + the holes recorded.
    HoleRec* NextHole;
    // The buffer's end, kept beside NextHole: compared where it is stored,
    // it takes no register of its own in the position-independent library.
    HoleRec* End;
};

extern DRV_INTERNAL HoleRec HoleBuffer[MaxHoles];
extern DRV_INTERNAL int32_t HoleCounts[MaxToolIndex + 1];
extern DRV_INTERNAL JobStateRec JobState;

extern const TarvolkError TooManyHolesError;
extern const TarvolkError InvalidToolIndexError;

// Holes in HoleBuffer.
inline int32_t RecordedHoles() { return static_cast<int32_t>(JobState.NextHole - HoleBuffer); }

// Stores the output procedure and empties the job (the buffer's old entries
// stay; only the position and the counts are reset).
void StartJob(DrvTypes::OutputProc output);

// Raises the driver's error for a hole RecordHole refuses: the buffer full,
// or else an index with no entry. In the register convention, so that
// RecordHole reaches it with its arguments where they came.
[[noreturn]] DRV_INTERNAL void DRV_CALL RefuseHole(int32_t x, int32_t y, int32_t toolIndex);

// Appends one hole and counts it for its tool; raises the driver's error
// when the buffer is full or the tool index has no entry, storing and
// counting nothing. Inline: the host calls it once per hole. The same
// instructions whether or not the tool changes: the index is its own
// counter's place, and nothing is searched.
inline void RecordHole(int32_t x, int32_t y, int32_t toolIndex)
{
    HoleRec* const slot = JobState.NextHole;
    if (slot == JobState.End || static_cast<uint32_t>(toolIndex) > static_cast<uint32_t>(MaxToolIndex)) [[unlikely]] {
        RefuseHole(x, y, toolIndex);
    }
    *slot = HoleRec{x, y, toolIndex};
    JobState.NextHole = slot + 1;
    ++HoleCounts[toolIndex];
}

} // namespace Tarvolk
