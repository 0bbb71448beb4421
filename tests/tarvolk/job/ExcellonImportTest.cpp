#include <gtest/gtest.h>

#include "tools/tarvolk/job/ExcellonImport.h"

namespace tarvolk {
namespace {

// Slots and routes are refused, naming each line, unless the user says to
// drill or skip them; a curved route cannot be drilled, which its arc's line says.
TEST(ExcellonImport, SlotsAndRoutesAreNeverLostInSilence)
{
    const std::string text = "M48\nMETRIC,TZ,000.000\nT1C0.5\n%\nT1\nG91\nX001000Y001000\nX001000\nG90\n"
                             "G00X5.0Y5.0\nM15\nG01X6.0Y5.0\nM16\nG05\nX2.5Y2.5\nX1.0Y1.0G85X2.0Y1.0\nM30\n";
    ImportResult result;
    std::string error;
    EXPECT_FALSE(ImportExcellon(text, "i.drl", result, error));
    EXPECT_EQ(error, "i.drl: 1 slot (G85) and 1 route at lines 11, 16, which are no holes: --slots drill drills "
                     "each straight one as a row of hits, --slots skip leaves them out");
    ImportOptions options;
    options.Slots.Choice = SlotChoice::Skip;
    ASSERT_TRUE(ImportExcellon(text, "i.drl", result, error, options)) << error;
    ASSERT_EQ(result.Holes.size(), 3U);
    EXPECT_DOUBLE_EQ(result.Holes[1].X.Value, 2.0);
    EXPECT_DOUBLE_EQ(result.Holes[2].X.Value, 2.5);
    EXPECT_EQ(result.Notes,
              std::vector<std::string>{"i.drl: left out 1 slot (G85) and 1 route (--slots skip), at lines 11, 16"});
    options.Slots.Choice = SlotChoice::Drill;
    ASSERT_TRUE(ImportExcellon(text, "i.drl", result, error, options)) << error;
    // Each 1 mm long with a 0.5 mm tool: steps of 2 sqrt(2 * 0.25 * 0.01 - 0.01^2) = 0.14 mm for the
    // default 0.01 mm cusp, 8 of them, 9 hits a slot.
    // The hits come where the file drills the slot: the route (line 11) after the holes of lines 7 and 8,
    // before the hole of line 15, which comes before the slot of line 16.
    ASSERT_EQ(result.Holes.size(), 3U + 9U + 9U);
    EXPECT_DOUBLE_EQ(result.Holes[2].X.Value, 5.0);
    EXPECT_DOUBLE_EQ(result.Holes[3].X.Value, 5.125);
    EXPECT_DOUBLE_EQ(result.Holes[10].X.Value, 6.0);
    EXPECT_EQ(result.Holes[10].Line, 11);
    EXPECT_EQ(result.Holes[11].Line, 15);
    EXPECT_EQ(result.Holes[12].Line, 16);
    EXPECT_DOUBLE_EQ(result.Holes[20].X.Value, 2.0);
    EXPECT_FALSE(ImportExcellon("M48\nMETRIC\nT1C1.0\n%\nT1\nG00X0Y0\nM15\nG03X2.0Y0A1.0\nM16\nM30\n", "c.drl", result,
                                error, options));
    EXPECT_EQ(error, "c.drl:8: a curved route (G02, G03) cannot be drilled as a row of hits; --slots skip leaves it "
                     "out");
}

// The hits of a step-and-repeat pattern's slot come where each copy of the
// pattern drills it, among the copies of its holes.
TEST(ExcellonImport, SlotHitsKeepTheFilesOrderInPatterns)
{
    const std::string text = "M48\nMETRIC,TZ,000.000\nT1C0.5\n%\nT1\nM25\nX1.0Y0\nX0Y0G85X0.1Y0\nX2.0Y0\nM01\n"
                             "M02X10.0Y0\nM08\nM30\n";
    ImportOptions options;
    options.Slots.Choice = SlotChoice::Drill;
    ImportResult result;
    std::string error;
    ASSERT_TRUE(ImportExcellon(text, "p.drl", result, error, options)) << error;
    std::vector<double> xs;
    for (const ListedHole& hole : result.Holes) {
        xs.push_back(hole.X.Value);
    }
    EXPECT_EQ(xs, (std::vector<double>{1.0, 0.0, 0.1, 2.0, 11.0, 10.0, 10.1, 12.0}));
}

// A slot's hits are counted before they are made: one that passes the
// driver's limit fails at its line, however far past it is (kilometres, a
// cusp of a picometre, a step that is 0 in doubles), and so does a pattern
// that copies a route's pieces past it.
TEST(ExcellonImport, SlotsPastTheHoleLimitFailAtTheirLineBeforeTheHitsAreMade)
{
    const struct {
        const char* Slot;
        double Cusp;
    } cases[] = {
        {"X0Y0G85X9000000.0Y0", 0.01}, // 9 km
        {"X0Y0G85X100.0Y0", 1e-12},
        {"X0Y0G85X100.0Y0", 1e-320},
        {"X0Y0G85X0Y22000.0", 0.01}, // 22 m: a little past the limit
    };
    for (const auto& c : cases) {
        ImportOptions options;
        options.Slots.Choice = SlotChoice::Drill;
        options.Slots.Cusp = Millimetres(c.Cusp);
        ImportResult result;
        std::string error;
        EXPECT_FALSE(ImportExcellon(std::string("M48\nMETRIC\nT1C0.3\n%\nT1\nX1.0Y1.0\n") + c.Slot + "\nM30\n", "l.drl",
                                    result, error, options));
        EXPECT_EQ(error, "l.drl:7: the slots make more than 200000 holes, the most a job can drill (a larger "
                         "--slot-cusp takes fewer hits)")
            << c.Slot;
    }
    ImportResult result;
    std::string error;
    ImportOptions drill;
    drill.Slots.Choice = SlotChoice::Drill;
    EXPECT_FALSE(ImportExcellon("M48\nMETRIC\nT1C0\n%\nT1\nX0Y0G85X1.0Y0\nM30\n", "z.drl", result, error, drill));
    EXPECT_EQ(error, "z.drl:3: the diameter must be greater than 0"); // the tool's, before any step is made of it
    std::string route = "M48\nMETRIC\nT1C0.3\n%\nT1\nM25\nG00X0Y0\nM15\n";
    for (int i = 1; i <= 100; ++i) {
        route += "G01X" + std::to_string(i % 2) + ".0Y0\n";
    }
    route += "M16\nG05\nM01\nM02X5.0Y0\nM02X5.0Y0\nM08\nX50.0Y50.0\nM30\n";
    EXPECT_TRUE(ImportExcellon(route, "r.drl", result, error, {{}, {}, {}, {SlotChoice::Skip, Millimetres(0.01), {}}}))
        << error;
    route.replace(route.find("M02X5.0Y0\nM02X5.0Y0"), 19, "R2001M02X5.0Y0");
    EXPECT_FALSE(
        ImportExcellon(route, "r.drl", result, error, {{}, {}, {}, {SlotChoice::Skip, Millimetres(0.01), {}}}));
    EXPECT_NE(error.find("the repeat makes 200100 pieces of slots and routes"), std::string::npos) << error;
}

// The step follows the drill that cuts the slot (the job's fitting says
// which), and the ridge said is that of the hits made, with that drill.
TEST(ExcellonImport, SlotStepFollowsTheDrillThatCutsIt)
{
    ImportOptions options;
    options.Slots.Choice = SlotChoice::Drill;
    options.Slots.Cutter = [](Millimetres) { return Millimetres(0.2); };
    ImportResult result;
    std::string error;
    ASSERT_TRUE(ImportExcellon("M48\nMETRIC\nT1C0.3\n%\nT1\nX0Y0G85X1.0Y0\nM30\n", "c.drl", result, error, options))
        << error;
    // 2 sqrt(2 * 0.1 * 0.01 - 0.01^2) = 0.0872 mm steps for the 0.2 mm drill: 12 gaps of 0.0833 mm, whose
    // ridge is 0.1 - sqrt(0.01 - 0.0417^2) = 0.009094 mm.
    ASSERT_EQ(result.Holes.size(), 13U);
    EXPECT_DOUBLE_EQ(result.Holes[1].X.Value, 1.0 / 12);
    EXPECT_DOUBLE_EQ(result.Holes[0].Diameter.Value, 0.3); // the slot's width, for the fitting to find the drill
    EXPECT_NEAR(RidgeBetween(Millimetres(0.2), Millimetres(1.0 / 12)).Value, 0.009094, 1e-6);
    EXPECT_EQ(result.Notes.back(), "c.drl: 1 slot (G85) drilled as 13 hits, each two leaving at most 0.0091 mm "
                                   "of ridge on the wall (--slot-cusp)");
    options.Slots.Cutter = nullptr; // the slot's own width
    ASSERT_TRUE(ImportExcellon("M48\nMETRIC\nT1C0.3\n%\nT1\nX0Y0G85X1.0Y0\nM30\n", "c.drl", result, error, options));
    EXPECT_EQ(result.Holes.size(), 11U);
}

TEST(ExcellonImport, WhatCannotBeImportedIsSaidWithTheLine)
{
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"M48\nINCH\n%\nX1.0Y1.0\n", "f.drl:4: 'X1.0Y1.0': a hole before any tool was selected"},
        {"M48\nINCH\nT1C0.03\n%\nT2\nX1.0Y1.0\n", "f.drl:6: tool T2 has no diameter in the file"},
        {"M48\nT1C\n", "f.drl:2: 'T1C': a tool definition without a diameter"},
        {"%\nT1C1.0\nX1.0Q7\n", "f.drl:3: 'X1.0Q7': a coordinate is malformed"},
        {"%\rT1C1.0\rX1.0Q7\r", "f.drl:3: 'X1.0Q7': a coordinate is malformed"}, // lines ended by CR alone
    };
    for (const auto& c : cases) {
        ImportResult result;
        std::string error;
        EXPECT_FALSE(ImportExcellon(c.Text, "f.drl", result, error)) << c.Text;
        EXPECT_EQ(error, c.Error);
    }
}

// Where the header names no zeros, the options, the writer's comments and
// then the digits decide, in that order, and the choice is reported.
TEST(ExcellonImport, ZerosTheHeaderDoesNotName)
{
    const std::string body = "%\nT1\nX7003Y2682\nM30\n";
    const struct {
        std::string Text;
        ImportOptions Options;
        double X; // millimetres
        const char* Note;
    } cases[] = {
        {"M48\nM72\nT01C0.0197\n%\nX7003Y2682\nM30\n", {}, 17.78762, "since no coordinate starts with 0"},
        {"M48\nINCH\nT1C0.02\n" + body, {}, 17.78762, "assumed TZ (leading zeros left out), format 2:4 inch"},
        {"M48\nINCH\nT1C0.02\n%\nT1\nX07003Y2682\n", {}, 177.8762, "assumed LZ (trailing zeros left out)"},
        {"M48\nINCH\nT1C0.02\n%\nT1\nX7003Y12680\n", {}, 17.78762, "coordinates shorter than 6 digits end in 0"},
        {"M48\nINCH\nT1C0.02\n" + body, {excellon::ZerosKept::Leading, {}, {}, {}}, 1778.762, "as --zeros says"},
        {"M48\nINCH\nT1C0.02\n" + body,
         {excellon::ZerosKept::Trailing, excellon::DigitPair{3, 3}, {}, {}},
         177.8762,
         "format 3:3 inch, as --zeros says"},
        {"M48\n;FORMAT={2:4/ absolute / inch / suppress trailing zeros}\nINCH\nT1C0.02\n" + body,
         {},
         1778.762,
         "as the writer's comment says"},
        {"M48\n;FILE_FORMAT=3:3\nINCH\nT1C0.02\n" + body, {}, 177.8762, "format 3:3 inch"},
        {"M48\n;FILE_FORMAT=3:3\nINCH,TZ,00.0000\nT1C0.02\n" + body, {}, 17.78762, ""}, // the header's own wins
        {"M48\nINCH,LZ\nT1C0.02\n" + body, {}, 1778.762, ""},                           // named: nothing to report
        // No units line: not one of our headers, so the format's defaults and --zeros, --format count.
        {"M48\nT1C0.02\n%\nT1\nX015500Y022000\nM30\n",
         {},
         39.37,
         "assumed LZ (trailing zeros left out), format 2:4 inch"},
        {"M48\nT1C0.02\n%\nT1\nX015500Y022000\nM30\n",
         {excellon::ZerosKept::Leading, excellon::DigitPair{3, 3}, {}, {}},
         15.5 * 25.4,
         "format 3:3 inch"},
        {"M48\nMETRIC\nT1C0.5\n%\nT1\nX17.5Y2.0\nM30\n", {}, 17.5, ""}, // decimals: nothing to decide
        {"M48\rMETRIC\rT1C0.5\r%\rT1\rX17.5Y2.0\rM30\r", {}, 17.5, ""}, // and lines ended by CR
    };
    for (const auto& c : cases) {
        ImportResult result;
        std::string error;
        ASSERT_TRUE(ImportExcellon(c.Text, "z.drl", result, error, c.Options)) << c.Text << error;
        ASSERT_EQ(result.Holes.size(), 1U) << c.Text;
        EXPECT_NEAR(result.Holes[0].X.Value, c.X, 1e-9) << c.Text;
        const std::string notes = result.Notes.empty() ? "" : result.Notes.front();
        EXPECT_NE(notes.find(c.Note), std::string::npos) << c.Text << "\n" << notes;
        EXPECT_EQ(notes.empty(), std::string(c.Note).empty()) << c.Text << "\n" << notes;
    }
}

TEST(ExcellonImport, ZerosTheFileDoesNotSettleAreAnError)
{
    ImportResult result;
    std::string error;
    EXPECT_FALSE(ImportExcellon("M48\nINCH\nT1C0.02\n%\nT1\nX0703Y2680\n", "u.drl", result, error));
    EXPECT_EQ(error, "u.drl: the header names no zeros (LZ or TZ), and the digits do not settle it: some "
                     "coordinates start with 0, as when leading zeros are kept, and some shorter than 6 digits end "
                     "in 0, as when trailing zeros are kept; give --zeros lz or --zeros tz");
    // A --zeros or --format the reader cannot take is refused as the option is read (WordOptions).
}

} // namespace
} // namespace tarvolk
