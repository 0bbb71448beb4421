/*
 * Tests how each hole diameter gets a drill: the nearest or next larger one at hand within a
 * tolerance, one made to size, or a refusal that says why. The helpers and ParseToolRack supply
 * the drills, FitTools fills a ToolFit, and IndexFor and SubstitutionReport read the result. Tool
 * indexes count from 1 in ascending order of diameter, and 0 means that no tool was fitted. Tool
 * records hold whole micrometres while holes are doubles in millimetres, so many cases lie a tiny
 * step to either side of a tie, a limit or a rounding half.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/job/ToolRack.h"

namespace tarvolk {
namespace {

// Takes diameters in micrometres and numbers each tool by its diameter in steps of 10 um: 350
// becomes T35 of 0.35 mm. Diameters should be multiples of 10, or two of them could share a
// number.
std::vector<ToolAtHand> Library(std::initializer_list<int32_t> diameters)
{
    std::vector<ToolRec> library;
    for (int32_t d : diameters) {
        library.push_back(MakeToolRecord(d / 10, Micrometres(d)));
    }
    return AtHand(library);
}

// The driver's library: 0.20 to 5.00 mm in steps of 0.05, then to 9.00 in 0.1.
std::vector<ToolAtHand> DriverLibrary()
{
    std::vector<ToolRec> library;
    // The step is chosen from the current diameter, so 5000 is still reached by 50 and followed by
    // 5100.
    for (int32_t d = 200; d <= 9000; d += d >= 5000 ? 100 : 50) {
        library.push_back(MakeToolRecord(d / 10, Micrometres(d)));
    }
    return AtHand(library);
}

std::vector<Millimetres> Mm(std::initializer_list<double> values)
{
    std::vector<Millimetres> diameters;
    for (double v : values) {
        diameters.emplace_back(v);
    }
    return diameters;
}

// Goes from a diameter to the number of the tool it was given, which the tables below can state
// directly. Index 0 has to be caught first, since index - 1 would then point before the first
// tool.
int32_t NumberFor(const ToolFit& fit, Millimetres diameter)
{
    const int32_t index = IndexFor(fit, diameter);
    return index == 0 ? 0 : int32_t{fit.Tools[static_cast<std::size_t>(index - 1)].Tool.ToolNumber};
}

TEST(ToolFitting, OneIndexPerDiameterInAscendingOrderWithTheNearestLibraryTool)
{
    const std::vector<ToolAtHand> library = Library({300, 350, 800, 1000});
    ToolFit fit;
    std::string error;
    // Five diameters with two duplicates make three tools. 0.33 is 0.02 from T35 and 0.03 from
    // T30, so it takes T35.
    ASSERT_TRUE(FitTools(Mm({1.0, 0.33, 0.8, 0.33, 1.0}), library, {}, fit, error)) << error;
    ASSERT_EQ(fit.Tools.size(), 3U);
    EXPECT_EQ(int32_t{fit.Tools[0].Tool.ToolNumber}, 35);
    EXPECT_EQ(int32_t{fit.Tools[1].Tool.ToolNumber}, 80);
    EXPECT_EQ(int32_t{fit.Tools[2].Tool.ToolNumber}, 100);
    EXPECT_EQ(IndexFor(fit, Millimetres(0.33)), 1);
    EXPECT_EQ(IndexFor(fit, Millimetres(0.8)), 2);
    EXPECT_EQ(IndexFor(fit, Millimetres(1.0)), 3);
    // 0.5 was not among the fitted diameters, so it has no index, whatever the library holds.
    EXPECT_EQ(IndexFor(fit, Millimetres(0.5)), 0);
    // 0.8 and 1.0 have tools of their own size and are not reported.
    EXPECT_EQ(SubstitutionReport(fit), std::vector<std::string>{"0.33 mm drilled with T35 (0.35 mm)"});
}

TEST(ToolFitting, DiametersFittingOneToolShareItsIndex)
{
    const std::vector<ToolAtHand> library = Library({300, 400});
    ToolFit fit;
    std::string error;
    // 0.35 is midway between 0.30 and 0.40 and takes the smaller. All four diameters end on T30,
    // yet the report below keeps a line for each, in ascending order.
    ASSERT_TRUE(FitTools(Mm({0.31, 0.29, 0.35, 0.333}), library, {}, fit, error)) << error;
    ASSERT_EQ(fit.Tools.size(), 1U);
    EXPECT_EQ(IndexFor(fit, Millimetres(0.29)), 1);
    EXPECT_EQ(IndexFor(fit, Millimetres(0.35)), 1);
    EXPECT_EQ(SubstitutionReport(fit),
              (std::vector<std::string>{"0.29 mm drilled with T30 (0.30 mm)", "0.31 mm drilled with T30 (0.30 mm)",
                                        "0.333 mm drilled with T30 (0.30 mm)", "0.35 mm drilled with T30 (0.30 mm)"}));
}

// A diameter is fitted as read: rounding it to micrometres first made ties
// of holes that are none, and let --fit up take a tool smaller than the hole.
TEST(ToolFitting, TiesAndTheUpRuleAreDecidedOnTheDiameterAsRead)
{
    const std::vector<ToolAtHand> library = DriverLibrary();
    // The ties must hold despite the small errors of doubles, yet 5.0500001, only 0.0000001 mm
    // past the middle, must go to T510. Any slack in the comparison has to stay between the two.
    const struct {
        Millimetres Diameter;
        FitRule Rule;
        int32_t ToolNumber;
    } cases[] = {
        {Millimetres(0.2251), FitRule::Nearest, 25}, // nearer 0.25, though 225 um is a tie
        {Millimetres(0.225), FitRule::Nearest, 20},  // the tie itself takes the smaller
        {Millimetres(0.2249), FitRule::Nearest, 20},
        {Millimetres(5.05), FitRule::Nearest, 500}, // a tie where the steps are 0.1 mm
        {Millimetres(5.0500001), FitRule::Nearest, 510},
        {Millimetres(0.8004), FitRule::Up, 85}, // 800 um, yet larger than T80
        {Millimetres(0.8), FitRule::Up, 80},
        {Millimetres(0.7996), FitRule::Up, 80},
        {Inches(0.0315), FitRule::Up, 85}, // 0.8001 mm
        {Inches(0.0315), FitRule::Nearest, 80},
        {Millimetres(0.15), FitRule::Up, 20},
        {Millimetres(3.175), FitRule::Nearest, 315}, // a tie of 3.15 and 3.20
        {Inches(0.125), FitRule::Nearest, 315},      // the same, though 25.4 is no exact double
    };
    for (const auto& c : cases) {
        FitOptions options;
        options.Rule = c.Rule;
        ToolFit fit;
        std::string error;
        // The braces make a view of one element over the case's own diameter.
        ASSERT_TRUE(FitTools({&c.Diameter, 1}, library, options, fit, error)) << c.Diameter.Value << ": " << error;
        EXPECT_EQ(NumberFor(fit, c.Diameter), c.ToolNumber) << c.Diameter.Value;
    }
}

// A rack's drill is compared as read, as the hole is: its record keeps
// micrometres (0.126 in is 3.200 mm there), the hole and the drill of one
// size in inches are one size, and a hole larger than the drill as read
// is larger.
TEST(ToolFitting, ARackDrillIsComparedWithHolesAsRead)
{
    ToolRack rack;
    std::string error;
    // 0.126 in is 3.2004 mm and 0.0315 in is 0.8001 mm, so T6 with T7 and T9 with T8 are pairs
    // that differ by less than a micrometre.
    ASSERT_TRUE(ParseToolRack("T5 3.15\nT6 0.126 in\nT7 3.2\nT8 0.8\nT9 0.0315 in\n", "rack.txt", rack, error))
        << error;
    EXPECT_EQ(rack.Drills[2].SpareOf, 0); // 3.2 is another drill than 0.126 in
    const std::vector<ToolAtHand> drills = rack.Fitting();
    // 3.2003 is 0.0001 from T6 and 0.0003 from T7, so the nearest is T6; for 3.2001 it is the
    // other way round. With a tolerance of 0.0001, 3.2005 is just within reach of T6 and 3.2006,
    // at 0.0002, is not. A tolerance of 0 still accepts a drill of the same size, whichever unit
    // it was given in.
    const struct {
        Millimetres Diameter;
        FitRule Rule;
        double Tolerance;
        int32_t ToolNumber; // 0: refused
    } cases[] = {
        {Inches(0.126), FitRule::Up, 0, 6},
        {Inches(0.126), FitRule::Nearest, 0, 6},
        {Millimetres(3.2004), FitRule::Up, 0, 6}, // the same size in millimetres
        {Millimetres(3.2002), FitRule::Up, 0.1, 6},
        {Millimetres(3.2), FitRule::Nearest, 0, 7},
        {Millimetres(3.2001), FitRule::Nearest, 0.1, 7},
        {Millimetres(3.2003), FitRule::Nearest, 0.1, 6},
        {Millimetres(3.2005), FitRule::Up, 0.1, 0}, // no drill is as large
        {Millimetres(3.2005), FitRule::Nearest, 0.0001, 6},
        {Millimetres(3.2006), FitRule::Nearest, 0.0001, 0},
        {Inches(0.0315), FitRule::Up, 0, 9},
        {Millimetres(0.8), FitRule::Up, 0, 8},
    };
    for (const auto& c : cases) {
        FitOptions options;
        options.Rule = c.Rule;
        options.Tolerance.Value = c.Tolerance;
        ToolFit fit;
        const bool fitted = FitTools({&c.Diameter, 1}, drills, options, fit, error);
        // Number 0 in the table stands for a refusal, so success and a number other than 0 must go
        // together.
        EXPECT_EQ(fitted, c.ToolNumber != 0) << c.Diameter.Value << ": " << error;
        EXPECT_EQ(fitted ? NumberFor(fit, c.Diameter) : 0, c.ToolNumber) << c.Diameter.Value;
        if (fitted && c.Tolerance == 0) {
            EXPECT_TRUE(SubstitutionReport(fit).empty()) << c.Diameter.Value; // drilled at its own size
        }
    }
    // 3.200 mm holes on the 0.126 in drill (3.2004 mm) are no substitution to
    // report: the tool record holds both as 3.200 mm.
    const std::vector<ToolAtHand> inchOnly = {drills[1]};
    // Both holes go up to 3.2004 mm. 3.15 is 0.0504 mm below it, within the 0.1 allowed, and is
    // the one reported.
    const Millimetres holes[] = {Millimetres(3.2), Millimetres(3.15)};
    FitOptions up;
    up.Rule = FitRule::Up;
    up.Tolerance.Value = 0.1;
    ToolFit fit;
    ASSERT_TRUE(FitTools(holes, inchOnly, up, fit, error)) << error;
    EXPECT_EQ(SubstitutionReport(fit), (std::vector<std::string>{"3.15 mm drilled with T6 (3.20 mm)"}));
}

// An exact tool is the diameter rounded once to the program's 10 um:
// halves up, and with --fit up the next step not smaller than the hole.
TEST(ToolFitting, ExactToolsRoundOnceToTenMicrometres)
{
    // The tool number is the diameter in steps of 10 um. 3.7547 mm is 375.47 steps and gives T375;
    // rounded to 3755 um first, it would be 375.5 steps and give T376. The last case is
    // 214748364.4 steps, and the 2147483640 um it rounds to still fit a signed 32-bit number.
    const struct {
        Millimetres Diameter;
        FitRule Rule;
        int32_t ToolNumber;
        int32_t Micrometres;
    } cases[] = {
        {Millimetres(0.3048), FitRule::Nearest, 30, 300}, // 305 um first would give T31
        {Millimetres(3.7547), FitRule::Nearest, 375, 3750},
        {Millimetres(3.175), FitRule::Nearest, 318, 3180}, // a half: up
        {Millimetres(0.305), FitRule::Nearest, 31, 310},
        {Millimetres(0.30499999), FitRule::Nearest, 30, 300},
        {Millimetres(0.8), FitRule::Nearest, 80, 800},
        {Millimetres(0.333), FitRule::Nearest, 33, 330},
        {Millimetres(0.3048), FitRule::Up, 31, 310},
        {Millimetres(0.3), FitRule::Up, 30, 300},
        {Millimetres(0.29), FitRule::Up, 29, 290}, // 0.29 * 100 is 28.999999999999996
        {Millimetres(1.15), FitRule::Up, 115, 1150},
        {Inches(0.125), FitRule::Nearest, 318, 3180},
        {Millimetres(0.005), FitRule::Nearest, 1, 10},
        {Millimetres(2147483.644), FitRule::Nearest, 214748364, 2147483640},
    };
    for (const auto& c : cases) {
        FitOptions options;
        options.Exact = true;
        options.Rule = c.Rule;
        ToolFit fit;
        std::string error;
        // The list of tools is empty: exact tools are made from the holes and need no library.
        ASSERT_TRUE(FitTools({&c.Diameter, 1}, {}, options, fit, error)) << c.Diameter.Value << ": " << error;
        ASSERT_EQ(fit.Tools.size(), 1U);
        EXPECT_EQ(int32_t{fit.Tools[0].Tool.ToolNumber}, c.ToolNumber) << c.Diameter.Value;
        EXPECT_EQ(int32_t{fit.Tools[0].Tool.Diameter}, c.Micrometres) << c.Diameter.Value;
    }
    FitOptions exact;
    exact.Exact = true;
    ToolFit fit;
    std::string error;
    ASSERT_TRUE(FitTools(Mm({0.8, 3.175, 0.333}), {}, exact, fit, error)) << error;
    // The tools are sorted, so 0.333 comes first and 0.8 is at position 1, though it was given
    // first. The name is read by its stored length.
    EXPECT_EQ(std::string(fit.Tools[1].Tool.Name.Chars, fit.Tools[1].Tool.Name.Length), "T80 (0.80 mm)");
    EXPECT_EQ(SubstitutionReport(fit), (std::vector<std::string>{"0.333 mm drilled with T33 (0.33 mm)",
                                                                 "3.175 mm drilled with T318 (3.18 mm)"}));
}

TEST(ToolFitting, ExactToolsNeedADiameterTheProgramCanWrite)
{
    ToolFit fit;
    std::string error;
    FitOptions exact;
    exact.Exact = true;
    // 0.004 mm is 0.4 of a 10 um step and rounds to 0, which is no tool. 0.8 fits, so a single
    // refusal is recorded.
    EXPECT_FALSE(FitTools(Mm({0.8, 0.004}), {}, exact, fit, error));
    EXPECT_EQ(error, "a 0.004 mm hole has no exact tool: the program writes diameters from 0.01 to 2147483.64 mm");
    ASSERT_EQ(fit.Refused.size(), 1U);
    EXPECT_EQ(fit.Refused[0].Diameter, Millimetres(0.004));
    // 2147483.647 mm rounds up to 2147483650 um, more than a signed 32-bit number holds, although
    // the diameter as read is within the driver's limit.
    EXPECT_FALSE(FitTools(Mm({2147483.647}), {}, exact, fit, error));
    // Still 1, not 2: the refusal from the call before is gone, so one ToolFit can be used again.
    EXPECT_EQ(fit.Refused.size(), 1U);
}

TEST(ToolFitting, MoreThanTwoHundredToolsIsAnError)
{
    std::vector<Millimetres> diameters;
    diameters.reserve(201);
    // Diameters from 100 to 2100 um, 10 um apart. Each is a whole step of the program, so no two
    // round to the same tool and 201 tools are needed.
    for (int32_t i = 0; i < 201; ++i) {
        diameters.push_back(ToMillimetres(Micrometres(100 + 10 * i)));
    }
    FitOptions exact;
    exact.Exact = true;
    ToolFit fit;
    std::string error;
    EXPECT_FALSE(FitTools(diameters, {}, exact, fit, error));
    EXPECT_EQ(error, "the holes need 201 or more different tools; a job can have at most 200");
    // Without the last diameter the job needs exactly 200 tools, the most allowed.
    diameters.pop_back();
    EXPECT_TRUE(FitTools(diameters, {}, exact, fit, error));
    EXPECT_EQ(fit.Tools.size(), 200U);
}

TEST(ToolFitting, DiametersAreCheckedBeforeAToolIsChosen)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // The largest diameter is 2147483647 um, and 2147483.648 mm is one more. 0.0005 mm is half a
    // micrometre and rounds up to 1, while 1e-9 mm rounds to 0 and is too small. Minus infinity is
    // reported as not finite, so that check has to come before the one for the sign.
    const struct {
        double Millimetres;
        const char* Error; // "" when it can be drilled
    } cases[] = {
        {0.8, ""},
        {0.0005, ""}, // 1 um, rounded
        {2147483.647, ""},
        {2147483.648, "the diameter is beyond the driver's largest, 2147483.647 mm"},
        {1e11, "the diameter is beyond the driver's largest, 2147483.647 mm"},
        {1e-9, "the diameter is less than 0.001 mm"},
        {0.0, "the diameter must be greater than 0"},
        {-0.8, "the diameter must be greater than 0"},
        {-infinity, "the diameter is not a finite number"},
        {infinity, "the diameter is not a finite number"},
        {std::nan(""), "the diameter is not a finite number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(CheckDiameter(Millimetres(c.Millimetres), error), c.Error[0] == '\0') << c.Millimetres;
        // On success the message must still be empty.
        EXPECT_EQ(error, c.Error) << c.Millimetres;
    }
}

TEST(ToolFitting, TheRuleAndTheToleranceChooseTheToolOrRefuseTheHole)
{
    const std::vector<ToolAtHand> library = Library({300, 350, 800, 1000});
    struct Case {
        double Diameter;
        FitRule Rule;
        FitTolerance Tolerance;
        int32_t ToolNumber; // 0: refused with Error
        const char* Error;
    };
    // The default tolerance, 0.1 mm, as the messages below spell it out.
    const FitTolerance standard{};
    // A percentage is taken of the hole, not of the tool: 0.9 mm is 0.1 mm from T80, and 11.2% of
    // 0.9 is 0.1008, enough, while 11% is 0.099, too little. With the up rule 0.36 does not fall
    // back to T35, only 0.01 mm away but smaller. For 1.001 even 5 mm of tolerance does not help,
    // as no tool is larger, and the advice is another.
    const Case cases[] = {
        {0.33, FitRule::Nearest, standard, 35, ""},
        {0.32, FitRule::Up, standard, 35, ""},
        {0.36, FitRule::Up, standard, 0,
         "a 0.36 mm hole has no tool within 0.1 mm: the nearest larger is T80 (0.80 mm) (--fit-tolerance allows more, "
         "--exact-tools makes a tool for the hole)"},
        {0.9,
         FitRule::Nearest,
         {0.099, false},
         0,
         "a 0.90 mm hole has no tool within 0.099 mm: the nearest is T80 (0.80 mm) (--fit-tolerance allows more, "
         "--exact-tools makes a tool for the hole)"},
        {0.9, FitRule::Nearest, standard, 80, ""},  // exactly at the tolerance, and the tie takes the smaller
        {1.1, FitRule::Nearest, standard, 100, ""}, // 1.1 - 1.0 is a little over 0.1 in doubles
        {1.100001, FitRule::Nearest, standard, 0,
         "a 1.100001 mm hole has no tool within 0.1 mm: the nearest is T100 (1.00 mm) (--fit-tolerance allows more, "
         "--exact-tools makes a tool for the hole)"},
        {0.9, FitRule::Nearest, {11.2, true}, 80, ""},
        {0.9,
         FitRule::Nearest,
         {11.0, true},
         0,
         "a 0.90 mm hole has no tool within 11%: the nearest is T80 (0.80 mm) (--fit-tolerance allows more, "
         "--exact-tools makes a tool for the hole)"},
        {0.8, FitRule::Nearest, {0, false}, 80, ""},
        {1.001,
         FitRule::Up,
         {5, false},
         0,
         "a 1.001 mm hole has no larger tool in the library; the largest is T100 (1.00 mm) (--fit nearest takes it, "
         "--exact-tools makes a tool for the hole)"},
        {50, FitRule::Nearest, standard, 0,
         "a 50.00 mm hole has no tool within 0.1 mm: the nearest is T100 (1.00 mm) (--fit-tolerance allows more, "
         "--exact-tools makes a tool for the hole)"},
    };
    for (const Case& c : cases) {
        FitOptions options;
        options.Rule = c.Rule;
        options.Tolerance = c.Tolerance;
        ToolFit fit;
        std::string error;
        const Millimetres diameter(c.Diameter);
        // The 1.0 mm hole has a tool of its own size under either rule, so a refusal can only be
        // for the case's diameter.
        const bool fitted = FitTools(Mm({1.0, c.Diameter}), library, options, fit, error);
        const std::string name = std::to_string(c.Diameter) + " mm, tolerance " + DescribeTolerance(c.Tolerance);
        if (c.Error[0] == '\0') {
            ASSERT_TRUE(fitted) << name << ": " << error;
            EXPECT_EQ(NumberFor(fit, diameter), c.ToolNumber) << name;
        } else {
            EXPECT_FALSE(fitted) << name;
            EXPECT_EQ(error, c.Error) << name;
            ASSERT_EQ(fit.Refused.size(), 1U) << name;
            EXPECT_EQ(fit.Refused[0].Diameter, diameter) << name;
        }
    }
}

// Fitting goes on past a refused diameter: the job's message names them all.
TEST(ToolFitting, EveryDiameterNoToolFitsIsRefused)
{
    const std::vector<ToolAtHand> library = Library({300, 800, 1000});
    FitOptions options;
    options.Rule = FitRule::Up;
    ToolFit fit;
    std::string error;
    // Going up, 0.5 would need T80, 0.3 mm away and beyond the default 0.1; 0.95 reaches T100
    // within it; 1.5 has nothing larger. The refusals come in ascending order, and the repeated
    // 0.5 is listed once.
    EXPECT_FALSE(FitTools(Mm({1.5, 0.5, 0.8, 0.95, 0.5}), library, options, fit, error));
    ASSERT_EQ(fit.Refused.size(), 2U);
    EXPECT_EQ(fit.Refused[0].Diameter, Millimetres(0.5));
    EXPECT_EQ(fit.Refused[0].Why, Refusal::Reason::BeyondTolerance);
    EXPECT_EQ(int32_t{fit.Refused[0].Nearest.ToolNumber}, 80);
    EXPECT_EQ(fit.Refused[1].Diameter, Millimetres(1.5));
    EXPECT_EQ(fit.Refused[1].Why, Refusal::Reason::NoneLarger);
    // With no larger tool, Nearest holds the largest there is.
    EXPECT_EQ(int32_t{fit.Refused[1].Nearest.ToolNumber}, 100);
    // The message covers the first refusal alone; for the others a caller has to go through
    // Refused.
    EXPECT_EQ(error, RefusalText(fit.Refused[0], options) + " " + RefusalAdvice(fit.Refused[0]));
}

TEST(ToolFitting, ManySubstitutionsAreSummedUpInOneLine)
{
    const std::vector<ToolAtHand> library = Library({300, 350, 800, 1000});
    std::vector<Millimetres> diameters;
    // One diameter for each line the report may have, from 0.301 mm upwards, each a little larger
    // than T30.
    for (int32_t d = 301; d <= 300 + static_cast<int32_t>(SubstitutionLinesAtMost); ++d) {
        diameters.push_back(ToMillimetres(Micrometres(d)));
    }
    ToolFit fit;
    std::string error;
    ASSERT_TRUE(FitTools(diameters, library, {}, fit, error)) << error;
    EXPECT_EQ(SubstitutionReport(fit).size(), SubstitutionLinesAtMost);
    // One substitution more than the limit replaces the separate lines by a single one. The text
    // expects 11 diameters and 0.31 mm as the farthest, which holds for a limit of 10, so a change
    // of SubstitutionLinesAtMost needs this text changed too. 0.99 is also 0.01 mm off its tool,
    // but 0.31 is the one named.
    diameters.emplace_back(0.99);
    ASSERT_TRUE(FitTools(diameters, library, {}, fit, error)) << error;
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
    // A bare number and one with mm are millimetres. For a percentage the number is kept as
    // written, 5 and not 0.05. Zero is valid and asks for a tool of the hole's own size; nan and
    // inf are refused although number parsers commonly accept them.
    const Case cases[] = {{"0.1", 0.1, true, false}, {"0.25mm", 0.25, true, false}, {"5%", 5, true, true},
                          {"0", 0, true, false},     {"-0.1", 0, false, false},     {"5x", 0, false, false},
                          {"", 0, false, false},     {"nan", 0, false, false},      {"inf%", 0, false, false}};
    for (const Case& c : cases) {
        FitTolerance tolerance;
        std::string error;
        EXPECT_EQ(ParseFitTolerance(c.Text, tolerance, error), c.Valid) << c.Text;
        // Value and Percent are compared only after success; what a refused text leaves in them is
        // not fixed here.
        if (c.Valid) {
            EXPECT_EQ(tolerance.Value, c.Value) << c.Text;
            EXPECT_EQ(tolerance.Percent, c.Percent) << c.Text;
        }
    }
    // Starts at the other rule, so the check for Up shows that the parser set it.
    FitRule rule = FitRule::Nearest;
    std::string error;
    EXPECT_TRUE(ParseFitRule("up", rule, error));
    EXPECT_EQ(rule, FitRule::Up);
    EXPECT_FALSE(ParseFitRule("down", rule, error));
    EXPECT_EQ(error, "--fit takes nearest or up, not 'down'");
}

} // namespace
} // namespace tarvolk
