// How fast the library records holes and writes programs, against the floor
// the host's byte-at-a-time output procedure sets: one call per byte.
//
//   driver-bench [EXAMPLE.csv] [REPETITIONS]
//   driver-bench --only PATTERN REPEAT CODING STYLE [EXAMPLE.csv]
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=OUT driver-bench --count OUT [EXAMPLE.csv]
//
// For 200000 holes of four patterns, with the default parameters and with
// repeat codes, in four codings and every format style, it prints the
// median of the repetitions: bytes per hole; DrillHole and an empty call of
// the same convention and arguments from the same loop, in ns per hole;
// CloseEquip and the floor (the same output procedure called once per byte,
// nothing else) in ns per hole and per byte, and their ratio. With --count,
// under callgrind, it runs each case of the Extended style once and prints
// the same figures as instructions: the inclusive count of each phase.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/EmptyCall.h"
#include "bench/InstructionCounts.h"
#include "hostkit/DriverHost.h"
#include "tools/tarvolk/job/HoleList.h"

namespace {

struct Hole {
    int32_t X, Y, Tool;
};

// The host's output procedure: stores the byte at the end of a buffer and
// counts it, as a host writing a file does; nothing is chained from one
// byte to the next. The buffer is larger than the largest program (about
// 3 MB); the mask only keeps a mistake from writing past it.
constexpr uint32_t SinkSize = 1U << 23;
uint8_t Sink[SinkSize];
uint32_t ByteCount = 0;

void TARVOLK_CALL StoreByte(const uint8_t* buffer, int32_t count)
{
    Sink[ByteCount & (SinkSize - 1U)] = *buffer;
    ByteCount += static_cast<uint32_t>(count);
}

// FNV-1a of every program written, outside the timings: equal digests
// before and after a change to the writer say it sends the same bytes.
uint32_t Digest = 2166136261U;

void DigestProgram(uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes && i < SinkSize; ++i) {
        Digest = (Digest ^ Sink[i]) * 16777619U;
    }
}

using Clock = std::chrono::steady_clock;

double NanosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<Hole> DenseGrid()
{
    std::vector<Hole> holes;
    holes.reserve(TARVOLK_MAX_HOLES);
    for (int32_t i = 0; i < TARVOLK_MAX_HOLES; ++i) {
        holes.push_back({(i % 500) * 127, (i / 500) * 127, 1 + (i / 50000)});
    }
    return holes;
}

std::vector<Hole> RandomPositions()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(0, 99999);
    std::uniform_int_distribution<int32_t> tool(1, 8);
    std::vector<Hole> holes;
    holes.reserve(TARVOLK_MAX_HOLES);
    int32_t current = 1;
    for (int32_t i = 0; i < TARVOLK_MAX_HOLES; ++i) {
        if (i % 1000 == 0) {
            current = tool(random);
        }
        holes.push_back({coordinate(random), coordinate(random), current});
    }
    return holes;
}

// Random positions with a tool change at every hole, over eight tools.
std::vector<Hole> ChangingTools()
{
    std::vector<Hole> holes = RandomPositions();
    for (std::size_t i = 0; i < holes.size(); ++i) {
        holes[i].Tool = 1 + static_cast<int32_t>(i % 8);
    }
    return holes;
}

std::vector<Hole> RepeatedBoard(const std::string& path)
{
    tarvolk::HoleList list;
    std::string error;
    std::vector<Hole> board;
    if (tarvolk::ReadHoleList(path, tarvolk::LengthUnit::Millimetre, list, error)) {
        for (const tarvolk::ListedHole& h : list.Holes) {
            const int32_t tool = h.Diameter.Value < 0.35  ? 1
                                 : h.Diameter.Value < 0.5 ? 2
                                 : h.Diameter.Value < 0.9 ? 3
                                                          : 4;
            board.push_back({static_cast<int32_t>(std::lround(h.X.Value * 100)),
                             static_cast<int32_t>(std::lround(h.Y.Value * 100)), tool});
        }
    } else {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    std::vector<Hole> holes;
    for (int32_t copy = 0; !board.empty() && static_cast<int32_t>(holes.size()) < TARVOLK_MAX_HOLES; ++copy) {
        // Boards side by side on a panel, 100 mm apart.
        for (const Hole& h : board) {
            if (static_cast<int32_t>(holes.size()) == TARVOLK_MAX_HOLES) {
                break;
            }
            holes.push_back({h.X + (copy % 20) * 10000, h.Y + (copy / 20) * 10000, h.Tool});
        }
    }
    return holes;
}

struct Coding {
    const char* Name;
    int32_t OutputCode, LineCode, Parity;
};

// Medians of one case, per hole unless named per byte.
struct Figures {
    double BytesPerHole, DrillNs, EmptyNs, CloseNs, FloorNs;
};

// The host's loop: one call per hole, through a pointer as a host that
// loads the library makes it. DrillHole and the empty call share it.
__attribute__((noinline)) double TimeHoleCalls(TarvolkDrillHoleFn call, const std::vector<Hole>& holes)
{
    const Clock::time_point start = Clock::now();
    for (const Hole& h : holes) {
        call(h.X, h.Y, h.Tool);
    }
    return NanosecondsSince(start) / static_cast<double>(holes.size());
}

// The floor: the same output procedure, once per byte, nothing else.
__attribute__((noinline)) double TimeFloor(uint32_t bytes)
{
    const TarvolkOutputProc volatile floorProc = StoreByte;
    ByteCount = 0;
    const uint8_t byte = 'X';
    const Clock::time_point start = Clock::now();
    for (uint32_t i = 0; i < bytes; ++i) {
        floorProc(&byte, 1);
    }
    return NanosecondsSince(start);
}

// One run of each phase, each counted on its own under callgrind; the
// figures are instructions in place of nanoseconds.
Figures CountCase(const hostkit::DriverApi& api, const std::vector<Hole>& holes, const std::string& prefix,
                  std::size_t& dumps)
{
    const TarvolkDrillHoleFn volatile emptyCall = EmptyDrillHole;
    TimeHoleCalls(emptyCall, holes);
    bench::StartPhase();
    TimeHoleCalls(emptyCall, holes);
    bench::EndPhase("empty");
    api.OpenEquip(StoreByte, 0, 0, 0, 0);
    bench::StartPhase();
    TimeHoleCalls(api.DrillHole, holes);
    bench::EndPhase("drill");
    ByteCount = 0;
    bench::StartPhase();
    api.CloseEquip();
    bench::EndPhase("close");
    const uint32_t bytes = ByteCount;
    DigestProgram(bytes);
    bench::StartPhase();
    TimeFloor(bytes);
    bench::EndPhase("floor");
    const std::vector<uint64_t> counts = bench::DumpedCounts(prefix);
    if (counts.size() != dumps + 4) {
        std::fprintf(stderr, "driver-bench: %zu dumps of callgrind under %s, %zu expected\n", counts.size(),
                     prefix.c_str(), dumps + 4);
        std::exit(1);
    }
    const double holeCount = static_cast<double>(holes.size());
    const uint64_t* phase = counts.data() + dumps;
    dumps += 4;
    return {bytes / holeCount, static_cast<double>(phase[1]) / holeCount, static_cast<double>(phase[0]) / holeCount,
            static_cast<double>(phase[2]) / holeCount, static_cast<double>(phase[3]) / holeCount};
}

Figures MeasureCase(const hostkit::DriverApi& api, const std::vector<Hole>& holes, int repetitions)
{
    const TarvolkDrillHoleFn volatile emptyCall = EmptyDrillHole;
    const double holeCount = static_cast<double>(holes.size());
    std::vector<double> drill, empty, close, floor;
    uint32_t bytes = 0;
    for (int r = 0; r < repetitions; ++r) {
        // A first pass of the empty call brings the holes into the caches for
        // both timed loops alike.
        TimeHoleCalls(emptyCall, holes);
        empty.push_back(TimeHoleCalls(emptyCall, holes));
        api.OpenEquip(StoreByte, 0, 0, 0, 0);
        drill.push_back(TimeHoleCalls(api.DrillHole, holes));
        ByteCount = 0;
        const Clock::time_point start = Clock::now();
        api.CloseEquip();
        close.push_back(NanosecondsSince(start) / holeCount);
        bytes = ByteCount;
        DigestProgram(bytes);
        floor.push_back(TimeFloor(bytes) / holeCount);
    }
    return {bytes / holeCount, Median(drill), Median(empty), Median(close), Median(floor)};
}

// unit: "ns" for the timings, "in" for instruction counts.
void PrintHeading(const char* unit)
{
    const std::string perHole = std::string(unit) + "/h";
    const std::string perByte = std::string(unit) + "/B";
    std::printf("%-7s %-6s %-11s %5s %7s | %6s %6s %6s | %7s %7s %7s %7s %6s\n", "pattern", "repeat", "coding", "style",
                "bytes/h", "drill", "empty", "ratio", "close", "floor", "close", "floor", "ratio");
    std::printf("%-7s %-6s %-11s %5s %7s | %6s %6s %6s | %7s %7s %7s %7s %6s\n", "", "", "", "", "", perHole.c_str(),
                perHole.c_str(), "", perHole.c_str(), perHole.c_str(), perByte.c_str(), perByte.c_str(), "");
}

void PrintCase(const char* pattern, int32_t repeat, const char* coding, int32_t style, const Figures& f)
{
    std::printf("%-7s %-6s %-11s %5d %7.2f | %6.2f %6.2f %6.2f | %7.2f %7.2f %7.2f %7.2f %6.2f\n", pattern,
                repeat != 0 ? "on" : "off", coding, style, f.BytesPerHole, f.DrillNs, f.EmptyNs, f.DrillNs / f.EmptyNs,
                f.CloseNs, f.FloorNs, f.CloseNs / f.BytesPerHole, f.FloorNs / f.BytesPerHole, f.CloseNs / f.FloorNs);
}

// Each target's figure over the cases it covers: on a shared machine a
// single case can be caught by another program, so the median is printed
// beside the worst.
struct TargetFigures {
    std::vector<double> LineRatio;     // CloseEquip over the floor, programs with a line per hole
    std::vector<double> ChangeRatio;   // the same with a tool change at every hole
    std::vector<double> DensePerHole;  // CloseEquip per hole, dense rows with repeat codes
    std::vector<double> DrillGrouped;  // DrillHole over the empty call, tools grouped
    std::vector<double> DrillChanging; // the same with a tool change at every hole

    void Add(const char* pattern, int32_t repeat, const Figures& f)
    {
        const std::string name = pattern;
        const bool changing = name == "changing";
        if (changing) {
            ChangeRatio.push_back(f.CloseNs / f.FloorNs);
        } else if (repeat == 0 || name == "random") {
            LineRatio.push_back(f.CloseNs / f.FloorNs);
        } else if (name == "grid") {
            DensePerHole.push_back(f.CloseNs);
        }
        (changing ? DrillChanging : DrillGrouped).push_back(f.DrillNs / f.EmptyNs);
    }
};

void PrintTarget(const char* what, const std::vector<double>& values, const char* target)
{
    if (values.empty()) {
        return;
    }
    std::printf("%-62s median %6.2f, worst %6.2f (target %s)\n", what, Median(values),
                *std::max_element(values.begin(), values.end()), target);
}

void PrintTargets(const TargetFigures& targets, const char* unit)
{
    const std::string dense = std::string("dense rows with repeat codes, CloseEquip ") + unit + " per hole:";
    std::printf("\n");
    PrintTarget("programs with a line per hole, CloseEquip / floor:", targets.LineRatio, "1.15");
    PrintTarget("a tool change at every hole, CloseEquip / floor:", targets.ChangeRatio, "none");
    PrintTarget(dense.c_str(), targets.DensePerHole, unit[0] == 'i' ? "10" : "none");
    PrintTarget("DrillHole / empty call, tools grouped:", targets.DrillGrouped, "1.6");
    PrintTarget("DrillHole / empty call, a tool change at every hole:", targets.DrillChanging, "1.6");
}

} // namespace

int main(int argc, char** argv)
{
    // --only PATTERN REPEAT CODING STYLE: one case, once (for a profiler).
    // --count OUT: instruction counts under callgrind, dumped to OUT.1 on.
    std::string onlyCase;
    std::string countPrefix;
    if (argc > 5 && std::string(argv[1]) == "--only") {
        onlyCase = std::string(argv[2]) + " " + argv[3] + " " + argv[4] + " " + argv[5];
        argv += 5;
        argc -= 5;
    } else if (argc > 2 && std::string(argv[1]) == "--count") {
        countPrefix = argv[2];
        argv += 2;
        argc -= 2;
        if (!bench::UnderValgrind()) {
            std::fprintf(stderr, "driver-bench: --count runs under valgrind --tool=callgrind alone\n");
            return 1;
        }
    }
    const std::string example = argc > 1 ? argv[1] : "examples/board.csv";
    const bool once = !onlyCase.empty() || !countPrefix.empty();
    const int repetitions = once ? 1 : (argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
    hostkit::DriverApi api;
    std::string error;
    if (!hostkit::LoadDriver(hostkit::DefaultLibraryPath(), api, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    DriverDescr* descriptor = api.GetDescrPtr440();
    for (int32_t i = 1; i <= 8; ++i) {
        descriptor->JobToolTablePtr[i] = descriptor->ToolTablePtr[i * 10];
    }
    const struct {
        const char* Name;
        std::vector<Hole> Holes;
    } patterns[] = {{"grid", DenseGrid()},
                    {"random", RandomPositions()},
                    {"board", RepeatedBoard(example)},
                    {"changing", ChangingTools()}};
    const Coding codings[] = {
        {"ascii-lf", 0, 0, 0}, {"ascii-crlf", 0, 1, 0}, {"crlf-parity", 0, 1, 1}, {"eia", 1, 0, 0}};

    PrintHeading(countPrefix.empty() ? "ns" : "in");
    TargetFigures targets;
    std::size_t dumps = 0;
    for (const auto& pattern : patterns) {
        if (pattern.Holes.size() != TARVOLK_MAX_HOLES) {
            std::fprintf(stderr, "pattern %s has %zu holes\n", pattern.Name, pattern.Holes.size());
            return 1;
        }
        for (int32_t repeat : {0, 1}) {
            for (const Coding& coding : codings) {
                for (int32_t style : {0, 1, 2, 3}) {
                    const std::string name = std::string(pattern.Name) + " " + (repeat != 0 ? "on" : "off") + " " +
                                             coding.Name + " " + std::to_string(style);
                    if ((!onlyCase.empty() && name != onlyCase) || (!countPrefix.empty() && style != 1)) {
                        continue;
                    }
                    api.SetParamValue(TARVOLK_PARAM_FORMAT, style);
                    api.SetParamValue(TARVOLK_PARAM_REPEAT_CODES, repeat);
                    api.SetParamValue(TARVOLK_PARAM_OUTPUT_CODE, coding.OutputCode);
                    api.SetParamValue(TARVOLK_PARAM_LINE_CODE, coding.LineCode);
                    api.SetParamValue(TARVOLK_PARAM_EVEN_PARITY, coding.Parity);
                    const Figures f = countPrefix.empty() ? MeasureCase(api, pattern.Holes, repetitions)
                                                          : CountCase(api, pattern.Holes, countPrefix, dumps);
                    PrintCase(pattern.Name, repeat, coding.Name, style, f);
                    targets.Add(pattern.Name, repeat, f);
                }
            }
        }
    }
    PrintTargets(targets, countPrefix.empty() ? "ns" : "instructions");
    std::printf("digest of every program %08x\n", Digest);
    return 0;
}
