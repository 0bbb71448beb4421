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
    // HoleBuffer + HoleCount: the hole is stored without working out its
    // place, and the full buffer is where this reaches the end.
    HoleRec* NextHole;
};

extern DRV_INTERNAL HoleRec HoleBuffer[MaxHoles];
extern DRV_INTERNAL int32_t HoleCounts[MaxToolIndex + 1];
extern DRV_INTERNAL JobStateRec JobState;

extern const TarvolkError TooManyHolesError;
extern const TarvolkError InvalidToolIndexError;

// Stores the output procedure and empties the job (the buffer's old entries
// stay; only the counts are reset).
void StartJob(DrvTypes::OutputProc output);

// Raises the driver's error for a hole RecordHole cannot take; it never
// returns. In the register convention and not marked noreturn, so that
// RecordHole reaches it by a jump with its arguments where they came and
// saves no registers for it.
DRV_INTERNAL void DRV_CALL RefuseHole(int32_t x, int32_t y, int32_t toolIndex);

// Appends one hole; raises the driver's error when the buffer is full or the
// tool index has no entry, storing and counting nothing. Inline: the host
// calls it once per hole.
inline void RecordHole(int32_t x, int32_t y, int32_t toolIndex)
{
    HoleRec* const slot = JobState.NextHole;
    // An index past the tables would count, and later read, memory that is
    // not the driver's.
    if (slot == HoleBuffer + MaxHoles || static_cast<uint32_t>(toolIndex) > static_cast<uint32_t>(MaxToolIndex))
        [[unlikely]] {
        RefuseHole(x, y, toolIndex);
        return;
    }
    *slot = HoleRec{x, y, toolIndex};
    JobState.NextHole = slot + 1;
    ++JobState.HoleCount;
    ++HoleCounts[toolIndex];
}

} // namespace Tarvolk
