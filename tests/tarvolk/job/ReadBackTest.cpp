// The read-back `drill` holds every program to before it is put in place:
// a program the writer got wrong in one byte is caught, and the message
// names the first hole that differs.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tools/tarvolk/job/ReadBack.h"

namespace tarvolk {
namespace {

// The job the program below drills: two tools, three holes (a repeat row).
DrillJob Job()
{
    DrillJob job;
    job.Tools = {{1, 80, 800}, {2, 120, 1200}};
    job.Holes = {{1000, 2000, 1}, {1254, 2000, 1}, {500, 4000, 2}};
    return job;
}

const std::string Program = "M48\nMETRIC,LZ,000.00\nR,T\nT80C0.80\nT120C1.20\n%\nT80\nX01000Y02000\nR1X00254\n"
                            "T120\nX00500Y04000\nT0\nM30\n";

std::string Difference(const std::string& program, std::size_t& holes)
{
    ReadBackOptions options;
    options.Reading.OurDigits = 5;
    return ReadBackDifference(program, Job(), options, holes);
}

TEST(ReadBack, TheProgramAsWrittenIsTheJob)
{
    std::size_t holes = 0;
    EXPECT_EQ(Difference(Program, holes), "");
    EXPECT_EQ(holes, 3u);
    // A drill of a third decimal (1/8 in, 3.175 mm) is written to the
    // program's 0.01 mm: half a step off is its rounding, not a fault.
    DrillJob inch;
    inch.Tools = {{1, 317, 3175}};
    inch.Holes = {{1000, 2000, 1}};
    ReadBackOptions options;
    options.Reading.OurDigits = 5;
    for (const char* written : {"T317C3.17", "T317C3.18"}) {
        const std::string program =
            std::string("M48\nMETRIC,LZ,000.00\n") + written + "\n%\nT317\nX01000Y02000\nT0\nM30\n";
        EXPECT_EQ(ReadBackDifference(program, inch, options, holes), "") << written;
    }
    const std::string wrong = "M48\nMETRIC,LZ,000.00\nT317C3.19\n%\nT317\nX01000Y02000\nT0\nM30\n";
    EXPECT_NE(ReadBackDifference(wrong, inch, options, holes), "");
}

// Each a fault planted in the writer's output, as one byte or line altered.
TEST(ReadBack, AFaultInTheProgramNamesTheFirstHoleThatDiffers)
{
    struct Fault {
        const char* From;
        const char* To;
        const char* Said;
    };
    const Fault faults[] = {
        {"X01000Y02000", "X01001Y02000", "hole 1 of 3 (T80 at X1000 Y2000) reads back as T80 at X1001 Y2000 (line 8)"},
        {"R1X00254", "R1X00255", "hole 2 of 3 (T80 at X1254 Y2000) reads back as T80 at X1255 Y2000 (line 9)"},
        {"T120\nX00500", "T80\nX00500", "hole 3 of 3 (T120 at X500 Y4000) reads back as T80 at X500 Y4000 (line 11)"},
        {"X00500Y04000\n", "", "hole 3 of 3 (T120 at X500 Y4000) is missing from the program"},
        {"T0\n", "X00500Y04000\nT0\n", "the program drills 4 holes, the job 3"},
        {"T120C1.20", "T120C1.30", "T120 reads back as 1300 um, not the job's 1200 um"},
        {"METRIC,LZ,000.00", "METRIC,LZ,0000.0", "it does not read back: the program:2:"},
        {"X01000Y02000", "X01000Y0200O", "it does not read back: the program:8:"},
    };
    for (const Fault& fault : faults) {
        std::string program = Program;
        program.replace(program.find(fault.From), std::string(fault.From).size(), fault.To);
        std::size_t holes = 0;
        EXPECT_NE(Difference(program, holes).find(fault.Said), std::string::npos)
            << fault.To << " gave: " << Difference(program, holes);
    }
}

// With --allow-overflow a coordinate wider than the digits cannot say its
// own value: its tool is still held to the job, its place is not.
TEST(ReadBack, ACoordinateWiderThanTheDigitsIsHeldToItsToolOnly)
{
    DrillJob job;
    job.Tools = {{1, 80, 800}};
    job.Holes = {{123456, 0, 1}};
    ReadBackOptions options;
    options.Reading.OurDigits = 5;
    std::size_t holes = 0;
    const std::string program = "M48\nMETRIC,LZ,000.00\nT80C0.80\n%\nT80\nX123456Y00000\nT0\nM30\n";
    EXPECT_EQ(ReadBackDifference(program, job, options, holes), "");
    job.Tools = {{1, 81, 800}};
    EXPECT_NE(ReadBackDifference(program, job, options, holes), "");
}

} // namespace
} // namespace tarvolk
