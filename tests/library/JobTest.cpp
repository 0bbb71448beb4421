// Recording a job: the hole buffer, the per-tool counts and the one error.
#include "tests/library/HostFixture.h"

namespace hosttest {
namespace {

class Job : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StoreParam(TARVOLK_PARAM_FORMAT, 4); // the body alone
        SetJobTool(1, 80, 800);
        SetJobTool(2, 120, 1200);
    }

    static void Open() { Driver().OpenEquip(CaptureOutput, 0, 0, 0, 0); }

    static std::string Close()
    {
        ClearOutput();
        Driver().CloseEquip();
        return Output();
    }
};

void ExpectDriverError(const hostkit::DriverError& error, int32_t number, const char* message)
{
    ASSERT_TRUE(error.Raised);
    EXPECT_EQ(error.Code, 0x0EEDFADEU);
    EXPECT_EQ(error.Flags, 1U); // non-continuable
    EXPECT_EQ(error.ParameterCount, 7U);
    EXPECT_NE(error.Parameters[TARVOLK_EXC_ADDRESS], 0U);
    EXPECT_EQ(error.ErrorNumber, number);
    EXPECT_EQ(error.Message, message);
}

TEST_F(Job, TheBufferTakesExactly200000HolesAndRefusesEveryLaterOne)
{
    StoreParam(TARVOLK_PARAM_REPEAT_CODES, 1);
    Open();
    hostkit::DriverError error = hostkit::RunCatchingDriverError([] {
        for (int32_t i = 0; i < 200000; ++i) {
            Driver().DrillHole(i * 10, 0, 1);
        }
    });
    EXPECT_FALSE(error.Raised) << error.Message;

    for (int attempt = 0; attempt < 2; ++attempt) {
        error = hostkit::RunCatchingDriverError([] { Driver().DrillHole(-7, -8, 2); });
        ExpectDriverError(error, TARVOLK_ERROR_TOO_MANY_HOLES, "Too many holes");
        EXPECT_EQ(static_cast<int32_t>(error.Parameters[TARVOLK_EXC_X]), -7);
        EXPECT_EQ(static_cast<int32_t>(error.Parameters[TARVOLK_EXC_TOOL_INDEX]), 2);
        EXPECT_EQ(error.Parameters[TARVOLK_EXC_HOLE_COUNT], 200000U);
    }

    // The job still closes with the 200000 holes: a row of R99 runs, no T120.
    StoreParam(TARVOLK_PARAM_FORMAT, 2);
    const std::string program = Close();
    EXPECT_NE(program.find("M47     T80   200000    0.80 mm\n"), std::string::npos);
    EXPECT_EQ(program.find("T120"), std::string::npos);
    EXPECT_NE(program.find("M47     Total 200000\n"), std::string::npos);
}

TEST_F(Job, AToolIndexOutside0To200IsRefusedAndNothingIsRecorded)
{
    Open();
    Driver().DrillHole(1, 1, 1);
    for (int32_t index : {-1, 201, INT32_MIN, INT32_MAX, 100000}) {
        const hostkit::DriverError error =
            hostkit::RunCatchingDriverError([index] { Driver().DrillHole(5, 5, index); });
        ExpectDriverError(error, TARVOLK_ERROR_INVALID_TOOL_INDEX, "Invalid tool index");
        EXPECT_EQ(static_cast<int32_t>(error.Parameters[TARVOLK_EXC_TOOL_INDEX]), index);
    }
    Driver().DrillHole(2, 2, 200);
    EXPECT_EQ(Close(), SlashLines("T80 / X00001Y00001 / T0 / X00002Y00002"));
}

TEST_F(Job, ASecondOpenEquipDropsTheFirstJobAndReplacesTheOutputProcedure)
{
    static std::string otherOutput;
    struct Other {
        static void TARVOLK_CALL Output(const uint8_t* buffer, int32_t count)
        {
            otherOutput.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
        }
    };
    Driver().OpenEquip(Other::Output, 0, 0, 0, 0);
    Driver().DrillHole(1, 1, 2);
    Driver().DrillHole(3, 3, 2);
    Open();
    Driver().DrillHole(7, 7, 1);
    EXPECT_EQ(Close(), SlashLines("T80 / X00007Y00007"));
    EXPECT_EQ(otherOutput, "");
}

TEST_F(Job, HolesAreStoredAsGivenAndCountedPerToolIndex)
{
    StoreParam(TARVOLK_PARAM_FORMAT, 2);
    StoreParam(TARVOLK_PARAM_REPEATED_COORDS, 1);
    Open();
    Driver().OpenLayer(1, 2);
    Driver().DrillHole(0, 0, 0);
    Driver().Comment(3);
    Driver().DrillHole(-5, -123456, 1);
    Driver().DrillHole(-5, -123456, 1);
    Driver().OpenLayer(0, 0);
    const std::string program = Close();
    const std::string body = SlashLines("T0 / X00000Y00000 / T80 / X-00005Y-123456 / X-00005Y-123456");
    EXPECT_NE(program.find("%\n" + body + "T0\nM30\n"), std::string::npos) << program;
    // Index 0 is drilled but not listed; the duplicate counts twice.
    EXPECT_NE(program.find("M47     T80        2    0.80 mm\nM47     -----"), std::string::npos) << program;
    EXPECT_NE(program.find("M47     Total      2\n"), std::string::npos);
}

// A tool's holes are counted per run of one job entry: runs that come back
// to an entry, a refused hole within a run, a CloseEquip between holes and
// a second one must all leave the table as if each hole were counted.
TEST_F(Job, ToolCountsAddUpOverRunsRefusalsAndRepeatedCloses)
{
    StoreParam(TARVOLK_PARAM_FORMAT, 2);
    Open();
    Driver().DrillHole(1, 1, 1);
    Driver().DrillHole(2, 2, 1);
    Driver().DrillHole(3, 3, 2);
    EXPECT_TRUE(hostkit::RunCatchingDriverError([] { Driver().DrillHole(4, 4, 300); }).Raised);
    Driver().DrillHole(5, 5, 2);
    Driver().DrillHole(6, 6, 1);
    const auto expectCounts = [](const std::string& program, const char* t80, const char* t120, const char* total) {
        EXPECT_NE(program.find(std::string("M47     T80  ") + t80 + "    0.80 mm\n"), std::string::npos) << program;
        EXPECT_NE(program.find(std::string("M47     T120 ") + t120 + "    1.20 mm\n"), std::string::npos) << program;
        EXPECT_NE(program.find(std::string("M47     Total") + total + "\n"), std::string::npos) << program;
    };
    const std::string first = Close();
    expectCounts(first, "      3", "      2", "      5");
    EXPECT_EQ(Close(), first);
    Driver().DrillHole(7, 7, 1);
    expectCounts(Close(), "      4", "      2", "      6");
}

// Each CloseEquip writes from a fresh path state. The program ends with the
// first hole's tool current and a position on its axis: carried over, they
// would drop the first tool change and an axis of the first hole.
TEST_F(Job, ASecondCloseEquipWritesTheSameWholeProgramAgain)
{
    StoreParam(TARVOLK_PARAM_REPEAT_CODES, 1);
    const std::vector<Hole> holes = {{0, 0, 1}, {10, 0, 1}, {20, 0, 1}, {30, 5, 2}, {0, 9, 1}};
    EXPECT_EQ(RunJob(holes), SlashLines("T80 / X00000Y00000 / R2X00010 / T120 / X00030Y00005 / T80 / X00000Y00009"));
    EXPECT_EQ(Close(), RunJob(holes));
    for (int32_t style : {0, 1, 2, 3}) {
        SCOPED_TRACE(style);
        StoreParam(TARVOLK_PARAM_FORMAT, style);
        const std::string first = RunJob(holes);
        EXPECT_EQ(Close(), first);
        EXPECT_EQ(Close(), first);
    }
}

TEST_F(Job, HolesAfterCloseEquipAreAppendedAndTheWholeProgramWrittenAgain)
{
    Open();
    Driver().DrillHole(1, 1, 1);
    EXPECT_EQ(Close(), SlashLines("T80 / X00001Y00001"));
    Driver().DrillHole(1, 2, 2);
    Driver().DrillHole(1, 3, 1);
    EXPECT_EQ(Close(), SlashLines("T80 / X00001Y00001 / T120 / Y00002 / T80 / Y00003"));
}

TEST_F(Job, CallsBeforeAnyJobNeitherCrashNorSendAnything)
{
    // Meaningful only in a freshly loaded library; ctest runs every test in
    // a process of its own.
    if (TestsStartedInThisProcess() > 1) {
        GTEST_SKIP() << "the library has seen other jobs in this process";
    }
    Driver().CloseEquip();
    Driver().DrillHole(1, 2, 1);
    Driver().CloseEquip();
    EXPECT_EQ(Output(), "");
}

} // namespace
} // namespace hosttest
