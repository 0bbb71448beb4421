/*
 * Holds the job's storage, resets it for a new job and raises the error for a hole that cannot be
 * stored. RecordHole shares the buffer position and counts, and calls the refusal before changing
 * them.
 */
#include "Tarvolk/Job.h"

#include "DLL_Util/ByteOutput.h"
#include "Tarvolk/PlatformHooks.h"

namespace Tarvolk {

HoleRec HoleBuffer[MaxHoles];
int32_t HoleCounts[MaxToolIndex + 1];
constinit JobStateRec JobState = {&HoleBuffer[0], &HoleBuffer[MaxHoles]};

const TarvolkError TooManyHolesError = {TARVOLK_ERROR_TOO_MANY_HOLES, "Too many holes"};
const TarvolkError InvalidToolIndexError = {TARVOLK_ERROR_INVALID_TOOL_INDEX, "Invalid tool index"};

void StartJob(DrvTypes::OutputProc output)
{
    DLL_Util::OutProc = output;
    for (int32_t& count : HoleCounts) {
        count = 0;
    }
    JobState = {&HoleBuffer[0], &HoleBuffer[MaxHoles]};
}

void DRV_CALL RefuseHole(int32_t x, int32_t y, int32_t toolIndex)
{
    const int32_t holes = RecordedHoles();
    // Fullness is tested first, so a bad index arriving at a full buffer is reported as too many
    // holes.
    if (holes >= MaxHoles) {
        Platform::RaiseDriverError(TooManyHolesError, x, y, toolIndex, holes);
    }
    // An index past the tables would count, and later read, memory that is
    // not the driver's.
    Platform::RaiseDriverError(InvalidToolIndexError, x, y, toolIndex, holes);
}

} // namespace Tarvolk
