#include "hostkit/Job.h"

#include <algorithm>

namespace hostkit {
namespace {

std::string* Sink = nullptr;

// RunJob's own output procedure stores each byte through a pointer into
// the program's string, sized once before the close for the largest
// program of its holes, and grown only where a program goes past that;
// the string takes its true size after the close. After the job, the
// driver still holds the procedure: another close goes to CollectOutput.
struct ProgramBuffer {
    std::string* Program = nullptr;
    char* Next = nullptr;
    char* End = nullptr;
};
ProgramBuffer Buffer;

// A line per hole of the widest coordinates, and a tool change at each hole.
constexpr std::size_t HeaderBytes = 4096;
constexpr std::size_t BytesPerHole = 24;

void SizeBuffer(std::string& program, std::size_t used, std::size_t size)
{
    program.resize(size);
    Buffer = {&program, program.data() + used, program.data() + size};
}

// Past the buffer's end, or more than a byte: out of the way of the byte
// path, which then saves no registers.
__attribute__((noinline)) void CollectFurther(const uint8_t* buffer, std::size_t bytes)
{
    if (Buffer.Program == nullptr) { // a close after the job: as CollectOutput, which it stands in for
        CollectOutput(buffer, static_cast<int32_t>(bytes));
        return;
    }
    if (bytes > static_cast<std::size_t>(Buffer.End - Buffer.Next)) {
        std::string& program = *Buffer.Program;
        const auto used = static_cast<std::size_t>(Buffer.Next - program.data());
        SizeBuffer(program, used, std::max(used + bytes, program.size() + program.size() / 2));
    }
    Buffer.Next = std::copy_n(buffer, bytes, Buffer.Next);
}

void TARVOLK_CALL CollectIntoBuffer(const uint8_t* buffer, int32_t count)
{
    if (count == 1 && Buffer.Next != Buffer.End) { // what the driver always sends
        *Buffer.Next++ = static_cast<char>(*buffer);
        return;
    }
    CollectFurther(buffer, static_cast<std::size_t>(count));
}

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
    if (job.Output == nullptr) {
        SizeBuffer(result.Program, 0, HeaderBytes + BytesPerHole * job.Holes.size());
    }
    result.Error = RunCatchingDriverError([&] {
        ApplySettings(api, job.Settings);
        FillJobTools(api, job.Tools);
        api.OpenEquip(job.Output != nullptr ? job.Output : CollectIntoBuffer, 0, 0, 0, 0);
        for (const JobHole& hole : job.Holes) {
            api.DrillHole(hole.X, hole.Y, hole.Index);
            ++result.HolesDrilled;
        }
        api.CloseEquip();
    });
    if (job.Output == nullptr) {
        result.Program.resize(static_cast<std::size_t>(Buffer.Next - result.Program.data()));
        Buffer = {};
    }
    return result;
}

} // namespace hostkit
