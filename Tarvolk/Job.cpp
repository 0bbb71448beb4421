#include "Tarvolk/Job.h"

#include "DLL_Util/ByteOutput.h"
#include "platform/Platform.h"

namespace Tarvolk {

HoleRec HoleBuffer[MaxHoles];
int32_t HoleCounts[MaxToolIndex + 1];
constinit JobStateRec JobState = {0, &HoleBuffer[0]};

const TarvolkError TooManyHolesError = {TARVOLK_ERROR_TOO_MANY_HOLES, "Too many holes"};
const TarvolkError InvalidToolIndexError = {TARVOLK_ERROR_INVALID_TOOL_INDEX, "Invalid tool index"};

void StartJob(DrvTypes::OutputProc output)
{
    DLL_Util::OutProc = output;
    for (int32_t& count : HoleCounts) {
        count = 0;
    }
    JobState.HoleCount = 0;
    JobState.NextHole = &HoleBuffer[0];
}

void DRV_CALL RefuseHole(int32_t x, int32_t y, int32_t toolIndex)
{
    const TarvolkError& error = JobState.HoleCount >= MaxHoles ? TooManyHolesError : InvalidToolIndexError;
    Platform::RaiseDriverError(error, x, y, toolIndex, JobState.HoleCount);
}

} // namespace Tarvolk
