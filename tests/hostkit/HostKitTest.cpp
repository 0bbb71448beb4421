// The host kit as our C++ hosts use it. RunJob: settings and job tools
// applied before the job, the bytes collected or handed to the host's own
// output procedure, the caller's collecting string left as it was. The
// records' texts read as strings.
#include <cstring>
#include <string>
#include <vector>

#include "hostkit/Job.h"
#include "hostkit/RecordText.h"
#include "tests/library/HostFixture.h"

namespace hosttest {
namespace {

std::string Counted;
void TARVOLK_CALL CountInto(const uint8_t* buffer, int32_t count)
{
    Counted.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
}

class HostKit : public DriverTest {};

TEST_F(HostKit, AppliesSettingsAndToolsAndCollectsOrHandsOnTheBytes)
{
    const std::vector<hostkit::ParamSetting> settings = {{TARVOLK_PARAM_FORMAT, 0}, {TARVOLK_PARAM_LINE_CODE, 0}};
    const std::vector<hostkit::JobTool> tools = {{1, 30, 300}, {2, 80, 800}};
    const std::vector<hostkit::JobHole> holes = {{400, 400, 1}, {1400, 400, 1}, {1000, 2000, 2}};
    const char* const expected = "%\nT30\nX00400Y00400\nX01400\nT80\nX01000Y02000\nM30\n";

    std::string callers;
    std::string* before = hostkit::CollectOutputInto(&callers);
    hostkit::JobRequest job{settings, tools, holes};
    const hostkit::JobResult collected = hostkit::RunJob(Driver(), job);
    ASSERT_FALSE(collected.Error.Raised) << collected.Error.Message;
    EXPECT_EQ(collected.Program, expected);
    EXPECT_EQ(collected.HolesDrilled, 3U);
    EXPECT_EQ(callers, "") << "the job's bytes went to the caller's string";
    const uint8_t byte = 'x';
    hostkit::CollectOutput(&byte, 1);
    EXPECT_EQ(callers, "x") << "the caller's string not restored after the job";
    hostkit::CollectOutputInto(before);

    Counted.clear();
    job.Output = CountInto;
    const hostkit::JobResult handed = hostkit::RunJob(Driver(), job);
    EXPECT_EQ(Counted, expected);
    EXPECT_EQ(handed.Program, "");
}

TEST_F(HostKit, ReadsRecordTextsNoFurtherThanTheirField)
{
    const DriverDescr& d = *Driver().GetDescrPtr440();
    EXPECT_EQ(hostkit::RecordText(d.Name), "Excellon 4.40 VK 2011");
    EXPECT_EQ(hostkit::RecordText(d.FileExt), ".Exc");

    // A host may write the records in place, the length byte too.
    TarvolkText4 text{};
    std::memcpy(text.Chars, "T500", 4);
    text.Length = 200;
    EXPECT_EQ(hostkit::RecordText(text), "T500");
    text.Length = 2;
    EXPECT_EQ(hostkit::RecordText(text), "T5");
}

} // namespace
} // namespace hosttest
