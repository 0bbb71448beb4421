/*
 * RunJob points Sink at its result's string, then makes the driver calls inside
 * RunCatchingDriverError while CollectOutput appends what the driver sends. Sink is shared by the
 * whole process, so it must be set before OpenEquip and put back once the run ends.
 */
#include "hostkit/Job.h"

namespace hostkit {
namespace {

std::string* Sink = nullptr;

} // namespace

void ApplySettings(const DriverApi& api, std::span<const ParamSetting> settings)
{
    // Applied in order, so the last of two settings for one index wins.
    for (const ParamSetting& setting : settings) {
        api.SetParamValue(setting.Index, setting.Value);
    }
}

void FillJobTools(const DriverApi& api, std::span<const JobTool> tools)
{
    ToolRec* table = api.GetDescrPtr440()->JobToolTablePtr;
    for (const JobTool& tool : tools) {
        // The index is not checked here; callers must keep it inside the table.
        ToolRec& entry = table[tool.Index];
        entry.ToolNumber = tool.ToolNumber;
        entry.Diameter = tool.Diameter;
        entry.Diameter2 = tool.Diameter;
    }
}

void TARVOLK_CALL CollectOutput(const uint8_t* buffer, int32_t count)
{
    if (Sink == nullptr) {
        return;
    }
    if (count == 1) { // what the driver always sends: one byte is a store, not a copy
        Sink->push_back(static_cast<char>(*buffer));
    } else {
        Sink->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
    }
}

std::string* CollectOutputInto(std::string* program)
{
    std::string* previous = Sink;
    Sink = program;
    return previous;
}

JobResult RunJob(const DriverApi& api, const JobRequest& job)
{
    JobResult result;
    // Room for a typical line per hole, so the program is not copied as it grows.
    result.Program.reserve(job.Output != nullptr ? 0 : 4096 + 16 * job.Holes.size());
    std::string* previous = CollectOutputInto(&result.Program);
    result.Error = RunCatchingDriverError([&] {
        ApplySettings(api, job.Settings);
        FillJobTools(api, job.Tools);
        api.OpenEquip(job.Output != nullptr ? job.Output : CollectOutput, 0, 0, 0, 0);
        for (const JobHole& hole : job.Holes) {
            api.DrillHole(hole.X, hole.Y, hole.Index);
            // Counted after the call returns: if the fifth hole raises the error, this stays 4 and
            // CloseEquip is skipped.
            ++result.HolesDrilled;
        }
        api.CloseEquip();
    });
    CollectOutputInto(previous);
    return result;
}

} // namespace hostkit
