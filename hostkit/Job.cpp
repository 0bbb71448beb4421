#include "hostkit/Job.h"

namespace hostkit {
namespace {

std::string* Sink = nullptr;

void TARVOLK_CALL CollectByte(const uint8_t* buffer, int32_t count)
{
    Sink->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
}

void FillTools(const DriverApi& api, std::span<const JobTool> tools)
{
    ToolRec* table = api.GetDescrPtr440()->JobToolTablePtr;
    for (const JobTool& tool : tools) {
        ToolRec& entry = table[tool.Index];
        entry.ToolNumber = tool.ToolNumber;
        entry.Diameter = tool.Diameter;
        entry.Diameter2 = tool.Diameter;
    }
}

} // namespace

JobResult RunJob(const DriverApi& api, const JobRequest& job)
{
    JobResult result;
    Sink = &result.Program;
    result.Error = RunCatchingDriverError([&] {
        for (const ParamSetting& setting : job.Settings) {
            api.SetParamValue(setting.Index, setting.Value);
        }
        FillTools(api, job.Tools);
        api.OpenEquip(CollectByte, 0, 0, 0, 0);
        for (const JobHole& hole : job.Holes) {
            api.DrillHole(hole.X, hole.Y, hole.Index);
            ++result.HolesDrilled;
        }
        api.CloseEquip();
    });
    Sink = nullptr;
    return result;
}

} // namespace hostkit
