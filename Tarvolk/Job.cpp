#include "Tarvolk/Job.h"

#include "DLL_Util/ByteOutput.h"
#include "platform/Platform.h"

namespace Tarvolk {

HoleRec HoleBuffer[MaxHoles];
int32_t HoleCounts[MaxToolIndex + 1];
JobStateRec JobState;

const TarvolkError TooManyHolesError = {TARVOLK_ERROR_TOO_MANY_HOLES, "Too many holes"};
const TarvolkError InvalidToolIndexError = {TARVOLK_ERROR_INVALID_TOOL_INDEX, "Invalid tool index"};

void StartJob(DrvTypes::OutputProc output)
{
    DLL_Util::OutProc = output;
    JobState.ToolJustChanged = true;
    JobState.RepeatCount = 0;
    JobState.LastX = DrvTypes::NoValue;
    JobState.LastY = DrvTypes::NoValue;
    JobState.PositionKnown = false;
    JobState.CurrentTool = DrvTypes::NoValue;
    JobState.ToolKnown = false;
    for (int32_t& count : HoleCounts) {
        count = 0;
    }
    JobState.HoleCount = 0;
}

void RecordHole(int32_t x, int32_t y, int32_t toolIndex)
{
    if (JobState.HoleCount >= MaxHoles) {
        Platform::RaiseDriverError(TooManyHolesError, x, y, toolIndex, JobState.HoleCount);
    }
    // An index past the tables would count, and later read, memory that is
    // not the driver's.
    if (toolIndex < 0 || toolIndex > MaxToolIndex) {
        Platform::RaiseDriverError(InvalidToolIndexError, x, y, toolIndex, JobState.HoleCount);
    }
    HoleBuffer[JobState.HoleCount] = HoleRec{x, y, toolIndex};
    ++JobState.HoleCount;
    ++HoleCounts[toolIndex];
}

} // namespace Tarvolk
