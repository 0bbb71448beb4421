// `tarvolk drill --order as-given` end to end next to the driver's own job,
// measured in one run: 200000 holes at random positions over eight tools.
//
//   command-ratio TARVOLK WORK_DIR [REPETITIONS]
//
// The command is run whole, as a person runs it (process start, loading
// the library, reading the list, making the job, writing the program),
// started directly, with no shell between. The driver's job is OpenEquip,
// every DrillHole and CloseEquip into a buffer, in this process, for
// exactly the job the command makes of the list; its output procedure
// stores each byte at the end of a buffer and counts it. Medians of the
// repetitions, of the program written to a file (beside it, synced,
// renamed over the last one) and to standard output; and, where valgrind is
// found, instruction counts of one of each (callgrind: the whole command,
// and the driver's job alone), which hold still on a busy machine. The program the driver's job sent must be
// the command's file, byte for byte. The read-back every drill makes of its
// program (job/ReadBack.h) is given as its share of the command: its
// instructions inside the command's, and its time alone on the same program
// against the command's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "hostkit/Job.h"
#include "tools/tarvolk/files/TextInput.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/DrillJob.h"
#include "tools/tarvolk/job/HoleList.h"
#include "tools/tarvolk/job/ReadBack.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ProgramRoom = std::size_t{1} << 23; // past the largest program, about 4 MB
std::vector<uint8_t> Program(ProgramRoom);
std::size_t ProgramBytes = 0;

void TARVOLK_CALL StoreByte(const uint8_t* buffer, int32_t count)
{
    Program[ProgramBytes & (ProgramRoom - 1)] = *buffer;
    ProgramBytes += static_cast<std::size_t>(count);
}

[[noreturn]] void Quit(const std::string& why)
{
    std::fprintf(stderr, "command-ratio: %s\n", why.c_str());
    std::exit(1);
}

// The text of a file this run made (a list, a program, callgrind's counts),
// read as the command reads its inputs.
bool ReadText(const std::string& path, std::string& text, std::string& error)
{
    tarvolk::TextInput input;
    if (!input.Open(tarvolk::SourceOf(path, std::size_t{1} << 30), error)) {
        return false;
    }
    text.clear();
    tarvolk::ReadRest(input, text);
    error = input.Stopped() ? path + ": " + tarvolk::PastMostBytes(std::size_t{1} << 30) : input.Error();
    return error.empty();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string RandomHoleList()
{
    std::mt19937 random(28);
    std::uniform_int_distribution<int32_t> coordinate(0, 99999);
    const double diameters[] = {0.3, 0.5, 0.8, 1.0, 1.2, 1.6, 2.0, 3.2};
    std::vector<tarvolk::ListedHole> holes;
    holes.reserve(TARVOLK_MAX_HOLES);
    for (int32_t i = 0; i < TARVOLK_MAX_HOLES; ++i) {
        holes.push_back({tarvolk::Millimetres(coordinate(random) / 100.0),
                         tarvolk::Millimetres(coordinate(random) / 100.0),
                         tarvolk::Millimetres(diameters[random() % 8]), 0});
    }
    return tarvolk::FormatHoleList(holes, "random holes over eight tools");
}

// The job `tarvolk drill --order as-given` makes of the list, defaults otherwise.
tarvolk::DrillJob JobOf(const std::string& list, const DriverDescr& descriptor)
{
    tarvolk::HoleList parsed;
    tarvolk::DrillJob job;
    std::string error;
    tarvolk::JobOptions options;
    const std::vector<tarvolk::ToolAtHand> tools =
        tarvolk::AtHand({descriptor.ToolTablePtr, static_cast<std::size_t>(descriptor.ToolCount)});
    options.Tools = tools;
    if (!tarvolk::ParseHoleList(list, "random.csv", tarvolk::LengthUnit::Millimetre, parsed, error)) {
        Quit(error);
    }
    const tarvolk::JobInput input{"random.csv", parsed.Holes, true};
    if (!tarvolk::MakeDrillJob({&input, 1}, options, job, error)) {
        Quit("the hole list makes no job: " + error);
    }
    return job;
}

} // namespace

// The driver's job once; a name of its own, for callgrind to count it alone.
extern "C" __attribute__((noinline)) void CommandRatioDriverJob(const hostkit::DriverApi& api,
                                                                const tarvolk::DrillJob& job)
{
    ProgramBytes = 0;
    hostkit::FillJobTools(api, job.Tools);
    api.OpenEquip(StoreByte, 0, 0, 0, 0);
    for (const hostkit::JobHole& hole : job.Holes) {
        api.DrillHole(hole.X, hole.Y, hole.Index);
    }
    api.CloseEquip();
}

namespace {

double DriverJobMs(const hostkit::DriverApi& api, const tarvolk::DrillJob& job)
{
    const Clock::time_point start = Clock::now();
    CommandRatioDriverJob(api, job);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs a program with its output dropped; its exit status.
int Run(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double CommandMs(const std::vector<std::string>& command)
{
    const Clock::time_point start = Clock::now();
    if (Run(command) != 0) {
        Quit("failed: " + command[0] + " " + command[1]);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The instructions callgrind counted in a run of words, or 0 where it could not.
double Instructions(std::vector<std::string> words, const std::string& out, const std::string& only)
{
    words.insert(words.begin(), {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out});
    if (!only.empty()) {
        words.insert(words.begin() + 3, "--toggle-collect=" + only);
    }
    std::string text;
    std::string error;
    if (Run(words) != 0 || !ReadText(out, text, error)) {
        return 0;
    }
    const std::size_t at = text.find("\ntotals: ");
    return at == std::string::npos ? 0 : std::strtod(text.c_str() + at + 9, nullptr);
}

bool ValgrindFound() { return Run({"valgrind", "--version"}) == 0; }

// Instruction counts of the driver's job alone and of the command, and the
// read-back's inside the command.
void PrintInstructions(const std::string& self, const std::string& list, const std::vector<std::string>& command,
                       const std::string& work)
{
    if (!ValgrindFound()) {
        std::printf("    (no valgrind: no instruction counts)\n");
        return;
    }
    const double driver =
        Instructions({self, "--driver-job", list}, work + "/driver.callgrind", "CommandRatioDriverJob");
    const double whole = Instructions(command, work + "/command.callgrind", "");
    const double readBack = Instructions(command, work + "/readback.callgrind", "tarvolk::ReadBackDifference*");
    if (driver <= 0 || whole <= 0 || readBack <= 0) {
        Quit("callgrind counted nothing");
    }
    const auto lines = static_cast<double>(std::count(Program.begin(), Program.begin() + ProgramBytes, '\n'));
    std::printf("    instructions (callgrind, one run)        %11.0f %11.0f   %6.2f\n", driver, whole, whole / driver);
    std::printf("    the read-back's instructions in the command %8.0f: %.1f%% of it, %.0f a program line\n", readBack,
                100.0 * readBack / whole, readBack / lines);
}

// The read-back the command makes of its program, alone, in this process.
double ReadBackMs(const tarvolk::DrillJob& job)
{
    const std::string program(Program.begin(), Program.begin() + ProgramBytes);
    tarvolk::ReadBackOptions options;
    std::size_t holes = 0;
    const Clock::time_point start = Clock::now();
    const std::string differs = tarvolk::ReadBackDifference(program, job, options, holes);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!differs.empty()) {
        Quit("the program does not read back: " + differs);
    }
    return ms;
}

void LoadDriver(hostkit::DriverApi& api)
{
    std::string error;
    if (!hostkit::LoadDriver(hostkit::DefaultLibraryPath(), api, error)) {
        Quit(error);
    }
}

// command-ratio --driver-job LIST: the driver's job of the list, once.
int DriverJobOnce(const std::string& path)
{
    hostkit::DriverApi api;
    LoadDriver(api);
    std::string list;
    std::string error;
    if (!ReadText(path, list, error)) {
        Quit(error);
    }
    CommandRatioDriverJob(api, JobOf(list, *api.GetDescrPtr440()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--driver-job") {
        return DriverJobOnce(argv[2]);
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: command-ratio TARVOLK WORK_DIR [REPETITIONS]\n");
        return 1;
    }
    const std::string work = argv[2];
    const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::string list = RandomHoleList();
    const std::string listPath = work + "/random8.csv";
    const std::string programPath = work + "/random8.exc";
    std::string error;
    hostkit::DriverApi api;
    LoadDriver(api);
    if (!tarvolk::WriteWholeFile(listPath, list, error)) {
        Quit(error);
    }
    const tarvolk::DrillJob job = JobOf(list, *api.GetDescrPtr440());
    const std::vector<std::string> command = {argv[1], "drill", listPath, "-o", programPath, "--order", "as-given"};
    // To standard output, which Run drops: no file to write, sync and rename.
    const std::vector<std::string> streamed = {argv[1], "drill", listPath, "-o", "-", "--order", "as-given"};
    std::vector<double> driver;
    std::vector<double> toFile;
    std::vector<double> toStream;
    std::vector<double> readBack;
    for (int r = 0; r < repetitions; ++r) { // in turn, so that all see the machine's load alike
        driver.push_back(DriverJobMs(api, job));
        readBack.push_back(ReadBackMs(job));
        toFile.push_back(CommandMs(command));
        toStream.push_back(CommandMs(streamed));
    }
    std::string written;
    if (!ReadText(programPath, written, error)) {
        Quit(error);
    }
    if (written.size() != ProgramBytes || !std::equal(written.begin(), written.end(), Program.begin())) {
        Quit("the command's program is not the driver's");
    }
    std::printf("    200000 random holes, 8 tools, --order as-given    driver     command    ratio\n");
    std::printf("    time, median of %2d (ms), -o FILE         %11.2f %11.2f   %6.2f\n", repetitions, Median(driver),
                Median(toFile), Median(toFile) / Median(driver));
    std::printf("    time, median of %2d (ms), -o -            %11.2f %11.2f   %6.2f\n", repetitions, Median(driver),
                Median(toStream), Median(toStream) / Median(driver));
    std::printf("    the read-back alone, median of %2d (ms) %11.2f: %.1f%% of -o FILE\n", repetitions,
                Median(readBack), 100.0 * Median(readBack) / Median(toFile));
    PrintInstructions(argv[0], listPath, command, work);
    return 0;
}
