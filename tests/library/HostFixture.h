// A test host: loads the built library at run time and talks to it only
// through its exports and the bytes of its records, as a CAD host does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/DriverHost.h"
#include "hostkit/Job.h"
#include "tarvolk.h"

namespace hosttest {

hostkit::DriverApi& Driver();

using Hole = hostkit::JobHole;

// Bytes the library sent through CaptureOutput since the last ClearOutput.
const std::string& Output();
void ClearOutput();
inline constexpr TarvolkOutputProc CaptureOutput = hostkit::CollectOutput;

// Record access by documented offsets.
const uint8_t* DescriptorBytes();
int32_t ReadInt32(const uint8_t* at);
void WriteInt32(uint8_t* at, int32_t value);
std::string ReadText(const uint8_t* at);
uint8_t* JobToolBytes(int32_t index);
void SetJobTool(int32_t index, int32_t toolNumber, int32_t diameter);

void StoreParam(int32_t index, int32_t value);
int32_t ParamValue(int32_t index);

// OpenEquip, the holes, CloseEquip with the current settings and job tools;
// the bytes sent. A refused hole fails the test.
std::string RunJob(const std::vector<Hole>& holes);

// The lines of a program text, each without its line feed.
std::vector<std::string> Lines(const std::string& text);
// "A / B / C" as the program "A\nB\nC\n".
std::string SlashLines(const std::string& lines);

// A case's name as a test name: letters and digits, '_' for the rest.
std::string TestName(const char* caseName);

// Names a table-driven test by its case's Name field.
struct ByCaseName {
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return TestName(info.param.Name);
    }
};

// How many DriverTest tests this process has started, this one included.
int TestsStartedInThisProcess();

// Every test starts from the values the library has when it is loaded, and
// an empty job tool table.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The same with LF line ends, so programs compare as plain text.
class ProgramTest : public DriverTest {
protected:
    void SetUp() override;
};

} // namespace hosttest
