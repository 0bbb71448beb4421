#include "tools/tarvolk/job/ReadBack.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "tarvolk.h"
#include "tools/tarvolk/excellon/DrillFile.h"
#include "tools/tarvolk/job/DrillUnits.h"

namespace tarvolk {
namespace {

constexpr double DiameterSlack = MicrometresPerDiameterStep / 2; // the program rounds to its step

std::string HoleText(int32_t tool, int64_t x, int64_t y)
{
    std::string text = "T";
    text += std::to_string(tool);
    text += " at X";
    text += std::to_string(x);
    text += " Y";
    text += std::to_string(y);
    return text;
}

// The nearest whole unit, half away from zero as std::round, without the
// library call each hole would pay; by SSE's truncating conversion where it
// fits 32 bits (CMakeLists.txt), where x87 would change its rounding mode.
int64_t UnitsOf(Millimetres length, Resolution resolution)
{
    const double units = length.Value / resolution.MillimetresPerUnit;
    const double away = units < 0 ? units - 0.5 : units + 0.5;
    if (std::fabs(away) < 2147483647.0) {
        return static_cast<int32_t>(away);
    }
    return static_cast<int64_t>(away);
}

// A coordinate reads back as written; one wider than the digits
// (--allow-overflow) cannot say its own value, so only its tool is held.
bool Reads(int64_t read, int32_t written, int64_t tooWide)
{
    return read == written || std::llabs(int64_t{written}) >= tooWide;
}

// The tools of the job by their index in the job's table.
std::map<int32_t, hostkit::JobTool> ToolsByIndex(const DrillJob& job)
{
    std::map<int32_t, hostkit::JobTool> tools;
    for (const hostkit::JobTool& tool : job.Tools) {
        tools[tool.Index] = tool;
    }
    return tools;
}

// Where the program states a tool's diameter, it is the job's.
std::string DiameterDifference(const excellon::DrillFile& file, const hostkit::JobTool& tool)
{
    const auto found = file.Tools.find(tool.ToolNumber);
    if (found == file.Tools.end() || !found->second.Diameter) {
        return "";
    }
    const double read = found->second.Diameter->Value * MicrometresPerMillimetre;
    // A half step exactly is a rounding (3175 um written 3.17 mm): the read's
    // double may fall either side of it.
    if (std::fabs(read - tool.Diameter) <= DiameterSlack + 1e-6) {
        return "";
    }
    std::string message = "T";
    message += std::to_string(tool.ToolNumber);
    message += " reads back as ";
    message += std::to_string(std::lround(read));
    message += " um, not the job's ";
    message += std::to_string(tool.Diameter);
    return message + " um";
}

// Where the program's hit is the job's hole: its tool, and its place to
// the unit.
bool SameHole(const excellon::DrillHit& hit, const hostkit::JobHole& hole, int32_t tool, const ReadBackOptions& options,
              int64_t tooWide)
{
    return hit.Tool == tool && Reads(UnitsOf(hit.At.X, options.Units), hole.X, tooWide) &&
           Reads(UnitsOf(hit.At.Y, options.Units), hole.Y, tooWide);
}

// "hole 12 of 371 (T3 at X1234 Y567) reads back as T3 at X1234 Y568 (line 40)".
std::string HoleMessage(const excellon::DrillFile& file, const DrillJob& job, std::size_t i, int32_t tool,
                        const ReadBackOptions& options)
{
    const hostkit::JobHole& hole = job.Holes[i];
    std::string message = "hole ";
    message += std::to_string(i + 1);
    message += " of ";
    message += std::to_string(job.Holes.size());
    message += " (" + HoleText(tool, hole.X, hole.Y) + ")";
    if (i >= file.Hits.size()) {
        return message + " is missing from the program";
    }
    const excellon::DrillHit& hit = file.Hits[i];
    message += " reads back as ";
    message += HoleText(hit.Tool, UnitsOf(hit.At.X, options.Units), UnitsOf(hit.At.Y, options.Units));
    return message + " (line " + std::to_string(hit.Line) + ")";
}

std::string HoleDifference(const excellon::DrillFile& file, const DrillJob& job,
                           const std::map<int32_t, hostkit::JobTool>& tools, const ReadBackOptions& options)
{
    std::vector<int32_t> numbers(TARVOLK_MAX_TOOL_INDEX + 1, -1); // tool number by the job table's index
    for (const auto& [index, tool] : tools) {
        numbers.at(static_cast<std::size_t>(index)) = tool.ToolNumber;
    }
    const int64_t tooWide = FirstTooWide(options.Reading.OurDigits);
    for (std::size_t i = 0; i < job.Holes.size(); ++i) {
        const int32_t tool = numbers.at(static_cast<std::size_t>(job.Holes[i].Index));
        if (i >= file.Hits.size() || !SameHole(file.Hits[i], job.Holes[i], tool, options, tooWide)) {
            return HoleMessage(file, job, i, tool, options);
        }
    }
    if (file.Hits.size() > job.Holes.size()) {
        std::string message = "the program drills ";
        message += std::to_string(file.Hits.size());
        message += " holes, the job ";
        return message + std::to_string(job.Holes.size());
    }
    return "";
}

} // namespace

std::string ReadBackDifference(const std::string& program, const DrillJob& job, const ReadBackOptions& options,
                               std::size_t& holes)
{
    excellon::ReadOptions reading = options.Reading;
    reading.Writer = excellon::Expect::Ours;
    reading.OurResolution = options.Units;
    reading.HolesExpected = job.Holes.size();
    excellon::DrillFile file;
    std::string error;
    holes = 0;
    if (!excellon::ReadDrillText(program, "the program", reading, file, error)) {
        return "it does not read back: " + error;
    }
    holes = file.Hits.size();
    const std::map<int32_t, hostkit::JobTool> tools = ToolsByIndex(job);
    for (const auto& [index, tool] : tools) {
        if (std::string differs = DiameterDifference(file, tool); !differs.empty()) {
            return differs;
        }
    }
    return HoleDifference(file, job, tools, options);
}

} // namespace tarvolk
