// Drives the exports with arbitrary call sequences and checks what must hold
// whatever a host does: no access outside the driver's own tables (the
// sanitizers watch), the hole limit exact, the one error only where it is
// due, and every program intact: framed as its style says, in its coding,
// and drilling exactly the recorded holes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DLL_Util/ByteOutput.h"
#include "Tarvolk/Job.h"
#include "Tarvolk/Parameters.h"
#include "Tarvolk/ToolLibrary.h"
#include "hostkit/DriverHost.h"
#include "tarvolk.h"
#include "tests/support/ReadBack.h"
#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/excellon/EiaChart.h"

namespace {

// The state the library has right after loading, put back before every input
// so that each input is a fresh host session.
struct LoadedState {
    DriverDescr Descriptor;
    DriverParam Params[TARVOLK_PARAM_COUNT];
    ToolRec JobTools[TARVOLK_MAX_TOOL_INDEX + 1];
    Tarvolk::JobStateRec Job;
    int32_t Counts[TARVOLK_MAX_TOOL_INDEX + 1];
};

LoadedState Loaded;
bool Captured = false;
std::string Program;
int32_t RecordedHoles = 0; // what the host believes the buffer holds
// Throwing the error is slow; past this many an input, holes that must be
// refused are no longer offered.
int RefusalsLeft = 0;

void TARVOLK_CALL Collect(const uint8_t* buffer, int32_t count)
{
    if (count != 1) {
        std::fprintf(stderr, "output procedure called with count %d\n", count);
        std::abort();
    }
    Program.push_back(static_cast<char>(*buffer));
}

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void Restore()
{
    if (!Captured) {
        std::memcpy(&Loaded.Descriptor, &Tarvolk::DriverDescriptor, sizeof Loaded.Descriptor);
        std::memcpy(Loaded.Params, Tarvolk::ParamTable, sizeof Loaded.Params);
        std::memcpy(Loaded.JobTools, Tarvolk::JobToolTable, sizeof Loaded.JobTools);
        std::memcpy(&Loaded.Job, &Tarvolk::JobState, sizeof Loaded.Job);
        std::memcpy(Loaded.Counts, Tarvolk::HoleCounts, sizeof Loaded.Counts);
        Captured = true;
    }
    std::memcpy(&Tarvolk::DriverDescriptor, &Loaded.Descriptor, sizeof Loaded.Descriptor);
    std::memcpy(Tarvolk::ParamTable, Loaded.Params, sizeof Loaded.Params);
    std::memcpy(Tarvolk::JobToolTable, Loaded.JobTools, sizeof Loaded.JobTools);
    std::memcpy(&Tarvolk::JobState, &Loaded.Job, sizeof Loaded.Job);
    std::memcpy(Tarvolk::HoleCounts, Loaded.Counts, sizeof Loaded.Counts);
    DLL_Util::OutProc = nullptr;
    RecordedHoles = 0;
    RefusalsLeft = 64;
}

struct Input {
    const uint8_t* Data;
    std::size_t Size;
    std::size_t Pos = 0;

    bool Empty() const { return Pos >= Size; }
    uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
    int32_t Int()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        }
        int32_t result = 0;
        std::memcpy(&result, &v, sizeof result);
        return result;
    }
    // Mostly values that matter: the extremes, zero, small numbers.
    int32_t Coordinate()
    {
        switch (Byte() % 8) {
        case 0:
            return INT32_MIN;
        case 1:
            return INT32_MAX;
        case 2:
            return 0;
        case 3:
            return static_cast<int8_t>(Byte()) * 100;
        case 4:
            return static_cast<int16_t>(Int());
        default:
            return Int();
        }
    }
    int32_t ToolIndex()
    {
        const uint8_t b = Byte();
        if (b < 240) {
            return b % 204 - 1; // -1 to 202
        }
        return Int();
    }
};

// The one error, where it is due and nowhere else.
void Drill(int32_t x, int32_t y, int32_t tool)
{
    const bool full = RecordedHoles >= TARVOLK_MAX_HOLES;
    const bool badIndex = tool < 0 || tool > TARVOLK_MAX_TOOL_INDEX;
    if (full || badIndex) {
        if (RefusalsLeft == 0) {
            return;
        }
        --RefusalsLeft;
    }
    // Caught as every host of ours catches it.
    const hostkit::DriverError e = hostkit::RunCatchingDriverError([&] { DrillHole(x, y, tool); });
    if (e.Raised) {
        Check(e.Code == TARVOLK_EXCEPTION_CODE && e.ParameterCount == TARVOLK_EXCEPTION_PARAMETERS &&
                  e.Flags == TARVOLK_EXCEPTION_NONCONTINUABLE,
              "the error's record");
        Check(full || badIndex, "an error for a hole that fits");
        const int32_t number = full ? TARVOLK_ERROR_TOO_MANY_HOLES : TARVOLK_ERROR_INVALID_TOOL_INDEX;
        Check(e.ErrorNumber == number && e.Parameters[TARVOLK_EXC_ERROR_NUMBER] == static_cast<uint32_t>(number),
              "the error's number");
        Check(e.Parameters[TARVOLK_EXC_X] == static_cast<uint32_t>(x) &&
                  e.Parameters[TARVOLK_EXC_Y] == static_cast<uint32_t>(y) &&
                  e.Parameters[TARVOLK_EXC_TOOL_INDEX] == static_cast<uint32_t>(tool) &&
                  e.Parameters[TARVOLK_EXC_HOLE_COUNT] == static_cast<uint32_t>(RecordedHoles),
              "the refused hole in the error");
        return;
    }
    Check(!full && !badIndex, "a hole accepted that had to be refused");
    ++RecordedHoles;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The low byte of a parameter, the part the driver reads.
int32_t LowByte(int32_t index) { return Tarvolk::ParamTable[index].Value & 0xFF; }

// The program as text: the tape coding undone, and CR-LF line ends (checked
// whole) made LF.
std::string ProgramText(const tarvolk::TapeCoding& coding)
{
    std::string text;
    std::string error;
    Check(tarvolk::DecodeTape(Program, coding, text, error), "the program's coding");
    if (!coding.Eia && LowByte(TARVOLK_PARAM_LINE_CODE) == 1) {
        std::string stripped;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                Check(i > 0 && text[i - 1] == '\r', "a line end without its carriage return");
                stripped.pop_back();
            }
            stripped += text[i];
        }
        text = stripped;
    }
    Check(text.empty() || text.back() == '\n', "a program ending inside a line");
    return text;
}

// The framing of the style.
void CheckFraming(const std::string& text, const tarvolk::TapeCoding& coding)
{
    const int32_t style = LowByte(TARVOLK_PARAM_FORMAT);
    int32_t leader = Tarvolk::ParamTable[TARVOLK_PARAM_BLANK_TAPE].Value;
    leader = leader < 0 ? 0 : leader;
    // In EIA a blank is a blank: the leader reads back as blanks either way.
    const std::string blanks(static_cast<std::size_t>(style <= 3 ? leader : 0), ' ');
    // A text as it reads back from this tape: on EIA, letters in one case
    // and the signs without a code of their own as blanks.
    const auto asRead = [&](std::string s) {
        if (coding.Eia) {
            for (char& c : s) {
                c = tarvolk::EiaCharacter(tarvolk::EiaCode(static_cast<unsigned char>(c)));
            }
        }
        return s;
    };
    const std::string statistics = asRead("M47     TOOL STATISTICS:\n");
    if (style == 0) {
        Check(StartsWith(text, blanks + "%\n") && EndsWith(text, "M30\n"), "the standard framing");
    } else if (style == 1 || style == 2) {
        Check(StartsWith(text, blanks + "M48\nMETRIC,LZ,000.00\nR,T\n"), "the extended header");
        Check(style == 1 ? EndsWith(text, "T0\nM30\n") : text.find("T0\nM30\n" + statistics) != std::string::npos,
              "the extended end codes");
    } else if (style == 3) {
        Check(StartsWith(text, statistics) && EndsWith(text, "T0\nM30\n"), "statistics before the header");
        Check(text.find(asRead("-----------------------\nM47     Total")) != std::string::npos, "the statistics total");
    } else {
        Check(text.find("M48") == std::string::npos && text.find("M30") == std::string::npos &&
                  text.find("M47") == std::string::npos,
              "a body-only program with framing");
    }
}

// The holes, as a machine reads them, where the number format can say
// them: a digit count the reader handles, and no field that lost trailing
// zeros it needed.
void CheckHoles(const std::string& text)
{
    const int32_t digits = Tarvolk::ParamTable[TARVOLK_PARAM_DIGITS].Value;
    const bool trailingZeroes = LowByte(TARVOLK_PARAM_TRAILING_ZEROES) != 0;
    if (digits > 15 || (!trailingZeroes && digits < 1)) {
        return;
    }
    if (!trailingZeroes && digits < 10) {
        int64_t limit = 1;
        for (int32_t i = 0; i < digits; ++i) {
            limit *= 10;
        }
        for (int32_t i = 0; i < RecordedHoles; ++i) {
            const Tarvolk::HoleRec& h = Tarvolk::HoleBuffer[i];
            if (2 * std::llabs(int64_t{h.X}) >= limit || 2 * std::llabs(int64_t{h.Y}) >= limit) {
                return;
            }
        }
    }
    tarvolk::excellon::DrillFile read;
    std::string error;
    Check(readback::ReadOurs(text, digits, read, error), "a program a machine can follow");
    Check(static_cast<int32_t>(read.Hits.size()) == RecordedHoles, "the number of holes drilled");
    for (int32_t i = 0; i < RecordedHoles; ++i) {
        const Tarvolk::HoleRec& h = Tarvolk::HoleBuffer[i];
        const tarvolk::excellon::DrillHit& hit = read.Hits[static_cast<std::size_t>(i)];
        Check(readback::Units(hit.At.X) == h.X && readback::Units(hit.At.Y) == h.Y,
              "a hole drilled where it was not recorded");
    }
}

// first: the first close since OpenEquip; a later one goes on from where
// the last left the path, so only its framing is checked.
void CloseAndCheck(bool opened, bool first)
{
    Program.clear();
    CloseEquip();
    if (!opened) {
        Check(Program.empty(), "output before any output procedure was given");
        return;
    }
    Check(Tarvolk::RecordedHoles() == RecordedHoles, "the hole count");
    const tarvolk::TapeCoding coding = tarvolk::CodingForParams(Tarvolk::ParamTable[TARVOLK_PARAM_OUTPUT_CODE].Value,
                                                                Tarvolk::ParamTable[TARVOLK_PARAM_EVEN_PARITY].Value);
    const std::string text = ProgramText(coding);
    CheckFraming(text, coding);
    if (first) {
        CheckHoles(text);
    }
}

// At most the bytes a close writes: every hole's line, its digits as wide as
// the digit count asks (up to a whole line), the header and a leader.
int64_t CloseCost()
{
    const int32_t digits = Tarvolk::ParamTable[TARVOLK_PARAM_DIGITS].Value;
    const int64_t field = (digits > 255 ? 255 : digits < 11 ? 11 : digits) + 2;
    const int64_t line = 2 * field + 4 > 256 ? 256 : 2 * field + 4;
    return int64_t{RecordedHoles} * line + 20000;
}

void SetParameter(Input& in)
{
    const int32_t index = in.Byte() < 230 ? in.Byte() % 12 : in.Int();
    int32_t value = in.Int();
    if ((index & 0xFF) == TARVOLK_PARAM_BLANK_TAPE) {
        value %= 3000; // the library writes any leader; a long one only slows the search
    }
    SetParamValue(index, value);
    if ((index & 0xFF) < TARVOLK_PARAM_COUNT) {
        Check(Tarvolk::ParamTable[index & 0xFF].Value == value, "a stored value");
    }
}

// A row, so that runs and their limits come up.
void DrillRow(Input& in)
{
    const int32_t count = in.Byte() + in.Byte() % 2 * 100;
    const int32_t x = in.Coordinate();
    const int32_t y = in.Coordinate();
    const int32_t step = in.Byte() % 2 == 0 ? static_cast<int8_t>(in.Byte()) : in.Int();
    const bool alongX = in.Byte() % 2 == 0;
    const int32_t tool = in.ToolIndex();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t offset = static_cast<int32_t>(static_cast<uint32_t>(step) * static_cast<uint32_t>(i));
        const int32_t moved =
            static_cast<int32_t>(static_cast<uint32_t>(alongX ? x : y) + static_cast<uint32_t>(offset));
        Drill(alongX ? moved : x, alongX ? y : moved, tool);
    }
}

// Holes up to the limit and past it.
void FillToTheLimit(int32_t tool)
{
    while (RecordedHoles < TARVOLK_MAX_HOLES + 3) {
        Drill(RecordedHoles % 1000, RecordedHoles / 1000, tool % 201);
        if (Tarvolk::RecordedHoles() == TARVOLK_MAX_HOLES && RecordedHoles == TARVOLK_MAX_HOLES) {
            Drill(1, 2, 1);
            Check(Tarvolk::RecordedHoles() == TARVOLK_MAX_HOLES, "the hole limit");
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Restore();
    Input in{data, size};
    bool opened = false;
    bool closed = false;
    // Each close writes every recorded hole again, up to a line of 255
    // characters each; a budget of bytes keeps an input of many closes of a
    // full buffer from taking minutes.
    int64_t closeBudget = 12'000'000;
    bool filled = false;
    int operations = 0;
    while (!in.Empty() && operations++ < 400) {
        switch (in.Byte() % 11) {
        case 0:
            SetParameter(in);
            break;
        case 1: {
            const int32_t index = in.Int();
            DriverParam* record = GetParamPtr(index);
            const uint32_t slot = static_cast<uint32_t>(index) & 0xFFU;
            Check(slot < TARVOLK_PARAM_COUNT ? record == &Tarvolk::ParamTable[slot] : record == nullptr,
                  "the parameter record's address");
            break;
        }
        case 2:
            OpenEquip(Collect, in.Int(), in.Int(), in.Int(), in.Int());
            opened = true;
            closed = false;
            RecordedHoles = 0;
            break;
        case 3:
            Drill(in.Coordinate(), in.Coordinate(), in.ToolIndex());
            break;
        case 4:
            DrillRow(in);
            break;
        case 5: // once an input
            if (!filled && in.Byte() == 0x5A) {
                filled = true;
                FillToTheLimit(in.ToolIndex() & 0xFF);
            }
            break;
        case 6:
            if (const int64_t cost = CloseCost(); closeBudget >= cost) {
                closeBudget -= cost;
                CloseAndCheck(opened, !closed);
                closed = true;
            }
            break;
        case 7: {
            ToolRec& entry = Tarvolk::JobToolTable[in.Byte() % 201];
            entry.ToolNumber = in.Byte() % 4 == 0 ? in.Int() : in.Byte();
            entry.Diameter = in.Int();
            break;
        }
        case 8: // the host writes the descriptor in place
            Tarvolk::DriverDescriptor.ToolCount = in.Byte() % 2 == 0 ? in.Int() : in.Byte();
            break;
        case 9: {
            auto* bytes = reinterpret_cast<uint8_t*>(GetDescrPtr440());
            bytes[in.Byte() % sizeof(DriverDescr)] = in.Byte();
            break;
        }
        default:
            OpenLayer(in.Int(), in.Int());
            Comment(in.Int());
            break;
        }
    }
    if (opened && closeBudget >= CloseCost()) {
        CloseAndCheck(opened, !closed);
    }
    return 0;
}
