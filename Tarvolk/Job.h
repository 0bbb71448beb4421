// The drilling job: every hole recorded between OpenEquip and CloseEquip,
// the hole count of every tool index, and the path writer's state.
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
    int32_t LastX; // last hole written, or NoValue
    int32_t LastY;
    int32_t StepX; // distance between the held-back holes of a run
    int32_t StepY;
    int32_t CurrentTool;  // tool number of the last tool change, or NoValue
    int32_t RepeatCount;  // holes held back in the pending run, 0..99
    bool ToolJustChanged; // no run may start until the next hole is written
    int32_t HoleCount;    // holes in HoleBuffer
    // 2147483647 is also a real coordinate and tool number, so whether
    // LastX/LastY and CurrentTool hold one is kept apart from their values.
    bool PositionKnown;
    bool ToolKnown;
};

extern HoleRec HoleBuffer[MaxHoles];
extern int32_t HoleCounts[MaxToolIndex + 1];
extern JobStateRec JobState;

extern const TarvolkError TooManyHolesError;
extern const TarvolkError InvalidToolIndexError;

// Stores the output procedure and empties the job (the steps and the buffer's
// old entries stay; only the count is reset).
void StartJob(DrvTypes::OutputProc output);

// Raises the driver's error for a hole RecordHole cannot take.
[[noreturn]] void RefuseHole(int32_t x, int32_t y, int32_t toolIndex);

// Appends one hole; raises the driver's error when the buffer is full or the
// tool index has no entry, storing and counting nothing. Inline: the host
// calls it once per hole.
inline void RecordHole(int32_t x, int32_t y, int32_t toolIndex)
{
    // An index past the tables would count, and later read, memory that is
    // not the driver's.
    if (JobState.HoleCount >= MaxHoles || static_cast<uint32_t>(toolIndex) > static_cast<uint32_t>(MaxToolIndex)) {
        RefuseHole(x, y, toolIndex);
    }
    HoleBuffer[JobState.HoleCount] = HoleRec{x, y, toolIndex};
    ++JobState.HoleCount;
    ++HoleCounts[toolIndex];
}

} // namespace Tarvolk
