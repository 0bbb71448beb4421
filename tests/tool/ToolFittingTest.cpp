/*
 * Checks how hole diameters, in whole micrometres, are matched with drill tools. FitTools takes
 * the diameters and either a library or the wish for exact tools, and fills a ToolFit; IndexFor
 * and SubstitutionReport then read that result, and Refused names the diameter that stopped it.
 * DiameterMicrometres is the step before, turning millimetres into the integers FitTools works on.
 * The option parsers for rule and tolerance are tested at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/tarvolk/job/ToolFitting.h"

namespace tarvolk {
namespace {

// Makes a library from diameters in micrometres. The tool number is the diameter in units of 10
// um, so 350 becomes T35, the scheme exact tools follow as well.
std::vector<ToolRec> Library(std::initializer_list<int32_t> diameters)
{
    std::vector<ToolRec> library;
    for (int32_t d : diameters) {
        // The braces zero the fields that are not set below.
        ToolRec tool{};
        tool.Diameter = d;
        tool.ToolNumber = d / 10;
        library.push_back(tool);
    }
    return library;
}

TEST(ToolFitting, OneIndexPerDiameterInAscendingOrderWithTheNearestLibraryTool)
{
    const std::vector<ToolRec> library = Library({300, 350, 800, 1000});
    ToolFit fit;
    std::string error;
    // The 4 is the length of the library, passed apart from the pointer; it has to follow any
    // change to the list above. 330 is 30 um from 300 but 20 from 350, so it gets T35.
    ASSERT_TRUE(FitTools({1000, 330, 800, 330, 1000}, library.data(), 4, false, fit, error)) << error;
    ASSERT_EQ(fit.Tools.size(), 3U);
    EXPECT_EQ(int32_t{fit.Tools[0].Tool.ToolNumber}, 35);
    EXPECT_EQ(int32_t{fit.Tools[1].Tool.ToolNumber}, 80);
    EXPECT_EQ(int32_t{fit.Tools[2].Tool.ToolNumber}, 100);
    // Indices count from 1 and follow the ascending tools: index 1 is fit.Tools[0].
    EXPECT_EQ(IndexFor(fit, 330), 1);
    EXPECT_EQ(IndexFor(fit, 800), 2);
    EXPECT_EQ(IndexFor(fit, 1000), 3);
    // 330 was given twice but is reported once, and diameters with a tool of their own size are
    // not reported.
    EXPECT_EQ(SubstitutionReport(fit), std::vector<std::string>{"0.33 mm drilled with T35 (0.35 mm)"});
}

TEST(ToolFitting, DiametersFittingOneToolShareItsIndexAndTiesTakeTheSmaller)
{
    const std::vector<ToolRec> library = Library({300, 400});
    ToolFit fit;
    std::string error;
    // 350 is 50 um from both tools and takes the smaller. 333 is 33 um from 300 and 67 from 400,
    // so all four end on T30 and share index 1.
    ASSERT_TRUE(FitTools({310, 290, 350, 333}, library.data(), 2, false, fit, error)) << error;
    ASSERT_EQ(fit.Tools.size(), 1U);
    EXPECT_EQ(IndexFor(fit, 290), 1);
    EXPECT_EQ(IndexFor(fit, 350), 1);
    // The report is in ascending order, not in the order given. A third decimal is written only
    // where it is needed: 0.333 but 0.29.
    EXPECT_EQ(SubstitutionReport(fit),
              (std::vector<std::string>{"0.29 mm drilled with T30 (0.30 mm)", "0.31 mm drilled with T30 (0.30 mm)",
                                        "0.333 mm drilled with T30 (0.30 mm)", "0.35 mm drilled with T30 (0.30 mm)"}));
}

TEST(ToolFitting, ExactToolsAreNumberedInTenMicrometres)
{
    ToolFit fit;
    std::string error;
    // Exact tools need no library, so a null pointer with length 0 is accepted here. Diameters
    // round to 10 um: 333 becomes 330, and 3175, halfway, goes up to 3180 and T318.
    ASSERT_TRUE(FitTools({800, 3175, 333}, nullptr, 0, true, fit, error)) << error;
    ASSERT_EQ(fit.Tools.size(), 3U);
    EXPECT_EQ(int32_t{fit.Tools[0].Tool.ToolNumber}, 33);
    EXPECT_EQ(int32_t{fit.Tools[0].Tool.Diameter}, 330);
    EXPECT_EQ(int32_t{fit.Tools[1].Tool.ToolNumber}, 80);
    EXPECT_EQ(int32_t{fit.Tools[2].Tool.ToolNumber}, 318);
    // The name is read by its stored length, so the check does not lean on a terminating zero.
    EXPECT_EQ(std::string(fit.Tools[1].Tool.Name.Chars, fit.Tools[1].Tool.Name.Length), "T80 (0.80 mm)");
    EXPECT_EQ(SubstitutionReport(fit), (std::vector<std::string>{"0.333 mm drilled with T33 (0.33 mm)",
                                                                 "3.175 mm drilled with T318 (3.18 mm)"}));
}

TEST(ToolFitting, MoreThanTwoHundredToolsIsAnError)
{
    std::vector<int32_t> diameters;
    diameters.reserve(201);
    for (int32_t i = 0; i < 201; ++i) {
        // Steps of 10 um keep the exact tools apart. With smaller steps some diameters would round
        // to the same tool and the limit would not be reached.
        diameters.push_back(100 + 10 * i);
    }
    ToolFit fit;
    std::string error;
    EXPECT_FALSE(FitTools(diameters, nullptr, 0, true, fit, error));
    EXPECT_EQ(error, "the holes need 201 or more different tools; a job can have at most 200");
    // One fewer gives exactly 200 tools, which is still allowed.
    diameters.pop_back();
    EXPECT_TRUE(FitTools(diameters, nullptr, 0, true, fit, error));
    EXPECT_EQ(fit.Tools.size(), 200U);
}

TEST(ToolFitting, DiametersAreCheckedBeforeTheyBecomeMicrometres)
{
    struct Case {
        double Millimetres;
        int32_t Micrometres; // 0: refused with Error
        const char* Error;
    };
    // Converting a double beyond the range of int32_t, or a NaN, is undefined in C++, so these
    // values have to be refused before the conversion.
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.8, 800, ""},
        {0.0005, 1, ""}, // rounds up to 1 um
        {2147483.647, 2147483647, ""},
        {2147483.648, 0, "the diameter is beyond the driver's largest, 2147483.647 mm"},
        {1e11, 0, "the diameter is beyond the driver's largest, 2147483.647 mm"},
        {1e-9, 0, "the diameter is less than 0.001 mm"},
        {0.0, 0, "the diameter must be greater than 0"},
        {-0.8, 0, "the diameter must be greater than 0"},
        {-infinity, 0, "the diameter is not a finite number"},
        {infinity, 0, "the diameter is not a finite number"},
        {std::nan(""), 0, "the diameter is not a finite number"},
    };
    for (const Case& c : cases) {
        // The start value of -1 shows that the function sets the result to 0 on refusal rather
        // than leaving it alone.
        int32_t micrometres = -1;
        std::string error;
        EXPECT_EQ(DiameterMicrometres(c.Millimetres, micrometres, error), c.Micrometres != 0) << c.Millimetres;
        EXPECT_EQ(micrometres, c.Micrometres) << c.Millimetres;
        EXPECT_EQ(error, c.Error) << c.Millimetres;
    }
}

TEST(ToolFitting, TheRuleAndTheToleranceChooseTheToolOrRefuseTheHole)
{
    const std::vector<ToolRec> library = Library({300, 350, 800, 1000});
    struct Case {
        int32_t Diameter;
        FitRule Rule;
        FitTolerance Tolerance;
        int32_t ToolNumber; // 0: refused with Error
        const char* Error;
    };
    const FitTolerance standard{};
    // 320 lies nearer to 300, but Up takes 350. 900 is 100 um from both 800 and 1000: a tolerance
    // of 0.1 mm just admits it and 0.099 does not. A percentage is taken of the hole: 11.2% of 900
    // is 100.8 um, enough, while 11% is 99 um, too little. For 360, Up leaves only 800, which is
    // 440 um away.
    const Case cases[] = {
        {330, FitRule::Nearest, standard, 35, ""},
        {320, FitRule::Up, standard, 35, ""},
        {360, FitRule::Up, standard, 0,
         "a 0.36 mm hole has no tool within 0.1 mm: the nearest larger is T80 "
         "(0.80 mm) (--fit-tolerance allows more, --exact-tools makes a tool for "
         "the hole)"},
        {900,
         FitRule::Nearest,
         {0.099, false},
         0,
         "a 0.90 mm hole has no tool within 0.099 mm: the nearest is T80 (0.80 mm) (--fit-tolerance allows more, "
         "--exact-tools makes a tool for the hole)"},
        {900, FitRule::Nearest, standard, 80, ""}, // exactly at the tolerance, and the tie takes the smaller
        {900, FitRule::Nearest, {11.2, true}, 80, ""},
        {900,
         FitRule::Nearest,
         {11.0, true},
         0,
         "a 0.90 mm hole has no tool within 11%: the nearest is T80 (0.80 mm) "
         "(--fit-tolerance allows more, --exact-tools makes a tool for the "
         "hole)"},
        {800, FitRule::Nearest, {0, false}, 80, ""},
        {1001,
         FitRule::Up,
         {5, false},
         0,
         "a 1.001 mm hole has no larger tool in the library; the largest is T100 "
         "(1.00 mm) (--fit nearest takes it, --exact-tools makes a tool for the "
         "hole)"},
        {50000, FitRule::Nearest, standard, 0,
         "a 50.00 mm hole has no tool within 0.1 mm: the nearest is T100 "
         "(1.00 mm) (--fit-tolerance allows more, --exact-tools makes a tool "
         "for the hole)"},
    };
    for (const Case& c : cases) {
        FitOptions options;
        options.Rule = c.Rule;
        options.Tolerance = c.Tolerance;
        ToolFit fit;
        std::string error;
        // 1000 has its own tool in the library and fits under both rules, so a refusal can only
        // come from the diameter of the case.
        const bool fitted = FitTools({1000, c.Diameter}, library.data(), 4, options, fit, error);
        const std::string name = std::to_string(c.Diameter) + " um, tolerance " + DescribeTolerance(c.Tolerance);
        if (c.Error[0] == '\0') {
            ASSERT_TRUE(fitted) << name << ": " << error;
            // The index counts from 1, hence the - 1. The ASSERT above stops the test first if the
            // fit failed, when there may be no tool to look at.
            EXPECT_EQ(int32_t{fit.Tools[static_cast<std::size_t>(IndexFor(fit, c.Diameter) - 1)].Tool.ToolNumber},
                      c.ToolNumber)
                << name;
        } else {
            EXPECT_FALSE(fitted) << name;
            EXPECT_EQ(error, c.Error) << name;
            EXPECT_EQ(fit.Refused, c.Diameter) << name;
        }
    }
}

TEST(ToolFitting, ExactToolsNeedADiameterTheProgramCanWrite)
{
    ToolFit fit;
    std::string error;
    FitOptions exact;
    exact.Exact = true;
    // 4 um rounds to 0 in units of 10 um, which leaves no diameter to write.
    EXPECT_FALSE(FitTools({800, 4}, nullptr, 0, exact, fit, error));
    EXPECT_EQ(error, "a 0.004 mm hole has no exact tool: the program writes diameters from 0.01 to 2147483.64 mm");
    EXPECT_EQ(fit.Refused, 4);
    // The largest int32_t value would round up to 2147483650, which no longer fits the type.
    EXPECT_FALSE(FitTools({2147483647}, nullptr, 0, exact, fit, error));
    EXPECT_EQ(fit.Refused, 2147483647);
    // The two ends that still work: 5 um rounds up to 10, and 2147483644 rounds down to
    // 2147483640, which is tool 214748364.
    ASSERT_TRUE(FitTools({5, 2147483644}, nullptr, 0, exact, fit, error)) << error;
    EXPECT_EQ(int32_t{fit.Tools[0].Tool.Diameter}, 10);
    EXPECT_EQ(int32_t{fit.Tools[1].Tool.ToolNumber}, 214748364);
}

TEST(ToolFitting, ManySubstitutionsAreSummedUpInOneLine)
{
    const std::vector<ToolRec> library = Library({300, 350, 800, 1000});
    std::vector<int32_t> diameters;
    // As many diameters as the report lists singly, all nearest to 300. The expected text below
    // counts 11 after one more is added, so it holds only while the limit is 10; with a limit
    // above 25 some of these would also fall to T35.
    for (int32_t d = 301; d <= 300 + static_cast<int32_t>(SubstitutionLinesAtMost); ++d) {
        diameters.push_back(d);
    }
    ToolFit fit;
    std::string error;
    ASSERT_TRUE(FitTools(diameters, library.data(), 4, false, fit, error)) << error;
    EXPECT_EQ(SubstitutionReport(fit).size(), SubstitutionLinesAtMost);
    // 990 is 10 um from T100, just as 310 is from T30. With the distances equal, the line names
    // the smaller hole.
    diameters.push_back(990);
    ASSERT_TRUE(FitTools(diameters, library.data(), 4, false, fit, error)) << error;
    EXPECT_EQ(SubstitutionReport(fit),
              std::vector<std::string>{"11 diameters drilled with tools of another size, the farthest 0.01 mm off: "
                                       "0.31 mm drilled with T30 (0.30 mm)"});
}

TEST(ToolFitting, ToleranceAndRuleOptions)
{
    struct Case {
        const char* Text;
        double Value;
        bool Valid;
        bool Percent;
    };
    // A bare number and one with mm are both millimetres; only % sets Percent. The words nan and
    // inf are refused, although common number parsers accept them.
    const Case cases[] = {{"0.1", 0.1, true, false}, {"0.25mm", 0.25, true, false}, {"5%", 5, true, true},
                          {"0", 0, true, false},     {"-0.1", 0, false, false},     {"5x", 0, false, false},
                          {"", 0, false, false},     {"nan", 0, false, false},      {"inf%", 0, false, false}};
    for (const Case& c : cases) {
        FitTolerance tolerance;
        std::string error;
        EXPECT_EQ(ParseFitTolerance(c.Text, tolerance, error), c.Valid) << c.Text;
        if (c.Valid) {
            // Exact comparison is right here: the decimal text and the literal must give the same
            // nearest double.
            EXPECT_EQ(tolerance.Value, c.Value) << c.Text;
            EXPECT_EQ(tolerance.Percent, c.Percent) << c.Text;
        }
    }
    FitRule rule = FitRule::Nearest;
    std::string error;
    EXPECT_TRUE(ParseFitRule("up", rule, error));
    EXPECT_EQ(rule, FitRule::Up);
    EXPECT_FALSE(ParseFitRule("down", rule, error));
    EXPECT_EQ(error, "--fit takes nearest or up, not 'down'");
}

} // namespace
} // namespace tarvolk
