#include "tests/library/HostFixture.h"

#include "hostkit/RecordText.h"

#include <cctype>
#include <cstring>

namespace hosttest {
namespace {

std::string CapturedBytes;
int StartedTests = 0;

constexpr int32_t LoadTimeValues[TARVOLK_PARAM_COUNT] = {2, 5, 1, 0, 0, 0, 1, 0, 0};
constexpr int32_t DescriptorToolCount = 47;
constexpr int32_t DescriptorJobToolTablePtr = 59;
constexpr int32_t ToolRecSize = 45;
constexpr int32_t ParamValueOffset = 31;

} // namespace

hostkit::DriverApi& Driver()
{
    static hostkit::DriverApi api = [] {
        hostkit::DriverApi loaded;
        std::string error;
        if (!hostkit::LoadDriver(hostkit::DefaultLibraryPath(), loaded, error)) {
            ADD_FAILURE() << error;
        }
        return loaded;
    }();
    return api;
}

const std::string& Output() { return CapturedBytes; }
void ClearOutput() { CapturedBytes.clear(); }

const uint8_t* DescriptorBytes() { return reinterpret_cast<const uint8_t*>(Driver().GetDescrPtr440()); }

int32_t ReadInt32(const uint8_t* at)
{
    uint32_t value = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8U |
                     static_cast<uint32_t>(at[2]) << 16U | static_cast<uint32_t>(at[3]) << 24U;
    int32_t result = 0;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

void WriteInt32(uint8_t* at, int32_t value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

std::string ReadText(const uint8_t* at) { return hostkit::RecordText(at); }

uint8_t* JobToolBytes(int32_t index)
{
    const auto address = static_cast<uintptr_t>(ReadInt32(DescriptorBytes() + DescriptorJobToolTablePtr));
    return reinterpret_cast<uint8_t*>(address) + ToolRecSize * index;
}

void SetJobTool(int32_t index, int32_t toolNumber, int32_t diameter)
{
    uint8_t* entry = JobToolBytes(index);
    WriteInt32(entry + 32, diameter);
    WriteInt32(entry + 41, toolNumber);
}

void StoreParam(int32_t index, int32_t value) { Driver().SetParamValue(index, value); }

int32_t ParamValue(int32_t index)
{
    return ReadInt32(reinterpret_cast<const uint8_t*>(Driver().GetParamPtr(index)) + ParamValueOffset);
}

std::string RunJob(const std::vector<Hole>& holes)
{
    hostkit::JobRequest job;
    job.Holes = holes;
    const hostkit::JobResult result = hostkit::RunJob(Driver(), job);
    EXPECT_FALSE(result.Error.Raised) << "the driver refused hole " << result.HolesDrilled + 1 << ": "
                                      << result.Error.Message;
    CapturedBytes = result.Program;
    return Output();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string SlashLines(const std::string& lines)
{
    std::string program;
    std::string::size_type start = 0;
    while (start <= lines.size() && !lines.empty()) {
        std::string::size_type end = lines.find(" / ", start);
        if (end == std::string::npos) {
            end = lines.size();
        }
        program += lines.substr(start, end - start) + "\n";
        start = end + 3;
    }
    return program;
}

std::string TestName(const char* caseName)
{
    std::string name;
    for (const char* p = caseName; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) != 0 ? *p : '_';
    }
    return name;
}

int TestsStartedInThisProcess() { return StartedTests; }

void DriverTest::SetUp()
{
    ++StartedTests;
    ASSERT_NE(Driver().Handle, nullptr);
    for (int32_t i = 0; i < TARVOLK_PARAM_COUNT; ++i) {
        StoreParam(i, LoadTimeValues[i]);
    }
    WriteInt32(const_cast<uint8_t*>(DescriptorBytes()) + DescriptorToolCount, 137);
    std::memset(JobToolBytes(0), 0, static_cast<std::size_t>(ToolRecSize) * (TARVOLK_MAX_TOOL_INDEX + 1));
    ClearOutput();
    hostkit::CollectOutputInto(&CapturedBytes);
}

void ProgramTest::SetUp()
{
    DriverTest::SetUp();
    StoreParam(TARVOLK_PARAM_LINE_CODE, 0);
}

} // namespace hosttest
