#include "Tarvolk/PathWriter.h"

#include "DLL_Util/IntegerText.h"
#include "DrvTypes/Text.h"
#include "Tarvolk/CodedFields.h"
#include "Tarvolk/Job.h"
#include "Tarvolk/NumericFields.h"
#include "Tarvolk/Parameters.h"
#include "Tarvolk/TapeCode.h"

namespace Tarvolk {
namespace {

struct PathRec {
    int32_t LastX; // last hole written, while PositionKnown
    int32_t LastY;
    int32_t CurrentTool; // tool number of the last tool change, while ToolKnown
    int32_t ToolIndex;   // the job entry CurrentTool was last checked for, or -1
    int32_t StepX;       // distance between the held-back holes of a run
    int32_t StepY;
    int32_t NextX; // where the next hole of the run would be
    int32_t NextY;
    int32_t RepeatCount; // holes held back in the pending run, 0..RunLimit
    int32_t RunLimit;    // 99, or fewer where the next hole would not fit in 32 bits
    // 2147483647 is also a real coordinate and tool number, so whether
    // LastX/LastY and CurrentTool hold one is kept apart from their values.
    bool PositionKnown;
    bool ToolKnown;
    bool ToolJustChanged; // no run may start until the next hole is written
};

constexpr PathRec FreshPath = {0, 0, 0, -1, 0, 0, 0, 0, 0, 0, false, false, true};

PathRec Path;

// Sum of two values known to fit, without relying on signed overflow.
constexpr int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Run arithmetic is exact: a step or position that does not fit in 32 bits
// would send the machine somewhere else, so such a hole is written plainly.
constexpr bool FitsInt32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// How many holes a run whose first held-back hole is at v, step apart, may
// hold back before the next would leave 32 bits.
int32_t RunLimitAlong(int32_t v, int32_t step)
{
    const uint32_t magnitude = DLL_Util::Magnitude(step);
    if (magnitude == 0 || (DLL_Util::Magnitude(v) <= (1U << 30) && magnitude <= (1U << 23))) {
        return MaxHeldBack; // 98 more steps stay below 2^31
    }
    const uint32_t room = step > 0 ? static_cast<uint32_t>(INT32_MAX) - static_cast<uint32_t>(v)
                                   : static_cast<uint32_t>(v) - static_cast<uint32_t>(INT32_MIN);
    const uint32_t steps = room / magnitude;
    return steps >= static_cast<uint32_t>(MaxHeldBack - 1) ? MaxHeldBack : 1 + static_cast<int32_t>(steps);
}

// A line of more digits than are composed directly is made as text first,
// to be cut as text is.
DRV_OUT_OF_LINE void ComposeAxesAsText(CodedLine& line, int32_t x, int32_t y, bool writeX, bool writeY)
{
    const int32_t digits = Settings.Digits;
    const bool trailingZeroes = Settings.TrailingZeroes;
    DrvTypes::ProgramText text;
    DrvTypes::ClearText(text);
    if (writeX) {
        DrvTypes::AppendChar(text, 'X');
        AppendCoordText(x, digits, trailingZeroes, text);
    }
    if (writeY) {
        DrvTypes::AppendChar(text, 'Y');
        AppendCoordText(y, digits, trailingZeroes, text);
    }
    DrvTypes::EndLine(text);
    CodeText(text, line);
}

// The axes of a line coded onto line, with its end.
DRV_ALWAYS_INLINE void ComposeAxes(CodedLine& line, int32_t x, int32_t y, bool writeX, bool writeY)
{
    const int32_t digits = Settings.Digits;
    if (digits > MaxDirectDigits) {
        ComposeAxesAsText(line, x, y, writeX, writeY);
        return;
    }
    const CodingRec& coding = Coding;
    const bool trailingZeroes = Settings.TrailingZeroes;
    uint8_t* at = line.Bytes + line.Length;
    if (writeX) {
        at = PutCodedChar(at, 'X', coding);
        at = PutCodedCoord(at, x, digits, trailingZeroes, coding);
    }
    if (writeY) {
        at = PutCodedChar(at, 'Y', coding);
        at = PutCodedCoord(at, y, digits, trailingZeroes, coding);
    }
    at = PutCodedLineEnd(at, coding);
    line.Length = static_cast<int32_t>(at - line.Bytes);
}

// "R" and the count: two digits in the Standard style, as many as it has
// in the others.
void AppendRepeatCount(CodedLine& line, int32_t count)
{
    const std::array<uint8_t, 2>& pair = (*Coding.Pairs)[count];
    uint8_t* at = PutCodedChar(line.Bytes + line.Length, 'R', Coding);
    if (count >= 10 || Settings.Style == TARVOLK_STYLE_STANDARD) {
        *at++ = pair[0];
    }
    *at++ = pair[1];
    line.Length = static_cast<int32_t>(at - line.Bytes);
}

DRV_OUT_OF_LINE void FlushRepeat()
{
    const int32_t n = Path.RepeatCount;
    CodedLine line;
    line.Length = 0;
    const bool alongX = Path.StepX != 0;
    if (n == 1) {
        ComposeAxes(line, WrapAdd(Path.LastX, Path.StepX), WrapAdd(Path.LastY, Path.StepY), alongX, !alongX);
    } else {
        AppendRepeatCount(line, n);
        ComposeAxes(line, Path.StepX, Path.StepY, alongX, !alongX);
    }
    PutLine(line);
    Path.RepeatCount = 0;
    Path.PositionKnown = false;
}

DRV_OUT_OF_LINE void WriteToolChange(int32_t toolNumber)
{
    if (Path.RepeatCount > 0) {
        FlushRepeat();
    }
    // "T" and the number, composed already coded as a hole line is: a
    // field of no set width has as many digits as the number, never cut.
    CodedLine line;
    uint8_t* at = PutCodedChar(line.Bytes, 'T', Coding);
    at = PutCodedCoordDigits(at, toolNumber, 0, Coding);
    at = PutCodedLineEnd(at, Coding);
    line.Length = static_cast<int32_t>(at - line.Bytes);
    PutLine(line);
    Path.CurrentTool = toolNumber;
    Path.ToolKnown = true;
    Path.ToolJustChanged = true;
}

// Job entries cannot change while the program is written, so the number is
// looked up again only when the hole's entry differs from the last hole's.
void SelectTool(int32_t toolIndex)
{
    Path.ToolIndex = toolIndex;
    const int32_t toolNumber = JobToolTable[toolIndex].ToolNumber;
    if (!Path.ToolKnown || toolNumber != Path.CurrentTool) {
        WriteToolChange(toolNumber);
    }
}

// A run may start when the hole shares an axis with the last hole written
// and the step to it fits in 32 bits.
bool TryStartRun(int32_t x, int32_t y)
{
    if (!Settings.RepeatCodes || !Path.PositionKnown || Path.ToolJustChanged) {
        return false;
    }
    if (x != Path.LastX && y != Path.LastY) {
        return false;
    }
    const int64_t stepX = int64_t{x} - Path.LastX;
    const int64_t stepY = int64_t{y} - Path.LastY;
    if (!FitsInt32(stepX) || !FitsInt32(stepY)) {
        return false;
    }
    Path.StepX = static_cast<int32_t>(stepX);
    Path.StepY = static_cast<int32_t>(stepY);
    Path.NextX = WrapAdd(x, Path.StepX);
    Path.NextY = WrapAdd(y, Path.StepY);
    const int32_t limitX = RunLimitAlong(x, Path.StepX);
    const int32_t limitY = RunLimitAlong(y, Path.StepY);
    Path.RunLimit = limitX < limitY ? limitX : limitY;
    Path.RepeatCount = 1;
    return true;
}

// The next hole of the run is held back; NextX/NextY are exact while the
// count stays below the limit.
inline bool HoldBack(int32_t x, int32_t y)
{
    const int32_t n = Path.RepeatCount;
    if (n <= 0) {
        return TryStartRun(x, y);
    }
    if (n >= Path.RunLimit || x != Path.NextX || y != Path.NextY) {
        return false;
    }
    Path.RepeatCount = n + 1;
    Path.NextX = WrapAdd(x, Path.StepX);
    Path.NextY = WrapAdd(y, Path.StepY);
    return true;
}

DRV_ALWAYS_INLINE void WriteHole(int32_t x, int32_t y)
{
    if (Path.RepeatCount > 0) {
        FlushRepeat();
    }
    const bool both = Settings.RepeatedCoordinates || !Path.PositionKnown || (x != Path.LastX && y != Path.LastY);
    CodedLine line;
    line.Length = 0;
    ComposeAxes(line, x, y, both || x != Path.LastX, both || x == Path.LastX);
    PutLine(line);
    Path.LastX = x;
    Path.LastY = y;
    Path.PositionKnown = true;
    Path.ToolJustChanged = false;
}

// The holes from hole on that continue the pending run with the same job
// entry, held back in a loop of its own, its state in registers; returns the
// first hole that does not. The others go the general way. Out of line,
// so that the loop has the registers to itself.
DRV_NO_INLINE const HoleRec* HoldBackRun(const HoleRec* hole, const HoleRec* end)
{
    const int32_t room = Path.RunLimit - Path.RepeatCount;
    const HoleRec* const stop = end - hole > room ? hole + room : end;
    const HoleRec* const first = hole;
    const int32_t toolIndex = Path.ToolIndex;
    const int32_t stepX = Path.StepX;
    const int32_t stepY = Path.StepY;
    int32_t nextX = Path.NextX;
    int32_t nextY = Path.NextY;
    while (hole != stop && hole->X == nextX && hole->Y == nextY && hole->ToolIndex == toolIndex) {
        nextX = WrapAdd(nextX, stepX);
        nextY = WrapAdd(nextY, stepY);
        ++hole;
    }
    Path.NextX = nextX;
    Path.NextY = nextY;
    Path.RepeatCount += static_cast<int32_t>(hole - first);
    return hole;
}

// SelectTool within the plain lines: the tool change, where the number
// differs, composed at at in front of the hole's line. Returns its end.
DRV_NO_INLINE uint8_t* PutToolChange(uint8_t* at, int32_t toolIndex)
{
    Path.ToolIndex = toolIndex;
    const int32_t toolNumber = JobToolTable[toolIndex].ToolNumber;
    if (Path.ToolKnown && toolNumber == Path.CurrentTool) {
        return at;
    }
    Path.CurrentTool = toolNumber;
    Path.ToolKnown = true;
    Path.ToolJustChanged = true;
    return PutCodedLineEnd(PutWideAxis(at, 'T', toolNumber, 0), Coding);
}

// The longest plain line: two fields of a letter, a sign and 10 digits,
// and the line's end; a tool change goes in front of it.
constexpr int32_t LongestPlainLine = 2 * (2 + 10) + 2;
constexpr int32_t LongestToolChange = 1 + 1 + 10 + 2;

DRV_ALWAYS_INLINE void SendBytes(DrvTypes::OutputProc output, const uint8_t* from, const uint8_t* to)
{
    for (const uint8_t* byte = from; byte != to; ++byte) {
        output(byte, 1);
    }
}

// Holes from hole on, each written as a line of fixed-width fields (a
// coordinate of more digits than Width, or signed, takes a wide field)
// while it needs nothing more: with repeat codes, a hole that shares an
// axis with the last could start a run. Tool changes are written on the
// way. The coding is read once; each line is composed in a small buffer
// and sent from a loop as short as the host's own, line by line, so that
// the next line is composed while the host's procedure still works (a
// batch of lines sent at once took fewer instructions but more time).
// Returns the first hole that needs the general way.
template <int32_t Width, bool RepeatCodes> const HoleRec* WritePlainLines(const HoleRec* hole, const HoleRec* end)
{
    const CodingRec coding = Coding;
    const CodedTriple* const triples = coding.Triples->data();
    const std::array<uint8_t, 2>* const pairs = coding.Pairs->data();
    const uint8_t letterX = (*coding.Code)['X'];
    const uint8_t letterY = (*coding.Code)['Y'];
    const DrvTypes::OutputProc output = DLL_Util::OutProc;
    const HoleRec* const first = hole;
    int32_t toolIndex = Path.ToolIndex;
    int32_t lastX = Path.LastX;
    int32_t lastY = Path.LastY;
    uint8_t line[LongestToolChange + LongestPlainLine];
    for (; hole != end; ++hole) {
        const int32_t x = hole->X;
        const int32_t y = hole->Y;
        // Both axes where both moved, else the one that moved, Y where
        // neither did. With repeat codes a shared axis might start a run.
        const bool newX = x != lastX;
        const bool newY = y != lastY;
        if (RepeatCodes && !(newX && newY)) {
            break;
        }
        uint8_t* at = line;
        if (hole->ToolIndex != toolIndex) [[unlikely]] {
            toolIndex = hole->ToolIndex;
            at = PutToolChange(at, toolIndex);
        }
        if (newX) {
            at = PutPlainOrWideAxis<Width>(at, letterX, 'X', x, triples, pairs);
        }
        if (newY || !newX) {
            at = PutPlainOrWideAxis<Width>(at, letterY, 'Y', y, triples, pairs);
        }
        at = PutCodedLineEnd(at, coding);
        SendBytes(output, line, at);
        lastX = x;
        lastY = y;
    }
    if (hole != first) {
        Path.LastX = lastX;
        Path.LastY = lastY;
        Path.ToolJustChanged = false;
    }
    return hole;
}

using PlainLinesProc = const HoleRec* (*)(const HoleRec*, const HoleRec*);

template <bool RepeatCodes> PlainLinesProc PlainLinesOfWidth(int32_t digits)
{
    constexpr PlainLinesProc ofWidth[] = {nullptr,
                                          &WritePlainLines<1, RepeatCodes>,
                                          &WritePlainLines<2, RepeatCodes>,
                                          &WritePlainLines<3, RepeatCodes>,
                                          &WritePlainLines<4, RepeatCodes>,
                                          &WritePlainLines<5, RepeatCodes>,
                                          &WritePlainLines<6, RepeatCodes>,
                                          &WritePlainLines<7, RepeatCodes>,
                                          &WritePlainLines<8, RepeatCodes>};
    return ofWidth[digits];
}

// The plain lines of the program's settings, or null where every hole goes
// the general way: trailing zeros left out, repeated coordinates included,
// more digits than 8 (the parameter's range), no output procedure.
PlainLinesProc PlainLinesFor()
{
    const int32_t digits = Settings.Digits;
    if (!Settings.TrailingZeroes || Settings.RepeatedCoordinates || digits < 1 || digits > 8 ||
        DLL_Util::OutProc == nullptr) {
        return nullptr;
    }
    return Settings.RepeatCodes ? PlainLinesOfWidth<true>(digits) : PlainLinesOfWidth<false>(digits);
}

} // namespace

void WritePath()
{
    Path = FreshPath;
    const PlainLinesProc plainLines = PlainLinesFor();
    const HoleRec* const end = JobState.NextHole;
    const HoleRec* hole = HoleBuffer;
    while (hole != end) {
        if (Path.RepeatCount > 0) {
            hole = HoldBackRun(hole, end);
        } else if (plainLines != nullptr && Path.PositionKnown) {
            hole = plainLines(hole, end);
        }
        if (hole == end) {
            break;
        }
        if (hole->ToolIndex != Path.ToolIndex) {
            SelectTool(hole->ToolIndex);
        }
        if (!HoldBack(hole->X, hole->Y)) {
            WriteHole(hole->X, hole->Y);
        }
        ++hole;
    }
    if (Path.RepeatCount > 0) {
        FlushRepeat();
    }
}

} // namespace Tarvolk
