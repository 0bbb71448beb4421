// A number format the reader guesses is taken only where it gives a board
// that could be: otherwise the digits of the tool sizes, or the one other
// reading that does, or a refusal that names the options to choose with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/excellon/ScaleCheck.h"

namespace tarvolk::excellon {
namespace {

// Sizes written 000.02756 (3:5) and coordinates of 8 digits, no format named.
const std::string InchSizesTemplate = "M48\nINCH\nT1C000.02756\nT2C000.03937\n%\nT1\nX00275648Y00041663\n"
                                      "X00285648Y00041663\nX00295648Y00041663\nT2\nX00100000Y00100000\n"
                                      "X00400000Y00200000\nM30\n";
// Sizes written 000.40000, leading zeros left out: 6 and 7 digits.
const std::string MetricSizesTemplate = "M48\nMETRIC\nFMAT,1\nT01C000.40000\nT02C001.00000\n%\nT01\n"
                                        "X825800Y1109228\nX1079800Y1109228\nX1333800Y1109228\nT02\n"
                                        "X300000Y300000\nX5000000Y3500000\nM30\n";
// At the guess 2:4, the row of T1 overlaps itself, 19 of the 21 holes:
// nearly all; 3:3 gives a board of 749 x 241 mm, 4:2 one of 7.5 m.
const std::string InchOneReading = "M48\nINCH\nT1C0.040\nT2C0.125\n%\nT1\nX001000Y001000\nR18X000100\nT2\n"
                                   "X000500Y000500\nX030000Y010000\nM30\n";
// The same on a smaller board: 3:3 and 4:2 both give one.
const std::string InchChoices = "M48\nINCH\nT1C0.030\nT2C0.125\n%\nT1\nX010000Y010000\nR18X000100\nT2\n"
                                "X005000Y005000\nX012000Y008000\nM30\n";

// Joins the notes into one text, so a case can look for a phrase without knowing which note holds
// it. The newline after each note keeps a phrase from matching across two of them.
std::string AllNotes(const DrillFile& file)
{
    std::string notes;
    for (const std::string& note : file.Notes) {
        notes += note + "\n";
    }
    return notes;
}

// The --format of a case: none where it gives none.
std::optional<DigitPair> FormatGiven(const std::string& text)
{
    DigitPair digits;
    std::string error;
    // An empty text leaves the option unset, so ReadDrillText has to find the digits itself, from
    // the file or by a guess.
    if (text.empty()) {
        return std::nullopt;
    }
    // EXPECT and not ASSERT, since gtest's fatal assertions work only in functions that return
    // void. A text that does not parse is reported here, and the case runs on with whatever digits
    // holds.
    EXPECT_TRUE(ParseFormatOption(text, digits, error)) << error;
    return digits;
}

TEST(ScaleCheck, AGuessedFormatIsTakenOnlyAtAPlausibleScale)
{
    const struct {
        const char* Name;
        std::string Text;
        std::string Format; // --format
        double X;           // the first hole, mm
        // In InchOneReading the last hole's Y010000 is 10.000 inch at 3:3, so 254 mm, where the
        // guess 2:4 would give 25.4.
        double LastY;       // the last hole, mm
        // Set where the format kept has fewer digits than the coordinates, as 2:4 has 6 for the 8
        // of X00275648.
        bool Wider;         // warned of numbers wider than the format
        const char* Note;   // in the notes ("": nothing to find)
    } cases[] = {
        {"inch: the sizes' digits hold the coordinates", InchSizesTemplate, "", 2.75648 * 25.4, 2.0 * 25.4, false,
         "inch-or-mm: the file names no zeros (LZ, TZ) and no format; assumed LZ (trailing zeros left out), format "
         "3:5 inch, the digits its tool sizes are written in (000.02756), since coordinates have up to 8 digits, "
         "more than 2:4 holds, and coordinates start with 0 (--zeros and --format override)"},
        {"metric: leading zeros left out, in the sizes' digits", MetricSizesTemplate, "", 8.258, 35.0, false,
         "assumed TZ (leading zeros left out), format 3:5 metric, the digits its tool sizes are written in "
         "(000.40000), since coordinates have up to 7 digits, more than 3:3 holds, and coordinates shorter than 8 "
         "digits end in 0"},
        {"the one other reading that gives a board", InchOneReading, "", 25.4, 254.0, false,
         "assumed LZ (trailing zeros left out), format 3:3 inch, the one reading of its digits that gives a "
         "plausible board (749 x 241 mm), since read at a guess (LZ (trailing zeros left out), format 2:4 inch) 19 "
         "of the 21 holes overlap another of their tool (--zeros and --format override)"},
        {"--format settles it", InchChoices, "3:3", 254.0, 203.2, false,
         "assumed LZ (trailing zeros left out), format 3:3"},
        {"without the sizes' digits a guess at a plausible scale stays, said truly",
         "M48\nMETRIC\nT01C0.4\n%\nT01\nX825800Y1109228\nX1079800Y1109228\nX300000Y3500000\nM30\n", "", 825.8, 350.0,
         true, "assumed LZ (trailing zeros left out), format 3:3 metric, since no coordinate has fewer than 6 digits"},
        {"a template of sizes that does not hold the coordinates is not the format",
         "M48\nINCH\nT1C00.0276\n%\nT1\nX00275648Y00041663\nX00375648Y00141663\nM30\n", "", 0.275648 * 25.4,
         0.141663 * 25.4, true, "more digits than the format's 6"},
        {"nor is one the file's own format overrides",
         "M48\n;FILE_FORMAT=2:4\nINCH,LZ\nT1C000.02756\n%\nT1\nX00275648Y00041663\nX00375648Y00141663\nM30\n", "",
         0.275648 * 25.4, 0.141663 * 25.4, true, "more digits than the format's 6"},
        {"sizes without a padded template say nothing",
         "M48\nINCH\nT1C0.02756\n%\nT1\nX00275648Y00041663\nX00375648Y00141663\nM30\n", "", 0.275648 * 25.4,
         0.141663 * 25.4, true, "more digits than the format's 6"},
        {"most holes overlapping at a board's size is a guess kept, and said",
         "M48\nINCH\nT1C0.040\nT2C0.125\n%\nT1\nX001000Y001000\nR7X000100\nT2\nX000500Y000500\nX030000Y010000\nM30\n",
         "", 2.54, 25.4, false,
         "assumed LZ (trailing zeros left out), format 2:4 inch, since coordinates start with 0; but at this reading "
         "8 of the 10 holes overlap another of their tool: unless they are slots written as hits, the scale is "
         "wrong, and they lie apart under --format 3:3 --zeros lz (a board of 749 x 241 mm)"},
        {"a slot of hits among holes apart is a board",
         "M48\nINCH,TZ\nT1C0.04\nT2C0.03\n%\nT1\nX1Y1\nR7X100\nT2\nX5000Y5000\nX5000Y10000\nX10000Y5000\n"
         "X10000Y10000\nX15000Y5000\nX15000Y10000\nX20000Y5000\nX20000Y10000\nX25000Y5000\nM30\n",
         "", 0.0001 * 25.4, 0.5 * 25.4, false, ""},
    };
    for (const auto& c : cases) {
        ReadOptions options;
        options.Format = FormatGiven(c.Format);
        DrillFile file;
        std::string error;
        // Fatal, because the next lines take the first and last of Hits, which is undefined for an
        // empty list. The name passed here is the one that opens the first case's note.
        ASSERT_TRUE(ReadDrillText(c.Text, "inch-or-mm", options, file, error)) << c.Name << ": " << error;
        EXPECT_NEAR(file.Hits.front().At.X.Value, c.X, 1e-9) << c.Name;
        EXPECT_NEAR(file.Hits.back().At.Y.Value, c.LastY, 1e-9) << c.Name;
        const std::string notes = AllNotes(file);
        // A piece of the notes is enough, so other notes may stand beside it. An empty Note is
        // found at 0 in any text, which lets the case with nothing to find pass this line.
        EXPECT_NE(notes.find(c.Note), std::string::npos) << c.Name << "\n" << notes;
        // Checks both ways: the warning has to be there when Wider is set and absent when it is
        // not. The reasons for a format say "8 digits, more than 2:4 holds", which does not
        // contain "more digits", so they are not taken for the warning.
        EXPECT_EQ(notes.find("more digits") != std::string::npos, c.Wider) << c.Name << "\n" << notes;
    }
}

// Refusals are compared word for word, since the message tells the user which options to give. In
// InchChoices X runs from 5 to 12 inch at 3:3, which is 178 mm, and from 50 to 120 inch at 4:2,
// which is 1778 mm; both are under 2 m, so neither can be preferred.
TEST(ScaleCheck, AScaleNoReadingSettlesIsRefusedWithTheChoices)
{
    const struct {
        const char* Name;
        // In the 12.7 m case X5000000 and X100000 at 2:4 are 500 and 10 inch, a span of 490 inch
        // or 12446 mm. Each further decimal place divides that by ten: 1245 mm at 2:5, 124 mm at
        // 1:6.
        std::string Text;
        std::string Format; // --format
        // With --format 2:4 given only the zeros can vary, and every coordinate of InchChoices has
        // 6 digits, the full width of 2:4. Both kinds of zeros then read the same, so no second
        // reading helps and the message names --zeros alone.
        const char* Error;
    } cases[] = {
        {"two readings give a board", InchChoices, "",
         "c.drl: the file names no zeros (LZ, TZ) and no format, and read at a guess (LZ (trailing zeros left out), "
         "format 2:4 inch) 19 of the 21 holes overlap another of their tool: the scale is wrong; say which reading "
         "the writer means: --format 3:3 --zeros lz (a board of 178 x 127 mm), --format 4:2 --zeros lz (a board of "
         "1778 x 1270 mm)"},
        {"the zeros named, the digits not: a board of 12.7 m",
         "M48\nINCH,TZ\nT1C0.03\n%\nT1\nX5000000Y100000\nX100000Y200000\nX2500000Y250000\nM30\n", "",
         "c.drl: the file names no format, and read at a guess (TZ (leading zeros left out), format 2:4 inch) the "
         "holes span 12446 mm, more than 2 m: the scale is wrong; say which reading the writer means: --format 2:5 "
         "(a board of 1245 x 38.1 mm), --format 1:6 (a board of 124 x 3.81 mm)"},
        {"the digits given, the zeros guessed: those the digits leave", InchChoices, "2:4",
         "c.drl: the file names no zeros (LZ, TZ), and read at a guess (LZ (trailing zeros left out), format 2:4 "
         "inch) 19 of the 21 holes overlap another of their tool: the scale is wrong, and no other reading of its "
         "digits gives a plausible board; give the writer's zeros with --zeros lz or tz"},
        {"no reading gives one", "M48\nMETRIC,TZ\nT1C0.1\n%\nT1\nX1Y1\nX5Y5\nM30\n", "",
         "c.drl: the file names no format, and read at a guess (TZ (leading zeros left out), format 3:3 metric) all "
         "holes lie within 0.004 mm, less than any board: the scale is wrong, and no other reading of its digits "
         "gives a plausible board; give the writer's format with --format I:D and --zeros lz or tz"},
    };
    for (const auto& c : cases) {
        ReadOptions options;
        options.Format = FormatGiven(c.Format);
        DrillFile file;
        std::string error;
        // Not fatal, so the later cases still run when one text is read without a refusal.
        EXPECT_FALSE(ReadDrillText(c.Text, "c.drl", options, file, error)) << c.Name;
        EXPECT_EQ(error, c.Error) << c.Name;
    }
}

// Builds a file without any text to parse, so Implausible can be tried on exact millimetres. All
// holes share tool 1, the one entry in Tools, because overlap is counted among holes of the same
// tool.
DrillFile Board(const std::vector<Position>& holes, double diameter)
{
    DrillFile file;
    file.Tools[1] = DrillTool{Millimetres(diameter), 1, {}};
    file.Hits.reserve(holes.size());
    for (const Position& at : holes) {
        file.Hits.push_back({at, 1, 1});
    }
    return file;
}

Position At(double x, double y) { return {Millimetres(x), Millimetres(y)}; }

// A row of n holes, pitch apart, from (x, y).
std::vector<Position> Row(double x, double y, double pitch, int n)
{
    std::vector<Position> row;
    row.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Each place is computed from the start, not from the hole before, so rounding does not
        // add up along the row. A pitch of 0 gives n hits at one position.
        row.push_back(At(x + pitch * i, y));
    }
    return row;
}

// Takes a by value, so appending b leaves the caller's row as it was.
std::vector<Position> operator+(std::vector<Position> a, const std::vector<Position>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cases stand in pairs on either side of a limit: 1 mm and 0.999 mm, 2000 mm and 2001 mm, a
// pitch of 1 and 0.99 for a 1 mm tool. Overlap is reported for 8 of 15 holes but not for 8 of 16,
// so it takes more than half, and 7 overlapping holes pass even among 9.
TEST(ScaleCheck, WhatNoBoardLooksLike)
{
    const struct {
        const char* Name;
        DrillFile File;
        // The board from (0, 0) to (2000, 1) passes although its diagonal is slightly over 2000
        // mm: width and height are judged apart.
        const char* Says;
    } cases[] = {
        {"one hole", Board({At(5, 5)}, 1), ""},
        {"one position drilled again and again", Board(Row(5, 5, 0, 100), 1), ""},
        {"a board of 1 mm", Board({At(0, 0), At(1, 0)}, 0.1), ""},
        {"under 1 mm", Board({At(0, 0), At(0, 0.999)}, 0.1), "all holes lie within 0.999 mm, less than any board"},
        {"a board of 2 m", Board({At(0, 0), At(2000, 1)}, 1), ""},
        {"over 2 m", Board({At(0, 0), At(0, 2001)}, 1), "the holes span 2001 mm, more than 2 m"},
        {"holes 0.99 of their size apart", Board(Row(0, 0, 0.99, 9), 1), "9 of the 9 holes overlap"},
        {"holes their size apart touch", Board(Row(0, 0, 1, 9), 1), ""},
        {"overlapping diagonally", Board(Row(0, 0, 0.7, 5) + Row(0.35, 0.6, 0.7, 5), 1), "10 of the 10 holes"},
        {"a slot of 8 hits and 8 holes apart", Board(Row(0, 0, 0.2, 8) + Row(0, 10, 5, 8), 1), ""},
        {"a slot of 8 hits and 7 holes apart", Board(Row(0, 0, 0.2, 8) + Row(0, 10, 5, 7), 1),
         "8 of the 15 holes overlap another of their tool"},
        {"7 overlapping are too few to judge", Board(Row(0, 0, 0.2, 7) + Row(0, 10, 5, 2), 1), ""},
    };
    for (const auto& c : cases) {
        const std::string says = Implausible(c.File);
        // Found at 0 means that the text begins with Says, which leaves its ending free. Any text
        // begins with an empty Says, so the next line also requires that both are empty or neither
        // is.
        EXPECT_EQ(says.find(c.Says), 0U) << c.Name << ": " << says;
        EXPECT_EQ(says.empty(), std::string(c.Says).empty()) << c.Name << ": " << says;
    }
}

} // namespace
} // namespace tarvolk::excellon
