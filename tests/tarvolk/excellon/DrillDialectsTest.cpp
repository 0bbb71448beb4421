// The constructs of the long tail of drill-file writers, each read as its
// writer means it: the units of the first format and on the M71/M72 line,
// a header on one line, tools sized by comments, the tools' order where
// none is selected, units from comments and from --units; and what is
// still refused says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/job/ExcellonImport.h"

namespace tarvolk {
namespace {

// The holes as "X,Y D" in millimetres, to a micrometre.
std::string Holes(const ImportResult& result)
{
    std::string text;
    for (const ListedHole& h : result.Holes) {
        char hole[80];
        // The diameter is printed and not the tool number, since many of these cases turn on how a
        // tool got its size: 12 mil shows as 0.305.
        std::snprintf(hole, sizeof hole, "%s%.3f,%.3f %.3f", text.empty() ? "" : " ", h.X.Value, h.Y.Value,
                      h.Diameter.Value);
        text += hole;
    }
    return text;
}

// Ends each note with a line break, so that one find searches them all and a failing case prints
// them one to a line.
std::string Joined(const std::vector<std::string>& notes)
{
    std::string all;
    for (const std::string& note : notes) {
        all += note + "\n";
    }
    return all;
}

ImportOptions Slots(SlotChoice choice)
{
    ImportOptions options;
    options.Slots.Choice = choice;
    return options;
}

ImportOptions Units(std::optional<LengthUnit> units)
{
    ImportOptions options;
    options.Units = units;
    return options;
}

const std::string InchComments =
    ";T01 Holesize 1. = 12.000000 Tolerance = +0.000000/-0.000000 PLATED MILS Quantity = 2\n"
    ";T02 Holesize 2. = 40.000000 Tolerance = +0.000000/-0.000000 NON_PLATED MILS Quantity = 1\n";

// Unlike InchComments, these lines give no T number; the tools are still T1 and T2, in the order
// of the lines. A body after them can do without T codes, as M00 then moves on to the next tool.
const std::string MetricComments =
    ";   Holesize 1. = 0.200000 Tolerance = +0.000000/-0.000000 PLATED MM Quantity = 2\n"
    ";   Holesize 2. = 1.000000 Tolerance = +0.000000/-0.000000 NON_PLATED MM Quantity = 1\n";

TEST(DrillDialects, EachWritersConstructReadsAsMeant)
{
    // In the row of M71 and M72 lines, TZ takes three decimals from the right, so X1000 is 1 mm,
    // while LZ after M72 takes three integer digits from the left, so X001 is 1 inch and Y0005 is
    // 0.5 inch. In the row of the one-line header, T2C.02 both defines T2 and selects it. In the
    // last row 0.0118 inch and 12 mil are 0.2 mil apart, which passes as rounding, and the
    // definition's 0.300 mm is kept.
    const struct {
        const char* Name;
        std::string Text;
        // The rows with Units show the order of precedence: the file's own INCH line stands over
        // the option, and the option stands over a comment that names the units.
        ImportOptions Options;
        const char* Holes; // X,Y diameter, mm
        const char* Note;  // in the notes; "" for none
    } cases[] = {
        {"M70 is inches in the first format, M71 millimetres",
         "M48\nFMAT,1\nINCH,TZ\nT1C0.02\n%\nT1\nM70\nX1.0Y0.5\nM71\nX1.0Y0.5\nM30\n",
         {},
         "25.400,12.700 0.508 1.000,0.500 0.508",
         ""},
        {"units and zeros on the M71 and M72 lines",
         "M48\nM71,TZ\nT1C0.8\n%\nT1\nX1000Y500\nM72,LZ\nX001Y0005\nM30\n",
         {},
         "1.000,0.500 0.800 25.400,12.700 0.800",
         ""},
        {"a whole header on one line, tools in the body, a slot",
         "% M48 INCH,LZ\nT1C.014F095S300\nX01Y02\nX015Y02G85X02Y02\nT2C.02\nX03Y03\nM30\n", Slots(SlotChoice::Skip),
         "25.400,50.800 0.356 76.200,76.200 0.508", "left out 1 slot (G85) (--slots skip), at line 4"},
        {"a lone / in the header; M71 after it sizes the tools defined before",
         "M48\n/\nT01C.864\n%\nM71\nT01\nX1.5Y2.5\nM30\n",
         {},
         "1.500,2.500 0.864",
         ""},
        {"no header, tools sized and numbered by comments",
         InchComments + "%\nG90\nT01\nX1.0Y1.0\nX1.5Y1.0\nT02\nX2.0Y2.0\nM30\n",
         {},
         "25.400,25.400 0.305 38.100,25.400 0.305 50.800,50.800 1.016",
         "2 tools (T1 to T2) sized by the writer's comments, lines 1 to 2; the hole counts they give agree"},
        {"no tool selected: the comments' order, changing at M00",
         MetricComments + "%\nG90\nX10.0Y10.0\nX12.0Y10.0\nM00\nX20.0Y20.0\nM30\n",
         {},
         "10.000,10.000 0.200 12.000,10.000 0.200 20.000,20.000 1.000",
         "no tool is selected in the file; T1 to T2 follow the order of the comments that size them, changing at "
         "each M00"},
        {"a feed rate alone on a line",
         "M48\nMETRIC,TZ\nT1C1.0\n%\nT1\nF1\nX1.0Y1.0\nM30\n",
         {},
         "1.000,1.000 1.000",
         ""},
        {"a comment that names the units",
         "M48\n;FORMAT={-:-/ absolute / metric / decimal}\nT1C0.8\n%\nT1\nX10.5Y2.0\nM30\n",
         {},
         "10.500,2.000 0.800",
         "z.drl: read in millimetres, as the writer's comment at line 2 says"},
        {"no units named: inches, said",
         "M48\nT1C0.03\n%\nT1\nX1.5Y2.0\nM30\n",
         {},
         "38.100,50.800 0.762",
         "z.drl: names no units (METRIC, INCH, M71 or M72); read in inches (--units mm or --units inch says "
         "otherwise)"},
        {"--units settles a file that names none", "M48\nT1C0.8\n%\nT1\nX10.5Y2.0\nM30\n",
         Units(LengthUnit::Millimetre), "10.500,2.000 0.800", ""},
        {"--units over a comment", "M48\n;FORMAT={-:-/ absolute / inch / decimal}\nT1C0.8\n%\nT1\nX10.5Y2.0\nM30\n",
         Units(LengthUnit::Millimetre), "10.500,2.000 0.800", ""},
        {"--units under the file's own units line", "M48\nINCH\nT1C0.03\n%\nT1\nX1.5Y2.0\nM30\n",
         Units(LengthUnit::Millimetre), "38.100,50.800 0.762", "z.drl: --units mm not taken: the file names its units"},
        {"tool comments' units: millimetres",
         MetricComments + "%\nT1\nX10.0Y10.0\nX12.0Y10.0\nT2\nX20.0Y20.0\nM30\n",
         {},
         "10.000,10.000 0.200 12.000,10.000 0.200 20.000,20.000 1.000",
         "z.drl: names no units; read in millimetres, the units of its tool comments (line 1; --units says "
         "otherwise)"},
        {"a tool sized twice by its comments: the first stands",
         ";T01 Holesize 1. = 12.000000 PLATED MILS Quantity = 1\n;T01 Holesize 2. = 40.000000 PLATED MILS Quantity = "
         "1\n%\nG90\nT01\nX1.0Y1.0\nM30\n",
         {},
         "25.400,25.400 0.305",
         "warning: z.drl:2: the comment sizes T1 1.016 mm, and the comment at line 1 0.3048 mm, which is taken"},
        {"a comment's size against the file's definition: the definition stands",
         "M48\n;T01 Holesize 1. = 0.500000 PLATED MM Quantity = 1\nINCH\nT01C0.040\n%\nT01\nX1.0Y1.0\nM30\n",
         {},
         "25.400,25.400 1.016",
         "warning: z.drl:2: the comment sizes T1 0.50 mm, and the file's definition at line 4 1.016 mm, which is "
         "taken"},
        {"a comment rounded to the mil agrees with the definition",
         "M48\n;T01 Holesize 1. = 12.000000 PLATED MILS Quantity = 1\nINCH\nT01C0.0118\n%\nT01\nX1.0Y1.0\nM30\n",
         {},
         "25.400,25.400 0.300",
         ""},
    };
    for (const auto& c : cases) {
        ImportResult result;
        std::string error;
        // ASSERT ends the test at a case that does not read, since there would be no result to
        // compare; the checks after it let the other cases run on.
        ASSERT_TRUE(ImportExcellon(c.Text, "z.drl", result, error, c.Options)) << c.Name << ": " << error;
        EXPECT_EQ(Holes(result), c.Holes) << c.Name;
        const std::string notes = Joined(result.Notes);
        // An empty Note rules out notes on the file as a whole, such as those on its units, which
        // have the file name, a colon and a blank; notes without this do not fail the case.
        if (std::string(c.Note).empty()) {
            EXPECT_EQ(notes.find("z.drl: "), std::string::npos) << c.Name << ":\n" << notes;
        } else {
            // The note may stand anywhere among the others, so a case gives just the one it is
            // about.
            EXPECT_NE(notes.find(c.Note), std::string::npos) << c.Name << ":\n" << notes;
        }
    }
}

// The comments say whether each tool is plated, and how many holes it
// drills: a count that disagrees is a warning with the comment's line.
TEST(DrillDialects, ToolCommentsGivePlatingAndCountsThatCheckTheReading)
{
    const std::string text = InchComments + "%\nG90\nT01\nX1.0Y1.0\nT02\nX2.0Y2.0\nX3.0Y3.0\nM30\n";
    excellon::DrillFile file;
    std::string error;
    ASSERT_TRUE(excellon::ReadDrillText(text, "q.drl", {}, file, error)) << error;
    ASSERT_EQ(file.Tools.size(), 2U);
    EXPECT_EQ(file.Tools.at(1).Plated, true);
    EXPECT_EQ(file.Tools.at(2).Plated, false);
    // A tool that only a comment sizes has the line of that comment as its own.
    EXPECT_EQ(file.Tools.at(2).Line, 2);
    EXPECT_DOUBLE_EQ(file.Tools.at(2).Diameter->Value, 1.016);
    const std::string notes = Joined(file.Notes);
    EXPECT_NE(notes.find("warning: q.drl:1: the comment gives T1 2 holes, and the file drills 1 with it"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("warning: q.drl:2: the comment gives T2 1 hole, and the file drills 2 with it"),
              std::string::npos)
        << notes;
    // A header's own definition stands; the comment adds what it does not say.
    ASSERT_TRUE(excellon::ReadDrillText("M48\nINCH\n" + InchComments + "T1C0.02\n%\nT1\nX1.0Y1.0\nX1.5Y1.0\nM30\n",
                                        "q.drl", {}, file, error))
        << error;
    // T1C0.02 is 0.508 mm and stands over the comment's 12 mil, 0.3048 mm. PLATED is still taken
    // from the comment, because the definition says nothing of plating.
    EXPECT_DOUBLE_EQ(file.Tools.at(1).Diameter->Value, 0.508);
    EXPECT_EQ(file.Tools.at(1).Plated, true);
    // Where the tools follow the comments, a count that disagrees says the reading is off.
    ASSERT_TRUE(excellon::ReadDrillText(MetricComments + "%\nX10.0Y10.0\nM00\nX12.0Y10.0\nX20.0Y20.0\nM30\n", "q.drl",
                                        {}, file, error))
        << error;
    // This text has no T code, so the one M00 after the first hole leaves the other two holes to
    // T2, whose comment gives it 1.
    EXPECT_NE(Joined(file.Notes).find("warning: q.drl:2: the comment gives T2 1 hole, and the file drills 2"),
              std::string::npos);
}

TEST(DrillDialects, WhatStaysRefusedSaysWhy)
{
    const struct {
        std::string Text;
        ImportOptions Options;
        const char* Error;
    } cases[] = {
        {"M48\nINCH,TZ\nT1C0.02\n%\nT1\nM70\nX1.0Y0.5\n",
         {},
         "r.drl:6: 'M70': M70 alone selects inches in the first format (FMAT,1), and this file is in the second"},
        {"M48\nM71,XZ\n", {}, "r.drl:2: 'M71,XZ': a units code (M71, M72) stands alone or is followed by LZ or TZ"},
        {"%M48HEADER\n",
         {},
         "r.drl:1: '%M48HEADER': a header on one line is M48 and its units (INCH,LZ, METRIC,TZ,000.000, M71, M72)"},
        {"%T1\n", {}, "r.drl:1: '%T1': not a code of drill text"},
        {"M48\nMETRIC\nT1C1.0\n%\nT1\nF1X2\n", {}, "r.drl:6: 'F1X2': a feed rate (F) is a number alone"},
        // A file of routes alone has no holes, its routes named as ever.
        {"M48\nMETRIC,TZ\nT1C1.0\n%\nT1\nF1\nG00X0Y0\nM15\nG01X10.0Y0\nM16\nM30\n",
         {},
         "r.drl: 1 route at line 8, which is no hole: --slots drill drills each straight one as a row of hits, "
         "--slots skip leaves them out"},
        {"M48\nMETRIC,TZ\nT1C1.0\n%\nT1\nF1\nG00X0Y0\nM15\nG01X10.0Y0\nM16\nM30\n", Slots(SlotChoice::Skip),
         "r.drl: no holes: the file drills none"},
        // Comments that size no tool (no units) leave the tool without a diameter.
        {";T01 Holesize 1. = 12.000000\n%\nT01\nX1.0Y1.0\nM30\n", {}, "r.drl:4: tool T1 has no diameter in the file"},
    };
    for (const auto& c : cases) {
        ImportResult result;
        std::string error;
        // These cases have no name, so the text itself is printed to tell which one was read when
        // it should have been refused.
        EXPECT_FALSE(ImportExcellon(c.Text, "r.drl", result, error, c.Options)) << c.Text;
        EXPECT_EQ(error, c.Error);
    }
}

} // namespace
} // namespace tarvolk
