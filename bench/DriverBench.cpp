// How fast the library records holes and writes programs, against the floor
// the host's byte-at-a-time output procedure sets: one call per byte.
//
//   driver-bench [EXAMPLE.csv] [REPETITIONS]
//
// For 200000 holes of three patterns, with the default parameters and with
// repeat codes, in three codings and every format style, it prints the
// median of the repetitions: bytes per hole, DrillHole in ns per hole,
// CloseEquip in ns per byte and MB/s, the floor in ns per byte (the same
// output procedure called once per byte, nothing else), and their ratio.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "hostkit/DriverHost.h"
#include "tools/tarvolk/HoleList.h"

namespace {

struct Hole {
    int32_t X, Y, Tool;
};

// The host's output procedure: counts and checksums, nothing more.
uint32_t ByteCount = 0;
uint32_t Checksum = 0;

void TARVOLK_CALL CountBytes(const uint8_t* buffer, int32_t count)
{
    ByteCount += static_cast<uint32_t>(count);
    Checksum = Checksum * 31U + *buffer;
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

std::vector<Hole> RepeatedBoard(const std::string& path)
{
    tarvolk::HoleList list;
    std::string error;
    std::vector<Hole> board;
    if (tarvolk::ReadHoleList(path, tarvolk::LengthUnit::Millimetre, list, error)) {
        for (const tarvolk::ListedHole& h : list.Holes) {
            const int32_t tool = h.Diameter < 0.35 ? 1 : h.Diameter < 0.5 ? 2 : h.Diameter < 0.9 ? 3 : 4;
            board.push_back(
                {static_cast<int32_t>(std::lround(h.X * 100)), static_cast<int32_t>(std::lround(h.Y * 100)), tool});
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

} // namespace

int main(int argc, char** argv)
{
    // --only PATTERN REPEAT CODING STYLE: one case, once (for a profiler).
    std::string onlyCase;
    if (argc > 5 && std::string(argv[1]) == "--only") {
        onlyCase = std::string(argv[2]) + " " + argv[3] + " " + argv[4] + " " + argv[5];
        argv += 5;
        argc -= 5;
    }
    const std::string example = argc > 1 ? argv[1] : "examples/board.csv";
    const int repetitions = onlyCase.empty() ? (argc > 2 ? std::max(1, std::atoi(argv[2])) : 5) : 1;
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
    } patterns[] = {{"grid", DenseGrid()}, {"random", RandomPositions()}, {"board", RepeatedBoard(example)}};
    const Coding codings[] = {{"ascii-lf", 0, 0, 0}, {"crlf-parity", 0, 1, 1}, {"eia", 1, 0, 0}};
    const TarvolkOutputProc volatile floorProc = CountBytes;

    std::printf("%-7s %-7s %-11s %5s %9s %11s %11s %11s %8s %11s %7s\n", "pattern", "repeat", "coding", "style",
                "bytes/h", "drill ns/h", "close ns/h", "close ns/B", "MB/s", "floor ns/B", "ratio");
    double worstRatio = 0;
    double worstDrill = 0;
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
                    if (!onlyCase.empty() && name != onlyCase) {
                        continue;
                    }
                    api.SetParamValue(TARVOLK_PARAM_FORMAT, style);
                    api.SetParamValue(TARVOLK_PARAM_REPEAT_CODES, repeat);
                    api.SetParamValue(TARVOLK_PARAM_OUTPUT_CODE, coding.OutputCode);
                    api.SetParamValue(TARVOLK_PARAM_LINE_CODE, coding.LineCode);
                    api.SetParamValue(TARVOLK_PARAM_EVEN_PARITY, coding.Parity);
                    std::vector<double> drill, close, floor;
                    uint32_t bytes = 0;
                    for (int r = 0; r < repetitions; ++r) {
                        api.OpenEquip(CountBytes, 0, 0, 0, 0);
                        Clock::time_point start = Clock::now();
                        for (const Hole& h : pattern.Holes) {
                            api.DrillHole(h.X, h.Y, h.Tool);
                        }
                        drill.push_back(NanosecondsSince(start) / TARVOLK_MAX_HOLES);
                        ByteCount = 0;
                        start = Clock::now();
                        api.CloseEquip();
                        const double closing = NanosecondsSince(start);
                        bytes = ByteCount;
                        close.push_back(closing / bytes);
                        // The floor: the same procedure, once per byte, nothing else.
                        ByteCount = 0;
                        const uint8_t byte = 'X';
                        start = Clock::now();
                        for (uint32_t i = 0; i < bytes; ++i) {
                            floorProc(&byte, 1);
                        }
                        floor.push_back(NanosecondsSince(start) / bytes);
                    }
                    const double closeNs = Median(close);
                    const double floorNs = Median(floor);
                    const double ratio = closeNs / floorNs;
                    worstRatio = std::max(worstRatio, ratio);
                    worstDrill = std::max(worstDrill, Median(drill));
                    const double bytesPerHole = static_cast<double>(bytes) / TARVOLK_MAX_HOLES;
                    std::printf("%-7s %-7s %-11s %5d %9.2f %11.2f %11.2f %11.2f %8.1f %11.2f %7.2f\n", pattern.Name,
                                repeat != 0 ? "on" : "off", coding.Name, style, bytesPerHole, Median(drill),
                                closeNs * bytesPerHole, closeNs, 1000.0 / closeNs, floorNs, ratio);
                }
            }
        }
    }
    std::printf("\nworst CloseEquip / floor: %.2f (target 1.5); worst DrillHole: %.2f ns per hole (target 5)\n",
                worstRatio, worstDrill);
    std::printf("checksum %08x\n", Checksum);
    return 0;
}
