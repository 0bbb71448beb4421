// The C API of tarvolk_host.h over the host kit. Every call catches what C++
// could throw (the driver's error is caught further in, by RunJob), so that
// a C caller only ever sees a status. The driver's state is one per process:
// every call that touches it holds one lock, and each handle keeps what was
// stored through it, stored again before each of its jobs.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "hostkit/DriverHost.h"
#include "hostkit/Job.h"
#include "hostkit/ToolIndexes.h"
#include "tarvolk_host.h"

struct TarvolkHost {
    hostkit::DriverApi Api;
    // The last value stored through this handle of each parameter and job
    // tool entry it stored, in the order first stored.
    std::vector<hostkit::ParamSetting> Settings;
    std::vector<hostkit::JobTool> Tools;
};

namespace {

// Held while a call uses the driver: jobs of several threads one at a time.
std::mutex& DriverLock()
{
    static std::mutex lock;
    return lock;
}

template <typename Entry> void Keep(std::vector<Entry>& kept, const Entry& entry)
{
    const auto same = std::find_if(kept.begin(), kept.end(), [&](const Entry& e) { return e.Index == entry.Index; });
    if (same != kept.end()) {
        *same = entry;
    } else {
        kept.push_back(entry);
    }
}

// Builds every status returned here, with all fields other than Status and Message zero.
TarvolkHostError Status(TarvolkHostStatus status, const std::string& message = "")
{
    TarvolkHostError error{};
    error.Status = status;
    // One byte is held back for the terminator, so a longer message is cut rather than overrunning
    // the array.
    const std::size_t length = std::min(message.size(), std::size_t{TARVOLK_HOST_MESSAGE_SIZE - 1});
    std::memcpy(error.Message, message.data(), length);
    error.Message[length] = '\0';
    return error;
}

// The driver's message passes through Status and is cut to the same size.
TarvolkHostError FromDriver(const hostkit::DriverError& driver)
{
    TarvolkHostError error = Status(TARVOLK_HOST_DRIVER_ERROR, driver.Message);
    error.Code = driver.Code;
    error.Flags = driver.Flags;
    error.ParameterCount = driver.ParameterCount;
    // Copies the whole array whatever ParameterCount says, so the C struct's array must be at
    // least as long as DriverError's.
    std::copy(std::begin(driver.Parameters), std::end(driver.Parameters), std::begin(error.Parameters));
    error.ErrorNumber = driver.ErrorNumber;
    return error;
}

// Runs a call with nothing C++ could throw leaving it.
template <typename Call> TarvolkHostError Guarded(Call call) noexcept
{
    // The function is noexcept: an exception that got past these handlers would end the process.
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return Status(TARVOLK_HOST_INTERNAL_ERROR, "out of memory");
    } catch (...) {
        return Status(TARVOLK_HOST_INTERNAL_ERROR, "unexpected failure inside the host kit");
    }
}

// The program, to the sink or into the buffer.
TarvolkHostError Deliver(const std::string& program, TarvolkHostJob& job)
{
    // Set before either way out, so a caller whose buffer is too small still learns the full size.
    job.Length = program.size();
    // A sink wins over a buffer and gets the whole program in one call.
    if (job.Sink != nullptr) {
        job.Sink(job.SinkContext, program.data(), program.size());
        return Status(TARVOLK_HOST_OK);
    }
    if (job.Capacity > 0) { // a null buffer of no bytes asks only for the length
        // A program of 500 bytes with Capacity 200 leaves its first 200 bytes here, then reports
        // BUFFER_TOO_SMALL with Length 500. No terminator is added.
        std::memcpy(job.Buffer, program.data(), std::min(program.size(), job.Capacity));
    }
    if (program.size() > job.Capacity) {
        return Status(TARVOLK_HOST_BUFFER_TOO_SMALL, "the program has " + std::to_string(program.size()) +
                                                         " bytes, the buffer room for " + std::to_string(job.Capacity));
    }
    return Status(TARVOLK_HOST_OK);
}

// The first hole whose tool index the program would not define, refused.
TarvolkHostError CheckToolIndexes(const DriverDescr& descriptor, const TarvolkHostJob& job)
{
    for (std::size_t i = 0; i < job.HoleCount; ++i) {
        const int32_t index = job.Holes[i].Index;
        if (hostkit::IsUndefinedToolIndex(descriptor, index)) {
            if (hostkit::LastDefinedToolIndex(descriptor) == 0) {
                const int32_t count = descriptor.ToolCount; // a copy: the record is packed
                return Status(TARVOLK_HOST_UNDEFINED_TOOL, "the descriptor's ToolCount is " + std::to_string(count) +
                                                               ": the program defines no tools, so hole " +
                                                               std::to_string(i + 1) + " (tool index " +
                                                               std::to_string(index) + ") has none");
            }
            return Status(TARVOLK_HOST_UNDEFINED_TOOL,
                          "hole " + std::to_string(i + 1) + " has tool index " + std::to_string(index) +
                              ", which the program does not define: a job may use tool indexes 1.." +
                              std::to_string(hostkit::LastDefinedToolIndex(descriptor)));
        }
    }
    return Status(TARVOLK_HOST_OK);
}

TarvolkHostError RunJob(TarvolkHost& host, TarvolkHostJob& job)
{
    std::vector<hostkit::JobHole> holes(job.HoleCount);
    for (std::size_t i = 0; i < job.HoleCount; ++i) {
        holes[i] = {job.Holes[i].X, job.Holes[i].Y, job.Holes[i].Index};
    }
    hostkit::JobResult result;
    {
        const std::lock_guard lock(DriverLock());
        if (TarvolkHostError refused = CheckToolIndexes(*host.Api.GetDescrPtr440(), job);
            refused.Status != TARVOLK_HOST_OK) {
            return refused;
        }
        hostkit::JobRequest request;
        request.Settings = host.Settings;
        request.Tools = host.Tools;
        request.Holes = holes;
        result = hostkit::RunJob(host.Api, request);
    }
    job.HolesDrilled = result.HolesDrilled;
    if (result.Error.Raised) {
        return FromDriver(result.Error);
    }
    return Deliver(result.Program, job); // unlocked: the sink may run a job of its own
}

} // namespace

extern "C" {

TarvolkHostError TARVOLK_HOST_CALL tarvolk_host_open(const char* path, TarvolkHost** host)
{
    if (host == nullptr) {
        return Status(TARVOLK_HOST_BAD_ARGUMENT, "no place for the handle");
    }
    *host = nullptr;
    return Guarded([&] {
        const std::string file = path != nullptr && path[0] != '\0' ? path : hostkit::DefaultLibraryPath();
        auto opened = std::make_unique<TarvolkHost>();
        std::string error;
        if (!hostkit::LoadDriver(file, opened->Api, error)) {
            return Status(TARVOLK_HOST_LOAD_FAILED, error);
        }
        *host = opened.release();
        return Status(TARVOLK_HOST_OK);
    });
}

void TARVOLK_HOST_CALL tarvolk_host_close(TarvolkHost* host)
{
    if (host != nullptr) {
        Guarded([&] {
            const std::lock_guard lock(DriverLock());
            hostkit::UnloadDriver(host->Api);
            return Status(TARVOLK_HOST_OK);
        });
        delete host;
    }
}

DriverDescr* TARVOLK_HOST_CALL tarvolk_host_descriptor(TarvolkHost* host)
{
    return host != nullptr ? host->Api.GetDescrPtr440() : nullptr;
}

TarvolkHostError TARVOLK_HOST_CALL tarvolk_host_set_param(TarvolkHost* host, int32_t index, int32_t value)
{
    return Guarded([&] {
        if (host == nullptr || index < 0 || index >= TARVOLK_PARAM_COUNT) {
            return Status(TARVOLK_HOST_BAD_ARGUMENT, "no parameter " + std::to_string(index) + " (0.." +
                                                         std::to_string(TARVOLK_PARAM_COUNT - 1) + ")");
        }
        const hostkit::ParamSetting setting{index, value};
        const std::lock_guard lock(DriverLock());
        Keep(host->Settings, setting);
        hostkit::ApplySettings(host->Api, {&setting, 1});
        return Status(TARVOLK_HOST_OK);
    });
}

TarvolkHostError TARVOLK_HOST_CALL tarvolk_host_set_job_tool(TarvolkHost* host, int32_t index, int32_t toolNumber,
                                                             int32_t diameter)
{
    return Guarded([&] {
        if (host == nullptr || index < 0 || index > TARVOLK_MAX_TOOL_INDEX) {
            return Status(TARVOLK_HOST_BAD_ARGUMENT, "no job tool entry " + std::to_string(index) + " (0.." +
                                                         std::to_string(TARVOLK_MAX_TOOL_INDEX) + ")");
        }
        const hostkit::JobTool tool{index, toolNumber, diameter};
        const std::lock_guard lock(DriverLock());
        Keep(host->Tools, tool);
        hostkit::FillJobTools(host->Api, {&tool, 1});
        return Status(TARVOLK_HOST_OK);
    });
}

TarvolkHostError TARVOLK_HOST_CALL tarvolk_host_run_job(TarvolkHost* host, TarvolkHostJob* job)
{
    return Guarded([&] {
        if (host == nullptr || job == nullptr || (job->Holes == nullptr && job->HoleCount > 0) ||
            (job->Sink == nullptr && job->Buffer == nullptr && job->Capacity > 0)) {
            return Status(TARVOLK_HOST_BAD_ARGUMENT, "no handle, job, holes or buffer");
        }
        job->Length = 0;
        job->HolesDrilled = 0;
        return RunJob(*host, *job);
    });
}

} // extern "C"
