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
    int32_t HoleCount; // holes in HoleBuffer
};

extern DRV_INTERNAL HoleRec HoleBuffer[MaxHoles];
extern DRV_INTERNAL int32_t HoleCounts[MaxToolIndex + 1];
extern DRV_INTERNAL JobStateRec JobState;

extern const TarvolkError TooManyHolesError;
extern const TarvolkError InvalidToolIndexError;

// Stores the output procedure and empties the job (the buffer's old entries
// stay; only the counts are reset).
void StartJob(DrvTypes::OutputProc output);

// Raises the driver's error for a hole RecordHole cannot take. In the
// register convention, so that RecordHole reaches it by a jump with its own
// arguments and saves no registers for it.
[[noreturn]] DRV_INTERNAL void DRV_CALL RefuseHole(int32_t x, int32_t y, int32_t toolIndex);

// Appends one hole; raises the driver's error when the buffer is full or the
// tool index has no entry, storing and counting nothing. Inline: the host
// calls it once per hole.
inline void RecordHole(int32_t x, int32_t y, int32_t toolIndex)
{
    const int32_t count = JobState.HoleCount;
    // An index past the tables would count, and later read, memory that is
    // not the driver's.
    if (count >= MaxHoles || static_cast<uint32_t>(toolIndex) > static_cast<uint32_t>(MaxToolIndex)) [[unlikely]] {
        RefuseHole(x, y, toolIndex);
    }
    HoleBuffer[count] = HoleRec{x, y, toolIndex};
    JobState.HoleCount = count + 1;
    ++HoleCounts[toolIndex];
}

} // namespace Tarvolk
