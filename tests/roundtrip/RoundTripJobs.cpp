// Writes drill jobs for an outside reader to read back: seeded random jobs
// and the example board, in every format style, digit count, zero and
// coordinate mode, with and without repeat codes, in every coding. Each job
// is drilled through the library; the bytes are decoded as a host would
// (EIA by the inverse chart, parity checked and stripped) and written with
// the holes that were drilled, in millimetres as the program's number
// format reads them.
//
//   roundtrip-jobs DIR [EXAMPLE.csv]
//
// DIR/manifest.txt lists "NAME header|noheader HOLES" per job.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "hostkit/DriverHost.h"
#include "hostkit/Job.h"
#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/excellon/TapeDecoding.h"
#include "tools/tarvolk/job/HoleList.h"

namespace {

using Hole = hostkit::JobHole;

struct Settings {
    int32_t Style, Digits, TrailingZeroes, RepeatedCoords, RepeatCodes, OutputCode, LineCode, Parity, Leader;
};

// The job's tools 1..tools, each a tool of the library's.
void FillTools(hostkit::DriverApi& api, std::mt19937& random, int32_t tools)
{
    const DriverDescr* d = api.GetDescrPtr440();
    std::uniform_int_distribution<int32_t> entry(0, d->ToolCount - 1);
    std::vector<hostkit::JobTool> job;
    for (int32_t i = 1; i <= tools; ++i) {
        const ToolRec& tool = d->ToolTablePtr[entry(random)];
        job.push_back({i, tool.ToolNumber, tool.Diameter});
    }
    hostkit::FillJobTools(api, job);
}

// Rows along X and Y with either sign of step, long rows, repeated
// positions, scattered holes, tool changes inside rows and tools that come
// back; all within the digit count.
std::vector<Hole> RandomJob(std::mt19937& random, int32_t digits, int32_t holes, int32_t tools)
{
    const int32_t limit = static_cast<int32_t>(std::pow(10, digits)) - 1;
    std::uniform_int_distribution<int32_t> coordinate(-limit, limit);
    std::uniform_int_distribution<int32_t> tool(1, tools);
    std::uniform_int_distribution<int32_t> pattern(0, 9);
    std::uniform_int_distribution<int32_t> length(1, 260);
    std::vector<Hole> job;
    int32_t current = tool(random);
    // libgerbv takes a file for a drill program only if some X or Y is
    // followed by a digit: one hole at a positive position makes sure.
    job.push_back({std::abs(coordinate(random)), std::abs(coordinate(random)), current});
    while (static_cast<int32_t>(job.size()) < holes) {
        const int32_t kind = pattern(random);
        if (kind <= 4) { // a row
            const int32_t n = length(random);
            const bool alongX = (kind & 1) != 0;
            std::uniform_int_distribution<int32_t> stepSize(-std::max(1, 2 * limit / n), std::max(1, 2 * limit / n));
            const int32_t step = stepSize(random);
            int32_t x = coordinate(random);
            int32_t y = coordinate(random);
            const int64_t end = int64_t{alongX ? x : y} + int64_t{step} * (n - 1);
            if (end < -limit || end > limit) {
                continue;
            }
            for (int32_t i = 0; i < n; ++i) {
                job.push_back({x, y, current});
                (alongX ? x : y) += step;
                if (pattern(random) == 0 && i % 7 == 3) {
                    current = tool(random); // a tool change inside the row
                }
            }
        } else if (kind == 5) { // the same position again
            const Hole at = job.empty() ? Hole{0, 0, current} : job.back();
            const int32_t n = length(random) % 5 + 1;
            for (int32_t i = 0; i < n; ++i) {
                job.push_back({at.X, at.Y, current});
            }
        } else if (kind == 6) {
            current = tool(random);
        } else {
            job.push_back({coordinate(random), coordinate(random), current});
        }
    }
    job.resize(static_cast<std::size_t>(holes));
    return job;
}

// kind: what the reader is expected to make of the file.
enum class Reading { AsWritten, Unreadable };

bool WriteJob(hostkit::DriverApi& api, const std::string& dir, const std::string& name, const Settings& s,
              const std::vector<Hole>& holes, std::ofstream& manifest, Reading reading = Reading::AsWritten)
{
    const hostkit::ParamSetting settings[TARVOLK_PARAM_COUNT] = {{TARVOLK_PARAM_FORMAT, s.Style},
                                                                 {TARVOLK_PARAM_DIGITS, s.Digits},
                                                                 {TARVOLK_PARAM_TRAILING_ZEROES, s.TrailingZeroes},
                                                                 {TARVOLK_PARAM_REPEATED_COORDS, s.RepeatedCoords},
                                                                 {TARVOLK_PARAM_REPEAT_CODES, s.RepeatCodes},
                                                                 {TARVOLK_PARAM_OUTPUT_CODE, s.OutputCode},
                                                                 {TARVOLK_PARAM_LINE_CODE, s.LineCode},
                                                                 {TARVOLK_PARAM_EVEN_PARITY, s.Parity},
                                                                 {TARVOLK_PARAM_BLANK_TAPE, s.Leader}};
    hostkit::JobRequest request;
    request.Settings = settings;
    request.Holes = holes;
    const hostkit::JobResult job = hostkit::RunJob(api, request);
    if (job.Error.Raised) {
        std::cerr << name << ": the driver refused hole " << job.HolesDrilled + 1 << ": " << job.Error.Message << "\n";
        return false;
    }

    std::string text;
    std::string error;
    if (!tarvolk::DecodeTape(job.Program, tarvolk::CodingForParams(s.OutputCode, s.Parity), text, error)) {
        std::cerr << name << ": " << error << "\n";
        return false;
    }
    const bool header = tarvolk::StyleWritesExtendedHeader(tarvolk::StyleOf(s.Style));
    const bool bodyOnly = !tarvolk::StyleWritesFraming(tarvolk::StyleOf(s.Style));
    if (bodyOnly && reading == Reading::AsWritten) {
        // libgerbv takes no file without "%" and M30 (or M48) for a drill
        // program; the body goes to it between the two.
        text = "%\n" + text + "M30\n";
    }
    std::ofstream(dir + "/" + name + ".drl", std::ios::binary) << text;

    // The header's format, 000.00, puts the decimal point after three digits.
    const double millimetresPerUnit = std::pow(10.0, 3 - s.Digits);
    const ToolRec* jobTools = api.GetDescrPtr440()->JobToolTablePtr;
    std::ofstream expected(dir + "/" + name + ".expected");
    char line[128];
    for (const Hole& h : holes) {
        std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", h.X * millimetresPerUnit, h.Y * millimetresPerUnit,
                      header ? jobTools[h.Index].Diameter / 1000.0 : -1.0);
        expected << line;
    }
    manifest << name << ' ' << (header ? "header" : "noheader") << ' '
             << (reading == Reading::Unreadable ? "unreadable" : "holes") << "\n";
    return true;
}

// The example board's holes: one tool per size, by the size's rank; units
// of 0.01 mm.
bool ReadBoard(const std::string& path, std::vector<Hole>& board, std::string& error)
{
    tarvolk::HoleList list;
    if (!tarvolk::ReadHoleList(path, tarvolk::LengthUnit::Millimetre, list, error)) {
        return false;
    }
    for (const tarvolk::ListedHole& h : list.Holes) {
        const int32_t tool = h.Diameter.Value < 0.35  ? 1
                             : h.Diameter.Value < 0.5 ? 2
                             : h.Diameter.Value < 0.9 ? 3
                             : h.Diameter.Value < 1.1 ? 4
                                                      : 5;
        board.push_back({static_cast<int32_t>(std::lround(h.X.Value * 100)),
                         static_cast<int32_t>(std::lround(h.Y.Value * 100)), tool});
    }
    return true;
}

// Where libgerbv departs from the format, on record: a body without
// framing, and a program whose every coordinate is negative.
bool WriteDepartures(hostkit::DriverApi& api, const std::string& dir, std::mt19937& random, std::ofstream& manifest)
{
    const Settings plain{4, 5, 1, 0, 0, 0, 0, 0, 0};
    FillTools(api, random, 2);
    if (!WriteJob(api, dir, "departure-body-only", plain, {{100, 200, 1}, {300, 400, 2}}, manifest,
                  Reading::Unreadable)) {
        return false;
    }
    const Settings standard{0, 5, 1, 0, 0, 0, 0, 0, 0};
    return WriteJob(api, dir, "departure-all-negative", standard, {{-100, -200, 1}, {-300, -400, 2}}, manifest,
                    Reading::Unreadable);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: roundtrip-jobs DIR [EXAMPLE.csv]\n";
        return 1;
    }
    const std::string dir = argv[1];
    hostkit::DriverApi api;
    std::string error;
    if (!hostkit::LoadDriver(hostkit::DefaultLibraryPath(), api, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::vector<Hole> board;
    if (argc > 2 && !ReadBoard(argv[2], board, error)) {
        std::cerr << error << "\n";
        return 1;
    }

    std::ofstream manifest(dir + "/manifest.txt");
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int32_t> sizes(1, 400);
    int jobs = 0;
    std::size_t holes = 0;
    const int32_t codings[4][3] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}};
    for (int32_t style = 0; style <= 4; ++style) {
        for (int32_t digits = 4; digits <= 7; ++digits) {
            for (int32_t mode = 0; mode < 8; ++mode) {
                for (const auto& coding : codings) {
                    const Settings s{style,     digits,    mode & 1,  (mode >> 1) & 1, (mode >> 2) & 1,
                                     coding[0], coding[1], coding[2], (mode & 1) * 7};
                    const int32_t tools = 1 + jobs % 9;
                    FillTools(api, random, tools);
                    const int32_t size = jobs % 50 == 0 ? 6000 : sizes(random);
                    const std::vector<Hole> job = RandomJob(random, digits, size, tools);
                    char name[32];
                    std::snprintf(name, sizeof name, "job%04d", jobs);
                    if (!WriteJob(api, dir, name, s, job, manifest)) {
                        return 1;
                    }
                    ++jobs;
                    holes += job.size();
                    if (!board.empty() && digits >= 4) {
                        FillTools(api, random, 5);
                        std::snprintf(name, sizeof name, "board%04d", jobs);
                        if (!WriteJob(api, dir, name, s, board, manifest)) {
                            return 1;
                        }
                        ++jobs;
                        holes += board.size();
                    }
                }
            }
        }
    }
    if (!WriteDepartures(api, dir, random, manifest)) {
        return 1;
    }
    std::cout << jobs << " jobs, " << holes << " holes written to " << dir << "\n";
    return 0;
}
