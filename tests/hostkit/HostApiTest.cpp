// The C API of tarvolk_host.h as a C host sees it: whole jobs, the driver's
// error as a value with every field, and the failures of loading.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tarvolk_host.h"
#include "tests/hostkit/RtdHost.h"
#include "tests/library/HostFixture.h"

namespace {

void TARVOLK_HOST_CALL Append(void* context, const char* bytes, size_t count)
{
    static_cast<std::string*>(context)->append(bytes, count);
}

class HostApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TarvolkHostError e = tarvolk_host_open(nullptr, &Host);
        ASSERT_EQ(e.Status, TARVOLK_HOST_OK) << e.Message;
        // The standard program, LF line ends; T30 and T80 at indices 1 and 2.
        const int32_t settings[TARVOLK_PARAM_COUNT] = {0, 5, 1, 0, 0, 0, 0, 0, 0};
        for (int32_t i = 0; i < TARVOLK_PARAM_COUNT; ++i) {
            ASSERT_EQ(tarvolk_host_set_param(Host, i, settings[i]).Status, TARVOLK_HOST_OK);
        }
        ASSERT_EQ(tarvolk_host_set_job_tool(Host, 1, 30, 300).Status, TARVOLK_HOST_OK);
        ASSERT_EQ(tarvolk_host_set_job_tool(Host, 2, 80, 800).Status, TARVOLK_HOST_OK);
    }
    void TearDown() override { tarvolk_host_close(Host); }

    // The job's program through the sink.
    TarvolkHostError Run(const std::vector<TarvolkHostHole>& holes, std::string& program, TarvolkHostJob& job)
    {
        job = TarvolkHostJob{};
        job.Holes = holes.data();
        job.HoleCount = holes.size();
        job.Sink = Append;
        job.SinkContext = &program;
        return tarvolk_host_run_job(Host, &job);
    }

    TarvolkHost* Host = nullptr;
};

const std::vector<TarvolkHostHole> Board = {{400, 400, 1}, {1400, 400, 1}, {1000, 2000, 2}};
const char* const BoardProgram = "%\nT30\nX00400Y00400\nX01400\nT80\nX01000Y02000\nM30\n";

TEST_F(HostApi, DeliversTheWholeProgramToTheSinkOrTheBuffer)
{
    std::string program;
    TarvolkHostJob job;
    const TarvolkHostError e = Run(Board, program, job);
    ASSERT_EQ(e.Status, TARVOLK_HOST_OK) << e.Message;
    EXPECT_STREQ(e.Message, "");
    EXPECT_EQ(program, BoardProgram);
    EXPECT_EQ(job.Length, program.size());
    EXPECT_EQ(job.HolesDrilled, 3U);

    // The same bytes into a buffer; one too small keeps what fits and says
    // how long the program is.
    for (const size_t capacity : {program.size(), program.size() - 1, size_t{0}}) {
        std::string buffer(program.size(), '#');
        TarvolkHostJob into{};
        into.Holes = Board.data();
        into.HoleCount = Board.size();
        into.Buffer = capacity > 0 ? buffer.data() : nullptr;
        into.Capacity = capacity;
        const TarvolkHostError result = tarvolk_host_run_job(Host, &into);
        EXPECT_EQ(result.Status, capacity == program.size() ? TARVOLK_HOST_OK : TARVOLK_HOST_BUFFER_TOO_SMALL)
            << capacity;
        EXPECT_EQ(into.Length, program.size());
        EXPECT_EQ(buffer.substr(0, capacity), program.substr(0, capacity));
        EXPECT_EQ(buffer.substr(capacity), std::string(program.size() - capacity, '#')) << "written past the buffer";
    }
}

struct RefusalCase {
    const char* Name;
    std::vector<TarvolkHostHole> Holes;
    int32_t ErrorNumber;
    const char* Message;
    TarvolkHostHole Refused;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class HostApiRefusal : public HostApi, public ::testing::WithParamInterface<RefusalCase> {};

std::vector<TarvolkHostHole> TooManyHoles()
{
    std::vector<TarvolkHostHole> holes(TARVOLK_MAX_HOLES + 1);
    for (int32_t i = 0; i < TARVOLK_MAX_HOLES; ++i) {
        holes[static_cast<std::size_t>(i)] = {i % 1000, i / 1000, 1};
    }
    holes.back() = {-7, 9, 2};
    return holes;
}

TEST_P(HostApiRefusal, ReturnsTheDriversErrorWithAllItsFieldsAndNoProgram)
{
    const RefusalCase& c = GetParam();
    std::string program;
    TarvolkHostJob job;
    const TarvolkHostError e = Run(c.Holes, program, job);
    ASSERT_EQ(e.Status, TARVOLK_HOST_DRIVER_ERROR) << e.Message;
    EXPECT_EQ(e.Code, TARVOLK_EXCEPTION_CODE);
    EXPECT_EQ(e.Flags, TARVOLK_EXCEPTION_NONCONTINUABLE);
    EXPECT_EQ(e.ParameterCount, uint32_t{TARVOLK_EXCEPTION_PARAMETERS});
    EXPECT_NE(e.Parameters[TARVOLK_EXC_ADDRESS], 0U);
    EXPECT_NE(e.Parameters[TARVOLK_EXC_ERROR], 0U);
    EXPECT_EQ(e.Parameters[TARVOLK_EXC_ERROR_NUMBER], static_cast<uintptr_t>(c.ErrorNumber));
    EXPECT_EQ(static_cast<int32_t>(e.Parameters[TARVOLK_EXC_X]), c.Refused.X);
    EXPECT_EQ(static_cast<int32_t>(e.Parameters[TARVOLK_EXC_Y]), c.Refused.Y);
    EXPECT_EQ(static_cast<int32_t>(e.Parameters[TARVOLK_EXC_TOOL_INDEX]), c.Refused.Index);
    EXPECT_EQ(e.Parameters[TARVOLK_EXC_HOLE_COUNT], c.Holes.size() - 1);
    EXPECT_EQ(e.ErrorNumber, c.ErrorNumber);
    EXPECT_STREQ(e.Message, c.Message);
    EXPECT_EQ(job.HolesDrilled, c.Holes.size() - 1);
    EXPECT_EQ(job.Length, 0U);
    EXPECT_EQ(program, "") << "a program delivered for a refused job";

    // The handle goes on working: the next job is whole.
    std::string next;
    ASSERT_EQ(Run(Board, next, job).Status, TARVOLK_HOST_OK);
    EXPECT_EQ(next, BoardProgram);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostApiRefusal,
                         ::testing::Values(RefusalCase{"tool index past the table",
                                                       {{400, 400, 1}, {500, -600, 201}},
                                                       TARVOLK_ERROR_INVALID_TOOL_INDEX,
                                                       "Invalid tool index",
                                                       {500, -600, 201}},
                                           RefusalCase{"negative tool index",
                                                       {{-1, 2, -1}},
                                                       TARVOLK_ERROR_INVALID_TOOL_INDEX,
                                                       "Invalid tool index",
                                                       {-1, 2, -1}},
                                           RefusalCase{"one hole more than the buffer holds",
                                                       TooManyHoles(),
                                                       TARVOLK_ERROR_TOO_MANY_HOLES,
                                                       "Too many holes",
                                                       {-7, 9, 2}}),
                         hosttest::ByCaseName());

TEST(HostApiOpen, FailsWithTheReasonAndNoHandle)
{
#if defined(_WIN32)
    const char* withoutExports = "kernel32.dll";
#else
    const char* withoutExports = "libm.so.6";
#endif
    const struct {
        const char* Path;
        std::string Reason;
    } cases[] = {
        {"no-such-dir/libTarvolk-missing.so", "cannot load no-such-dir/libTarvolk-missing.so"},
        {withoutExports, std::string(withoutExports) + ": the library has no export GetDescrPtr440"},
    };
    for (const auto& c : cases) {
        TarvolkHost* host = reinterpret_cast<TarvolkHost*>(&host); // not NULL before the call
        const TarvolkHostError e = tarvolk_host_open(c.Path, &host);
        EXPECT_EQ(e.Status, TARVOLK_HOST_LOAD_FAILED) << c.Path;
        EXPECT_EQ(host, nullptr) << c.Path;
        EXPECT_NE(std::string(e.Message).find(c.Reason), std::string::npos) << e.Message;
        EXPECT_EQ(e.Code, 0U) << "driver fields set for a load failure";
    }
}

TEST_F(HostApi, RefusesArgumentsTheDriverHasNoPlaceFor)
{
    TarvolkHostJob noHoles{};
    noHoles.HoleCount = 1;
    const TarvolkHostError results[] = {
        tarvolk_host_open(nullptr, nullptr),
        tarvolk_host_set_param(Host, TARVOLK_PARAM_COUNT, 1),
        tarvolk_host_set_param(Host, -1, 1),
        tarvolk_host_set_param(nullptr, 0, 1),
        tarvolk_host_set_job_tool(Host, TARVOLK_MAX_TOOL_INDEX + 1, 1, 100),
        tarvolk_host_set_job_tool(Host, -1, 1, 100),
        tarvolk_host_run_job(Host, &noHoles),
        tarvolk_host_run_job(Host, nullptr),
        tarvolk_host_run_job(nullptr, &noHoles),
    };
    for (const TarvolkHostError& e : results) {
        EXPECT_EQ(e.Status, TARVOLK_HOST_BAD_ARGUMENT) << e.Message;
        EXPECT_STRNE(e.Message, "");
    }
    // Nothing stored by the refused calls: the board drills as before.
    std::string program;
    TarvolkHostJob job;
    ASSERT_EQ(Run(Board, program, job).Status, TARVOLK_HOST_OK);
    EXPECT_EQ(program, BoardProgram);
}

void TARVOLK_HOST_CALL Throw(void* /*context*/, const char* /*bytes*/, size_t /*count*/)
{
    throw std::runtime_error("the host's own failure");
}

// A sink that throws ends the call with a status, the same on both targets,
// and the next job is whole.
TEST_F(HostApi, ASinkThatThrowsEndsTheCallWithAnInternalError)
{
    TarvolkHostJob job{};
    job.Holes = Board.data();
    job.HoleCount = Board.size();
    job.Sink = Throw;
    const TarvolkHostError e = tarvolk_host_run_job(Host, &job);
    EXPECT_EQ(e.Status, TARVOLK_HOST_INTERNAL_ERROR) << e.Message;
    std::string program;
    ASSERT_EQ(Run(Board, program, job).Status, TARVOLK_HOST_OK);
    EXPECT_EQ(program, BoardProgram);
}

// The program defines the tools of indexes 1..ToolCount in its header: a job
// that would select another of the table's entries is refused before it runs,
// naming the hole and the index, however the entry is filled.
TEST_F(HostApi, RefusesAJobWhoseToolIndexTheProgramWouldNotDefine)
{
    const int32_t toolCount = tarvolk_host_descriptor(Host)->ToolCount; // a copy: the record is packed
    ASSERT_EQ(toolCount, 137);
    for (const int32_t index : {0, 138, TARVOLK_MAX_TOOL_INDEX}) {
        ASSERT_EQ(tarvolk_host_set_job_tool(Host, index, 77, 700).Status, TARVOLK_HOST_OK);
        std::vector<TarvolkHostHole> holes = Board;
        holes.push_back({5, 5, index});
        holes.push_back(Board.front());
        std::string program;
        TarvolkHostJob job;
        const TarvolkHostError e = Run(holes, program, job);
        EXPECT_EQ(e.Status, TARVOLK_HOST_UNDEFINED_TOOL) << index;
        EXPECT_EQ(std::string(e.Message), "hole 4 has tool index " + std::to_string(index) +
                                              ", which the program does not define: a job may use tool indexes 1..137");
        EXPECT_EQ(program, "");
        EXPECT_EQ(job.Length, 0U);
        EXPECT_EQ(job.HolesDrilled, 0U);
    }
    // The last index the program defines drills, defined in the header.
    ASSERT_EQ(tarvolk_host_set_param(Host, TARVOLK_PARAM_FORMAT, TARVOLK_STYLE_EXTENDED).Status, TARVOLK_HOST_OK);
    ASSERT_EQ(tarvolk_host_set_job_tool(Host, 137, 77, 700).Status, TARVOLK_HOST_OK);
    std::string program;
    TarvolkHostJob job;
    ASSERT_EQ(Run({{5, 5, 137}}, program, job).Status, TARVOLK_HOST_OK);
    EXPECT_NE(program.find("\nT77C0.70\n"), std::string::npos) << program;
}

// A host that sets the descriptor's ToolCount to 0 or below is told so: its
// program would define no tool at all.
TEST_F(HostApi, AToolCountOfNoneIsNamedForWhatItIs)
{
    DriverDescr* descriptor = tarvolk_host_descriptor(Host);
    const int32_t kept = descriptor->ToolCount;
    for (const int32_t count : {0, -5}) {
        descriptor->ToolCount = count;
        std::string program;
        TarvolkHostJob job;
        const TarvolkHostError e = Run(Board, program, job);
        EXPECT_EQ(e.Status, TARVOLK_HOST_UNDEFINED_TOOL) << count;
        EXPECT_EQ(std::string(e.Message), "the descriptor's ToolCount is " + std::to_string(count) +
                                              ": the program defines no tools, so hole 1 (tool index " +
                                              std::to_string(Board.front().Index) + ") has none");
        EXPECT_EQ(program, "");
    }
    descriptor->ToolCount = kept;
}

// A host module built with -mrtd, whose own functions are callee-pops: the
// C API's calls and its sink keep theirs, as the header pins them.
TEST(HostApiConvention, AHostBuiltWithMrtdCallsTheApiAndIsCalledBackRight)
{
    RtdProgram program{};
    ASSERT_EQ(RunJobBuiltWithRtd(&program), TARVOLK_HOST_OK);
    EXPECT_EQ(std::string(program.Bytes, program.Length), BoardProgram);
}

} // namespace
