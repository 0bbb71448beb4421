#include "Tarvolk/PathWriter.h"

#include "DLL_Util/IntegerText.h"
#include "DrvTypes/Text.h"
#include "Tarvolk/Job.h"
#include "Tarvolk/NumericFields.h"
#include "Tarvolk/Parameters.h"
#include "Tarvolk/TapeCode.h"

namespace Tarvolk {
namespace {

using DrvTypes::ProgramText;

// Run arithmetic is exact: a step or position that does not fit in 32 bits
// would send the machine somewhere else, so such a hole is written plainly.
constexpr bool FitsInt32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Sum of two values known to fit, without relying on signed overflow.
constexpr int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void AppendAxis(ProgramText& line, char axis, int32_t value)
{
    DrvTypes::AppendChar(line, axis);
    AppendCoordText(value, DigitCount(), line);
}

void PutAxisLine(char axis, int32_t value)
{
    ProgramText line;
    DrvTypes::ClearText(line);
    AppendAxis(line, axis, value);
    DrvTypes::EndLine(line);
    PutText(line);
}

void ForgetPosition()
{
    JobState.LastX = DrvTypes::NoValue;
    JobState.LastY = DrvTypes::NoValue;
    JobState.PositionKnown = false;
}

// A run may start when the hole shares an axis with the last hole written
// and the step to it fits in 32 bits.
bool TryStartRun(int32_t x, int32_t y)
{
    if (!JobState.PositionKnown || JobState.ToolJustChanged || !RepeatCodesEnabled()) {
        return false;
    }
    if (x != JobState.LastX && y != JobState.LastY) {
        return false;
    }
    const int64_t stepX = int64_t{x} - JobState.LastX;
    const int64_t stepY = int64_t{y} - JobState.LastY;
    if (!FitsInt32(stepX) || !FitsInt32(stepY)) {
        return false;
    }
    JobState.StepX = static_cast<int32_t>(stepX);
    JobState.StepY = static_cast<int32_t>(stepY);
    JobState.RepeatCount = 1;
    return true;
}

bool TryContinueRun(int32_t x, int32_t y)
{
    const int32_t n = JobState.RepeatCount;
    if (n >= MaxHeldBack || !RepeatCodesEnabled()) {
        return false;
    }
    const int64_t nextX = JobState.LastX + int64_t{n + 1} * JobState.StepX;
    const int64_t nextY = JobState.LastY + int64_t{n + 1} * JobState.StepY;
    if (nextX != x || nextY != y) {
        return false;
    }
    JobState.RepeatCount = n + 1;
    return true;
}

// Apart from SelectTool, so that the check made for every hole stays small
// enough to be inlined where it is made.
void WriteToolChange(int32_t toolNumber)
{
    FlushRepeat();
    ProgramText change;
    DrvTypes::SetString(change, "T");
    DLL_Util::AppendZeroPadSigned(toolNumber, 0, change);
    DrvTypes::EndLine(change);
    PutText(change);
    JobState.CurrentTool = toolNumber;
    JobState.ToolKnown = true;
    JobState.ToolJustChanged = true;
}

} // namespace

void WritePath()
{
    for (int32_t i = 0; i < JobState.HoleCount; ++i) {
        const HoleRec& hole = HoleBuffer[i];
        AddHoleToPath(hole.X, hole.Y, hole.ToolIndex);
    }
    FlushRepeat();
}

void AddHoleToPath(int32_t x, int32_t y, int32_t toolIndex)
{
    SelectTool(toolIndex);
    const bool heldBack = JobState.RepeatCount <= 0 ? TryStartRun(x, y) : TryContinueRun(x, y);
    if (!heldBack) {
        WriteHole(x, y);
    }
}

void SelectTool(int32_t toolIndex)
{
    const int32_t toolNumber = JobToolTable[toolIndex].ToolNumber;
    if (!JobState.ToolKnown || toolNumber != JobState.CurrentTool) {
        WriteToolChange(toolNumber);
    }
}

void WriteHole(int32_t x, int32_t y)
{
    FlushRepeat();
    ProgramText line;
    DrvTypes::ClearText(line);
    const bool known = JobState.PositionKnown;
    if (RepeatedCoordinatesIncluded() || !known || (x != JobState.LastX && y != JobState.LastY)) {
        AppendAxis(line, 'X', x);
        AppendAxis(line, 'Y', y);
    } else if (x == JobState.LastX) {
        AppendAxis(line, 'Y', y);
    } else {
        AppendAxis(line, 'X', x);
    }
    DrvTypes::EndLine(line);
    PutText(line);
    JobState.LastX = x;
    JobState.LastY = y;
    JobState.PositionKnown = true;
    JobState.ToolJustChanged = false;
}

void FlushRepeat()
{
    const int32_t n = JobState.RepeatCount;
    if (n <= 0) {
        return;
    }
    if (n == 1) {
        if (JobState.StepX != 0) {
            PutAxisLine('X', WrapAdd(JobState.LastX, JobState.StepX));
        } else {
            PutAxisLine('Y', WrapAdd(JobState.LastY, JobState.StepY));
        }
    } else {
        ProgramText count;
        if (FormatStyle() == 0) {
            DLL_Util::ZeroPadSigned(n, 2, count);
        } else {
            DLL_Util::IntToText(n, count);
        }
        ProgramText repeat;
        DrvTypes::SetString(repeat, "R");
        DrvTypes::AppendText(repeat, count);
        PutText(repeat);
        if (JobState.StepX != 0) {
            PutAxisLine('X', JobState.StepX);
        } else {
            PutAxisLine('Y', JobState.StepY);
        }
    }
    JobState.RepeatCount = 0;
    ForgetPosition();
}

} // namespace Tarvolk
