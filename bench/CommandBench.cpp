// The tarvolk command end to end next to the driver's own part of the same
// job, in one run: 200000 holes at random positions with five diameters.
//
//   command-bench TARVOLK WORK_DIR [REPETITIONS]
//
// The driver-only figure is hostkit::RunJob (OpenEquip, the DrillHole calls,
// CloseEquip, every byte collected) for exactly the job `tarvolk drill --order as-given`
// makes of the hole list. The command figures are whole runs of the program
// (process start and loading the library included), as a person sees them;
// `tarvolk --version` shows what start and loading alone cost. The
// read-back every drill makes of its program (job/ReadBack.h) is timed
// alone on the driver's program, and given as a share of the as-given run.
// Medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/Job.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/DrillJob.h"
#include "tools/tarvolk/job/HoleList.h"
#include "tools/tarvolk/job/ReadBack.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string RandomHoleList()
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> coordinate(0, 99999);
    const double diameters[] = {0.3, 0.5, 0.8, 1.0, 1.2};
    std::vector<tarvolk::ListedHole> holes;
    holes.reserve(TARVOLK_MAX_HOLES);
    for (int32_t i = 0; i < TARVOLK_MAX_HOLES; ++i) {
        holes.push_back({tarvolk::Millimetres(coordinate(random) / 100.0),
                         tarvolk::Millimetres(coordinate(random) / 100.0),
                         tarvolk::Millimetres(diameters[random() % 5]), 0});
    }
    return tarvolk::FormatHoleList(holes, "random holes");
}

// The job `tarvolk drill --order as-given` makes of the list, defaults otherwise.
bool JobOf(const std::string& list, const DriverDescr& descriptor, tarvolk::DrillJob& job)
{
    tarvolk::HoleList parsed;
    std::string error;
    if (!tarvolk::ParseHoleList(list, "random.csv", tarvolk::LengthUnit::Millimetre, parsed, error)) {
        return false;
    }
    tarvolk::JobOptions options;
    const std::vector<tarvolk::ToolAtHand> tools =
        tarvolk::AtHand({descriptor.ToolTablePtr, static_cast<std::size_t>(descriptor.ToolCount)});
    options.Tools = tools;
    const tarvolk::JobInput input{"random.csv", parsed.Holes, true};
    return tarvolk::MakeDrillJob({&input, 1}, options, job, error);
}

// The job and the driver's program of it, and the median time the driver takes.
double DriverOnly(const hostkit::DriverApi& api, const std::string& list, int repetitions, tarvolk::DrillJob& job,
                  std::string& program)
{
    if (!JobOf(list, *api.GetDescrPtr440(), job)) {
        std::fprintf(stderr, "command-bench: the hole list does not make a job\n");
        std::exit(1);
    }
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        const Clock::time_point start = Clock::now();
        hostkit::JobResult result = hostkit::RunJob(api, {{}, job.Tools, job.Holes});
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (result.Error.Raised) {
            std::fprintf(stderr, "command-bench: the driver refused: %s\n", result.Error.Message.c_str());
            std::exit(1);
        }
        program = std::move(result.Program);
    }
    return Median(times);
}

// The read-back drill makes of the program before writing it.
double ReadBackOnly(const tarvolk::DrillJob& job, const std::string& program, int repetitions)
{
    tarvolk::ReadBackOptions options;
    options.Reading.OurDigits = 5;
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        std::size_t holes = 0;
        const Clock::time_point start = Clock::now();
        const std::string differs = tarvolk::ReadBackDifference(program, job, options, holes);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!differs.empty()) {
            std::fprintf(stderr, "command-bench: the program does not read back: %s\n", differs.c_str());
            std::exit(1);
        }
    }
    return Median(times);
}

double Command(const std::string& command, int repetitions)
{
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        const Clock::time_point start = Clock::now();
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
            std::fprintf(stderr, "command-bench: failed: %s\n", command.c_str());
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: command-bench TARVOLK WORK_DIR [REPETITIONS]\n");
        return 1;
    }
    const std::string tarvolk = argv[1];
    const std::string work = argv[2];
    const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    hostkit::DriverApi api;
    std::string error;
    const std::string list = RandomHoleList();
    if (!hostkit::LoadDriver(hostkit::DefaultLibraryPath(), api, error) ||
        !tarvolk::WriteWholeFile(work + "/random.csv", list, error)) {
        std::fprintf(stderr, "command-bench: %s\n", error.c_str());
        return 1;
    }
    tarvolk::DrillJob job;
    std::string program;
    const double driver = DriverOnly(api, list, repetitions, job, program);
    const double readBack = ReadBackOnly(job, program, repetitions);
    const std::string in = " " + work + "/random";
    const struct {
        const char* Name;
        std::string Command;
    } runs[] = {
        {"tarvolk --version", tarvolk + " --version"},
        {"tarvolk drill --order as-given", tarvolk + " drill" + in + ".csv -o" + in + ".exc --order as-given"},
        {"tarvolk drill (shortest order)", tarvolk + " drill" + in + ".csv -o" + in + "-shortest.exc"},
        {"tarvolk map", tarvolk + " map" + in + ".exc -o" + in + ".svg"},
        {"tarvolk import", tarvolk + " import" + in + ".exc -o" + in + "-imported.csv"},
    };
    std::printf("    200000 random holes, 5 tools, median of %d    ms   x driver\n", repetitions);
    std::printf("    %-42s %7.1f   %6.2f\n", "driver only (RunJob)", driver, 1.0);
    std::printf("    %-42s %7.1f   %6.2f\n", "read-back of the program (in every drill)", readBack, readBack / driver);
    double asGiven = 0;
    double shortest = 0;
    for (const auto& run : runs) {
        const double ms = Command(run.Command, repetitions);
        std::printf("    %-42s %7.1f   %6.2f\n", run.Name, ms, ms / driver);
        asGiven = run.Name == std::string("tarvolk drill --order as-given") ? ms : asGiven;
        shortest = run.Name == std::string("tarvolk drill (shortest order)") ? ms : shortest;
    }
    std::printf("    the read-back is %.1f%% of tarvolk drill (shortest order), %.1f%% of --order as-given\n",
                100.0 * readBack / shortest, 100.0 * readBack / asGiven);
    return 0;
}
