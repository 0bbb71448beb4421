// The stack the output procedure is called with: what the platform's ABI
// promises a function (16 bytes on i386 Linux; 4 on Windows, where a
// compiler realigns for itself), however the host left it when it called
// CloseEquip. The procedure is built with -O2 -msse2 and keeps an SSE value
// in its frame, which faults on a stack the ABI does not promise.
#include <cstring>

#include "tests/library/HostFixture.h"
#include "tests/library/SseOutput.h"

extern "C" void CallWithStackAt(void (*function)(), uint32_t offset);

namespace hosttest {
namespace {

class OutputAlignment : public ProgramTest {};

TEST_F(OutputAlignment, AnSseOutputProcedureRunsWhateverStackTheHostCalledWith)
{
    SetJobTool(1, 30, 300);
    SetJobTool(2, 80, 800);
    StoreParam(TARVOLK_PARAM_FORMAT, TARVOLK_STYLE_EXTENDED_TABLE);
    const std::vector<Hole> holes = {{400, 400, 1}, {1400, 400, 1}, {1000, 2000, 2}};
    const std::string expected = RunJob(holes);
    for (const uint32_t offset : {0U, 4U, 8U, 12U}) {
        std::memset(&SseOutputReceived, 0, sizeof SseOutputReceived);
        Driver().OpenEquip(SseOutput, 0, 0, 0, 0);
        for (const Hole& h : holes) {
            Driver().DrillHole(h.X, h.Y, h.Index);
        }
        CallWithStackAt(reinterpret_cast<void (*)()>(Driver().CloseEquip), offset);
        ASSERT_LE(SseOutputReceived.Length, sizeof SseOutputReceived.Bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(SseOutputReceived.Bytes), SseOutputReceived.Length),
                  expected)
            << "stack " << offset << " bytes above a 16-byte boundary";
        EXPECT_EQ(SseOutputReceived.CallsWithOtherCount, 0U);
    }
}

} // namespace
} // namespace hosttest
