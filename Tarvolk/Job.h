// The drilling job: every hole recorded between OpenEquip and CloseEquip and,
// once CloseEquip starts, the hole count of every tool index.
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
    // Where the next hole goes: HoleBuffer + the holes recorded; the full
    // buffer is where this reaches the end.
    HoleRec* NextHole;
    // The holes from RunStart on all have the job entry RunToolIndex, a
    // valid index; they are added to HoleCounts when the entry changes and
    // as CloseEquip starts. A hole of the run stores nothing but itself and
    // NextHole: each count kept per hole would be one more store for the
    // next call to read back.
    int32_t RunToolIndex;
    HoleRec* RunStart;
    // The buffer's end while a run is open; HoleBuffer, where NextHole
    // starts, until the job's first hole has been checked.
    HoleRec* RunEnd;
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

// HoleCounts up to the last hole recorded, as CloseEquip starts.
void CountToolHoles();

// RecordHole for a hole that does not continue the run: checks it, raising
// the driver's error for a full buffer or an index with no entry, and
// starts a run with its entry. In the register convention, so that
// RecordHole reaches it by a jump with its arguments where they came and
// saves no registers for it.
DRV_INTERNAL void DRV_CALL RecordFirstOfRun(int32_t x, int32_t y, int32_t toolIndex);

// Appends one hole; raises the driver's error when the buffer is full or the
// tool index has no entry, storing and counting nothing. Inline: the host
// calls it once per hole. The run's entry was checked by its first hole.
inline void RecordHole(int32_t x, int32_t y, int32_t toolIndex)
{
    HoleRec* const slot = JobState.NextHole;
    if (slot == JobState.RunEnd || toolIndex != JobState.RunToolIndex) [[unlikely]] {
        RecordFirstOfRun(x, y, toolIndex);
        return;
    }
    *slot = HoleRec{x, y, toolIndex};
    JobState.NextHole = slot + 1;
}

} // namespace Tarvolk
