// The codes of other writers' drill files: each one does what it means, or
// is refused with its line, its code and why; nothing becomes a hole by
// accident.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TapeReference.h"
#include "tools/tarvolk/excellon/DrillText.h"

namespace tarvolk::excellon {
namespace {

const std::string Metric = "M48\nMETRIC,TZ,000.000\nT1C0.800\nT2C1.000\n%\nT1\n";

bool Read(const std::string& text, DrillFile& file, std::string& error)
{
    return ReadDrillText(text, "f.drl", ReadOptions{}, file, error);
}

// The holes as "X,Y Tn" in millimetres, to a micrometre.
std::string Holes(const DrillFile& file)
{
    std::string text;
    for (const DrillHit& h : file.Hits) {
        char hole[64];
        // The blank goes before a hole unless the text is still empty, so a file without hits
        // gives an empty string and no blank is left at the end.
        std::snprintf(hole, sizeof hole, "%s%.3f,%.3f T%d", text.empty() ? "" : " ", h.At.X.Value, h.At.Y.Value,
                      static_cast<int>(h.Tool));
        text += hole;
    }
    return text;
}

TEST(DrillCodes, EachCodeDoesWhatItMeans)
{
    // Some rows in numbers: pattern offsets are summed, so (10,0) and then (0,5) put the hole at
    // 1,1 first at 11,1 and then at 11,6. G93X10.0Y20.0 is added to what follows, so 1,1 becomes
    // 11,21. After G91, X1.0 alone steps from 1,1 to 2,1; after G90, X5.0 is absolute again and
    // keeps Y at 1.
    const struct {
        const char* Name;
        std::string Text;
        // For the two template rows: 00.00 under LZ counts two integer digits from the left, so
        // X063271 is 06.3271 mm, printed as 6.327. 00.0000 under TZ counts four decimals from the
        // right, so X1234567 is 123.4567 inches or 3135.800 mm, and Y5 is 0.0005 inches or 0.013
        // mm.
        const char* Holes;
    } cases[] = {
        {"a dwell is no hole", Metric + "X1.0Y1.0\nG04X1000\nX2.0Y2.0\nM30\n", "1.000,1.000 T1 2.000,2.000 T1"},
        {"a zero set moves the holes after it", Metric + "X1.0Y1.0\nG93X10.0Y20.0\nX1.0Y1.0\nM30\n",
         "1.000,1.000 T1 11.000,21.000 T1"},
        {"incremental positions", Metric + "G91\nX1.0Y1.0\nX1.0\nG90\nX5.0\nM30\n",
         "1.000,1.000 T1 2.000,1.000 T1 5.000,1.000 T1"},
        {"repeats step from the last hole", Metric + "X1.0Y1.0\nR2X0.5Y-0.5\nM30\n",
         "1.000,1.000 T1 1.500,0.500 T1 2.000,0.000 T1"},
        {"a pattern repeated at offsets that add up",
         Metric + "M25\nX1.0Y1.0\nT2\nX2.0Y1.0\nM01\nM02X10.0Y0\nM02X0Y5.0\nM08\nM30\n",
         "1.000,1.000 T1 2.000,1.000 T2 11.000,1.000 T1 12.000,1.000 T2 11.000,6.000 T1 12.000,6.000 T2"},
        {"a pattern repeated n times", Metric + "M25\nX1.0Y1.0\nM01\nR2M02X3.0Y0\nM08\nM30\n",
         "1.000,1.000 T1 4.000,1.000 T1 7.000,1.000 T1"},
        {"units switched in the body", Metric + "X1.0Y1.0\nM72\nX1.0Y1.0\nM71\nX1.0Y0\nM30\n",
         "1.000,1.000 T1 25.400,25.400 T1 1.000,0.000 T1"},
        {"a tool defined in the body selects it", Metric + "T3C0.5\nX1.0Y1.0\nM30\n", "1.000,1.000 T3"},
        {"block numbers and machine settings",
         "M48\nMETRIC,TZ\nVER,1\nATC,ON\nT1C0.8F200S65\n%\nN10T1\nN20X1.0Y2.0\n"
         "M06\nM30\n",
         "1.000,2.000 T1"},
        {"drill mode before the holes", Metric + "G05X1.0Y1.0\nG81\nX2.0Y2.0\nM30\n", "1.000,1.000 T1 2.000,2.000 T1"},
        {"a template fixes the integer digits under LZ, also of wider numbers",
         "M48\nMETRIC,LZ,00.00\nT1C0.8\n%\nT1\nX063271Y0123\nM30\n", "6.327,1.230 T1"},
        {"and the decimals under TZ", "M48\nINCH,TZ,00.0000\nT1C0.03\n%\nT1\nX1234567Y5\nM30\n", "3135.800,0.013 T1"},
        {"the first format ends with M02", "M48\nFMAT,1\nMETRIC,TZ\nT1C0.8\n%\nT1\nX1.0Y1.0\nM02\nX9.0Y9.0\n",
         "1.000,1.000 T1"},
    };
    for (const auto& c : cases) {
        DrillFile file;
        std::string error;
        ASSERT_TRUE(Read(c.Text, file, error)) << c.Name << ": " << error;
        EXPECT_EQ(Holes(file), c.Holes) << c.Name;
        // None of these may be taken for one of our own programs, which are read by stricter
        // rules: there a G90, for one, is refused.
        EXPECT_EQ(file.Writer, Dialect::Other) << c.Name;
    }
}

TEST(DrillCodes, WhatIsNotFollowedIsRefusedWithItsLineAndCode)
{
    const struct {
        std::string Text;
        const char* Error;
    } cases[] = {
        {Metric + "M25\nX1.0Y1.0\nM01\nM02X5.0Y0M80\nM08\n",
         "f.drl:10: 'M02X5.0Y0M80': a pattern repeated with M80 (mirrored): readers do not agree about which point "
         "it turns on"},
        {Metric + "M25\nX1.0Y1.0\nM01\nM02\n", "f.drl:10: 'M02': M02 without an offset would drill the pattern on "
                                               "itself"},
        {Metric + "M02X1.0Y0\n", "f.drl:7: 'M02X1.0Y0': a pattern is repeated (M02) without one (M25 to M01)"},
        {Metric + "M25\nX1.0Y1.0\nR150000X0.01\nM01\nR1000M02X0.0Y1.0\n",
         "f.drl:11: 'R1000M02X0.0Y1.0': the pattern of 150001 holes repeated 1000 times makes 150001000 holes, more "
         "than the 200000 holes a job can drill"},
        {Metric + "M97,TEXT\n", "f.drl:7: 'M97,TEXT': canned text drills letters, which this reader does not draw; it "
                                "is not read"},
        {Metric + "G84X1.0Y1.0\n", "f.drl:7: 'G84X1.0Y1.0': a canned pattern of holes, which this reader does not "
                                   "expand; it is not read"},
        {Metric + "/X1.0Y1.0\n", "f.drl:7: '/X1.0Y1.0': a block-delete line: whether a machine drills it depends on "
                                 "its switch; it is not read"},
        {Metric + "T1C0.9\n", "f.drl:7: 'T1C0.9': tool 1 is defined again with another diameter (first at line 3)"},
        {Metric + "ZZTOP\n", "f.drl:7: 'ZZTOP': no setting of drill text; it is not read"},
        {Metric + "N12345678901234567890X1.0Y1.0\n",
         "f.drl:7: 'N12345678901234567890X1.0Y1.0': a block number (N) is malformed"},
        {Metric + "G00X1.0Y1.0\nM15\nG02X2.0Y2.0\n", "f.drl:9: 'G02X2.0Y2.0': an arc needs its radius (A) or its "
                                                     "centre (I, J)"},
    };
    for (const auto& c : cases) {
        DrillFile file;
        std::string error;
        EXPECT_FALSE(Read(c.Text, file, error)) << c.Text;
        EXPECT_EQ(error, c.Error);
    }
}

TEST(DrillCodes, SlotsAndRoutesAreKeptWithTheirLines)
{
    const std::string text = Metric + "X1.0Y1.0G85X3.0Y1.0\nT2\nG00X5.0Y5.0\nM15\nG01X8.0Y5.0\nG03X8.0Y7.0I0J1.0\n"
                                      "M16\nG05\nX9.0Y9.0\nM30\n";
    DrillFile file;
    std::string error;
    ASSERT_TRUE(Read(text, file, error)) << error;
    EXPECT_EQ(Holes(file), "9.000,9.000 T2");
    ASSERT_EQ(file.Slots.size(), 2U);
    EXPECT_EQ(file.Slots[0].Line, 7);
    EXPECT_FALSE(file.Slots[0].Routed);
    EXPECT_FALSE(file.Slots[0].Curved());
    EXPECT_EQ(file.Slots[0].Segments[0].To.X, Millimetres(3.0));
    // A route has the line of its M15, where the tool goes down, not that of the G00 move before
    // it or of its first cut.
    EXPECT_EQ(file.Slots[1].Line, 10);
    EXPECT_EQ(file.Slots[1].Tool, 2);
    ASSERT_EQ(file.Slots[1].Segments.size(), 2U);
    EXPECT_TRUE(file.Slots[1].Curved());
    EXPECT_EQ(file.Slots[1].Segments[1].Centre.Y, Millimetres(6.0));
}

// A coordinate after M16 without G05 only moves the router, as the format
// says: a user who meant a hole hears of it at its line, and one who
// returned to drilling (G05) hears nothing.
TEST(DrillCodes, ACoordinateRoutedWithTheToolUpIsAWarning)
{
    const std::string route = Metric + "G00X0Y0\nM15\nG01X5.0Y0\nM16\n";
    const struct {
        std::string After;
        const char* Holes;
        std::vector<std::string> Notes;
    } cases[] = {
        {"X7.0Y7.0\nM30\n",
         "",
         {"warning: f.drl:11: a coordinate in route mode with the tool up (after M16 or G00, before G05) is a "
          "move, not a hole: G05 before it drills it"}},
        {"X7.0Y7.0\nX8.0Y8.0\nG05\nX9.0Y9.0\nM30\n",
         "9.000,9.000 T1",
         {"warning: f.drl:11: 2 coordinates in route mode with the tool up (after M16 or G00, before G05), the "
          "first here, are moves, not holes: G05 before them drills them"}},
        {"G05\nX7.0Y7.0\nM30\n", "7.000,7.000 T1", {}},
        {"G00X7.0Y7.0\nM15\nX8.0Y8.0\nM16\nG05\nM30\n", "", {}}, // the tool down: routed, no warning
    };
    for (const auto& c : cases) {
        DrillFile file;
        std::string error;
        ASSERT_TRUE(Read(route + c.After, file, error)) << error;
        EXPECT_EQ(Holes(file), c.Holes) << c.After;
        EXPECT_EQ(file.Notes, c.Notes) << c.After;
    }
}

TEST(DrillCodes, AHeaderLineOfNoKnownSettingIsNotedNotRefused)
{
    DrillFile file;
    std::string error;
    ASSERT_TRUE(Read("M48\nMETRIC,TZ\nMYCAMSETTING\nT1C0.8\n%\nT1\nX1.0Y1.0\nM30\nX5.0Y5.0\n", file, error)) << error;
    EXPECT_EQ(file.Hits.size(), 1U);
    EXPECT_EQ(file.Notes,
              (std::vector<std::string>{"f.drl: header line 3 set nothing this reader knows; they move no hole",
                                        "f.drl: 1 line after the end of the program (M30) not read"}));
}

// A tape of another writer in EIA or even parity reads as its text does.
TEST(DrillCodes, EveryReaderDecodesTapes)
{
    const std::string text = "M48\nINCH,LZ\nT1C0.035\n%\nT1\nX01Y02\nM30\n";
    // The first tape is in EIA, the second in even parity with CR LF line ends. Read names no
    // coding, so the reader has to find it from the bytes.
    for (const tapereference::Coding& coding :
         {tapereference::Coding{true, false, false}, tapereference::Coding{false, true, true}}) {
        DrillFile file;
        std::string error;
        ASSERT_TRUE(Read(tapereference::Encode(text, coding), file, error)) << error;
        // Under INCH,LZ the first two digits are whole inches: X01 is 1 inch or 25.4 mm, and Y02
        // is 2 inches or 50.8 mm.
        EXPECT_EQ(Holes(file), "25.400,50.800 T1");
    }
}

} // namespace
} // namespace tarvolk::excellon
