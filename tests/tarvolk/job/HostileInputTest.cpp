// Bad drill text as an attacker or a careless exporter writes it: one
// reader for our programs and other writers' files gives the same answer
// for the same file, never allocates by a number it read, and says what is
// wrong.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ReadBack.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/job/ExcellonImport.h"
#include "tools/tarvolk/job/HoleList.h"
#include "tools/tarvolk/report/ProgramStats.h"

namespace tarvolk {
namespace {

const std::string Header = "M48\nMETRIC,LZ,000.00\nT1C0.80\n%\n";

// Nothing is put between the copies, so the line must bring its own newline.
std::string Repeats(int lines, const std::string& line)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += line;
    }
    return text;
}

TEST(HostileInput, ImportAndMapGiveTheSameAnswer)
{
    struct Case {
        const char* Name;
        std::string Text;
        int Line;
        const char* Reason;
    };
    const Case cases[] = {
        {"a repeat before any hole", Header + "T1\nR5X00100\nM30\n", 6, "a repeat code before any hole"},
        {"a negative repeat count", Header + "T1\nX00100Y00100\nR-5X00100\nM30\n", 7,
         "a repeat count must be from 1 to 200000, not -5"},
        {"a repeat count of 0", Header + "T1\nX00100Y00100\nR0X00100\nM30\n", 7,
         "a repeat count must be from 1 to 200000, not 0"},
        {"a repeat count past the hole limit", Header + "T1\nX00100Y00100\nR999999999X00001\nM30\n", 7,
         "a repeat count must be from 1 to 200000, not 999999999"},
        {"repeats that add up past the hole limit",
         Header + "T1\nX00100Y00100\n" + Repeats(50, "R100000X00001\n") + "M30\n", 8,
         "the repeat makes more than 200000 holes, the most a job can drill"},
    };
    for (const Case& c : cases) {
        ImportResult imported;
        std::string error;
        EXPECT_FALSE(ImportExcellon(c.Text, "f.drl", imported, error)) << c.Name;
        // rfind from position 0 can match only at the start, so this tests a prefix: file name,
        // line number and the opening quote of the refused text.
        EXPECT_EQ(error.rfind("f.drl:" + std::to_string(c.Line) + ": '", 0), 0U) << c.Name << ": " << error;
        EXPECT_NE(error.find(std::string("': ") + c.Reason), std::string::npos) << c.Name << ": " << error;
        excellon::DrillFile program;
        // The second reader gets the same text; 5 is the digit count of the 000.00 format. The
        // error string is used again, and a message left over from the import would fail the check
        // for the "program:" prefix.
        EXPECT_FALSE(readback::ReadOurs(c.Text, 5, program, error)) << c.Name;
        EXPECT_EQ(error.rfind("program:" + std::to_string(c.Line) + ": '", 0), 0U) << c.Name << ": " << error;
        EXPECT_NE(error.find(std::string("': ") + c.Reason), std::string::npos) << c.Name << ": " << error;
    }
}

TEST(HostileInput, TheHoleLimitItselfIsReachedExactly)
{
    // One hole and 199999 repeats of it make 200000, the limit itself, which both readers must
    // accept.
    const std::string text = Header + "T1\nX00100Y00100\nR199999X00001\nM30\n";
    ImportResult imported;
    std::string error;
    ASSERT_TRUE(ImportExcellon(text, "f.drl", imported, error)) << error;
    EXPECT_EQ(imported.Holes.size(), 200000U);
    excellon::DrillFile program;
    ASSERT_TRUE(readback::ReadOurs(text, 5, program, error)) << error;
    EXPECT_EQ(program.Hits.size(), 200000U);
    const std::string past = Header + "T1\nX00100Y00100\nR199999X00001\nX00200Y00200\nM30\n";
    EXPECT_FALSE(ImportExcellon(past, "f.drl", imported, error));
    EXPECT_EQ(error, "f.drl:8: 'X00200Y00200': more than 200000 holes, the most a job can drill");
    EXPECT_FALSE(readback::ReadOurs(past, 5, program, error));
}

TEST(HostileInput, ImportedDiametersAndCoordinatesAreChecked)
{
    struct Case {
        std::string Text;
        // Compared whole, so it also fixes the line number and how much of the line is quoted.
        std::string Error;
    };
    // Both limits come from the largest signed 32-bit number, 2147483647: in micrometres for a
    // diameter, in steps of 0.01 mm for a coordinate. X30000000.0 would be 3000000000 steps and is
    // refused. The 400 nines are more than a double can hold; the message quotes 80 characters of
    // that line, the X and 79 nines, then three dots.
    const Case cases[] = {
        {"M48\nMETRIC\nT1C-0.8\n%\nT1\nX001Y001\nM30\n", "f.drl:3: the diameter must be greater than 0"},
        {"M48\nMETRIC\nT1C0\n%\nT1\nX001Y001\nM30\n", "f.drl:3: the diameter must be greater than 0"},
        {"M48\nMETRIC\nT1C100000000000\n%\nT1\nX001Y001\nM30\n",
         "f.drl:3: the diameter is beyond the driver's largest, 2147483.647 mm"},
        {"M48\nMETRIC\nT1C0.8\n%\nT1\nX" + std::string(400, '9') + ".0Y001\nM30\n",
         "f.drl:6: 'X" + std::string(79, '9') +
             "...': the coordinate is beyond 21474836.47 mm, what the driver's "
             "units hold"},
        {"M48\nMETRIC\nT1C0.8\n%\nT1\nX30000000.0Y001\nM30\n",
         "f.drl:6: 'X30000000.0Y001': the coordinate is beyond 21474836.47 mm, what the driver's units hold"},
        {"", "f.drl: no holes: the file is empty"},
        {"%\n", "f.drl: no holes: the file drills none"},
        {"M48\nMETRIC\nT1C0.8\n", "f.drl: no holes: the file ends inside its header (M48 without %): it is cut off"},
        {"M48\nMETRIC\nT1C0.8\n%\nT1\nX\x01Y1\nM30\n", "f.drl:6: 'X\\x01Y1': a coordinate is malformed"},
    };
    for (const Case& c : cases) {
        ImportResult imported;
        std::string error;
        EXPECT_FALSE(ImportExcellon(c.Text, "f.drl", imported, error)) << c.Error;
        EXPECT_EQ(error, c.Error);
    }
}

// Found by the program reader's fuzz target: 320 steps of 42099990999902035
// from -9219898028878555465 overflowed 64 bits. Far positions are refused
// before a repeat of them is made.
TEST(HostileInput, ARepeatPastWhatUnitsHoldIsRefused)
{
    // In the first text the start itself is too far. In the second the start is near and the step
    // is too far; 199999 such steps would not fit 64 bits either.
    for (const std::string& text : {std::string("%\nT35\nX-900000000000000000Y1\nR320Y-042099990999902035\nM30\n"),
                                    std::string("%\nT35\nX00001Y1\nR199999X-099999999999999999\nM30\n")}) {
        excellon::DrillFile program;
        std::string error;
        EXPECT_FALSE(readback::ReadOurs(text, 5, program, error)) << text;
        // Searched for, not compared whole, because the two texts are refused at different lines.
        EXPECT_NE(error.find("the coordinate is beyond 2147483647 mm, what the driver's units hold"), std::string::npos)
            << error;
    }
}

TEST(HostileInput, AProgramWithoutItsEndIsWarnedOfOnImportAndFlaggedForTheMap)
{
    const std::string text = Header + "T1\nX00100Y00100\n";
    ImportResult imported;
    std::string error;
    ASSERT_TRUE(ImportExcellon(text, "f.drl", imported, error)) << error;
    // A missing end does not fail the import, it leaves a note. Comparing the whole vector also
    // shows that there is no second note.
    EXPECT_EQ(imported.Notes, std::vector<std::string>{"warning: f.drl has no end code (M30): it may be cut off"});
    excellon::DrillFile program;
    ASSERT_TRUE(readback::ReadOurs(text, 5, program, error)) << error;
    EXPECT_FALSE(program.Ended);
    // Without the closing % the header stays open. The read still succeeds, with no holes, so a
    // caller has to look at HeaderOpen.
    ASSERT_TRUE(readback::ReadOurs("M48\nMETRIC,LZ,000.00\nT1C0.80\n", 5, program, error)) << error;
    EXPECT_TRUE(program.HeaderOpen);
    // The same object is read into again: HeaderOpen was true after the last call and must be
    // false now, so a read may not keep flags from the one before.
    ASSERT_TRUE(readback::ReadOurs(text + "M30\n", 5, program, error)) << error;
    EXPECT_TRUE(program.Ended);
    EXPECT_FALSE(program.HeaderOpen);
}

TEST(HostileInput, AToolWithoutADefinitionIsRefusedOnImportAndHasNoDiameterForTheMap)
{
    // The driver itself writes such holes (job entries outside the header's
    // tools), so the map reads them; an imported hole needs its diameter.
    const std::string text = Header + "T2\nX00100Y00100\nM30\n";
    ImportResult imported;
    std::string error;
    EXPECT_FALSE(ImportExcellon(text, "f.drl", imported, error));
    EXPECT_EQ(error, "f.drl:6: tool T2 has no diameter in the file");
    excellon::DrillFile program;
    ASSERT_TRUE(readback::ReadOurs(text, 5, program, error)) << error;
    ASSERT_EQ(program.Hits.size(), 1U);
    EXPECT_EQ(program.Hits[0].Tool, 2);
    // The hit keeps tool number 2 while Tools has no entry for it, so code that wants the diameter
    // must be ready to find none.
    EXPECT_EQ(program.Tools.count(2), 0U);
}

TEST(HostileInput, AProgramWithoutToolDefinitionsKeepsItsToolNumbersAndNoDiameters)
{
    excellon::DrillFile program;
    std::string error;
    // There is no M48 header, only the % before the body. X00200 has no Y and still counts as a
    // hole, the second, drilled with T80.
    ASSERT_TRUE(readback::ReadOurs("%\nT35\nX00100Y00100\nT80\nX00200\nM30\n", 5, program, error)) << error;
    ASSERT_EQ(program.Hits.size(), 2U);
    EXPECT_EQ(program.Hits[1].Tool, 80);
    EXPECT_TRUE(program.Tools.empty());
}

TEST(HostileInput, AHoleListWithoutHolesIsAnErrorThatSaysWhy)
{
    struct Case {
        // A std::string, not a const char*, because one case holds a null byte and has to give its
        // length, 10.
        std::string Text;
        const char* Error;
    };
    // A first line passes as a header when its fields are words, as in x,y,diameter. A number, an
    // empty field, nan or inf makes it data, which is then refused under its line number. The
    // messages for a file without any data line carry no number.
    const Case cases[] = {
        {"", "h.csv: no holes: the file is empty"},
        {"x,y,diameter\n", "h.csv: no holes: only a header"},
        {"# nothing\n\n  \n", "h.csv: no holes: only comments and blank lines"},
        {"nan,1,0.3\n", "h.csv:1: not a number: 'nan,1,0.3'"},
        {"x,y,1\n", "h.csv:1: not a number: 'x,y,1'"},                    // a number: no header
        {"x,,diameter\n1,2,3\n", "h.csv:1: not a number: 'x,,diameter'"}, // an empty field: no header
        {"inf,y,d\n", "h.csv:1: not a number: 'inf,y,d'"},
        {std::string("a\0b,1,0.3\n", 10), "h.csv:1: not a number: 'a\\x00b,1,0.3'"},
        {"1,2,0.8\x1b[2J\n", "h.csv:1: not a number: '1,2,0.8\\x1B[2J'"},
    };
    for (const Case& c : cases) {
        HoleList list;
        std::string error;
        EXPECT_FALSE(ParseHoleList(c.Text, "h.csv", LengthUnit::Millimetre, list, error)) << c.Error;
        EXPECT_EQ(error, c.Error);
    }
}

// Spreadsheets saving "CSV UTF-8", and some editors, begin a file with a byte
// order mark: no part of the first line, for every reader.
TEST(HostileInput, AByteOrderMarkBeforeTheFirstLineIsSkipped)
{
    // The mark is kept apart from the texts because a hex escape takes in the hex digits after it:
    // \xBF written directly before 1,2 would read as one longer escape.
    const std::string mark = "\xEF\xBB\xBF";
    std::string error;
    // Once before data, where a mark left in place would spoil the number 1, and once before a
    // header, with CRLF line ends.
    for (const std::string& text : {mark + "1,2,0.8\n", mark + "x,y,diameter\r\n1,2,0.8\r\n"}) {
        HoleList list;
        ASSERT_TRUE(ParseHoleList(text, "h.csv", LengthUnit::Millimetre, list, error)) << error;
        ASSERT_EQ(list.Holes.size(), 1U);
        EXPECT_EQ(list.Holes[0].X.Value, 1.0);
    }
    ImportResult imported;
    ASSERT_TRUE(ImportExcellon(mark + "M48\nINCH,LZ\nT1C0.035\n%\nT1\nX01Y02\nM30\n", "o.drl", imported, error))
        << error;
    ASSERT_EQ(imported.Holes.size(), 1U);
    // LZ means leading zeros are kept, so Y02 is 2 in, and 2 * 25.4 is 50.8 mm. The small margin
    // is for the conversion in doubles.
    EXPECT_NEAR(imported.Holes[0].Y.Value, 50.8, 1e-9);
    excellon::DrillFile file;
    ASSERT_TRUE(excellon::ReadDrillText(mark + "M48\nINCH,LZ\n%\n", "o.drl", {}, file, error)) << error;
    EXPECT_EQ(file.ForeignReason, "line 2 'INCH,LZ' is not in this driver's dialect"); // nor hid the mark it
    // Only before the first line: elsewhere it is bytes that are not a number.
    HoleList list;
    EXPECT_FALSE(ParseHoleList("1,2,0.8\n" + mark + "3,4,0.8\n", "h.csv", LengthUnit::Millimetre, list, error));
    EXPECT_EQ(error, "h.csv:2: not a number: '\\xEF\\xBB\\xBF3,4,0.8'");
}

TEST(HostileInput, MessagesShowControlBytesEscaped)
{
    // The backslash is doubled, so a literal \x09 in the text cannot be mistaken for an escaped
    // tab.
    EXPECT_EQ(Printable("X1\tY\\2\r"), "X1\\x09Y\\\\2\\x0D");
    // The length 3 is given because the text starts with a null byte, where a plain literal would
    // end.
    EXPECT_EQ(Printable(std::string("\0\x7F\xFF", 3)), "\\x00\\x7F\\xFF");
    EXPECT_EQ(Printable(std::string(100, 'X')), std::string(80, 'X') + "...");
}

} // namespace
} // namespace tarvolk
