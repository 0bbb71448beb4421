/*
 * Composes the whole program in output order, with the format style deciding which sections appear
 * and where. WriteProgram takes the settings and the coding first, because the style, the leader
 * and the coding of each text depend on them. Lines are built as plain text in a ProgramText and
 * become output bytes only when sent. The tool sections read the hole counts and the host's job
 * tool table, and leave out tools without holes.
 */
#include "Tarvolk/ProgramWriter.h"

#include "DLL_Util/IntegerText.h"
#include "DrvTypes/Text.h"
#include "Tarvolk/Job.h"
#include "Tarvolk/NumericFields.h"
#include "Tarvolk/Parameters.h"
#include "Tarvolk/PathWriter.h"
#include "Tarvolk/TapeCode.h"
#include "Tarvolk/ToolLibrary.h"

namespace Tarvolk {
namespace {

using DrvTypes::ProgramText;

// A range test, so a style numbered between these two ends also gets the M48 header and the T0
// end.
bool IsExtendedStyle(uint8_t style) { return style >= TARVOLK_STYLE_EXTENDED && style <= TARVOLK_STYLE_TABLE_EXTENDED; }

void WriteLeader()
{
    // A count of zero or less sends no leader.
    const int32_t blanks = Settings.BlankTape;
    for (int32_t i = 0; i < blanks; ++i) {
        PutString(" ");
    }
}

void AppendMillimetres(ProgramText& line, int32_t micrometres)
{
    // Dividing by 1000.0 keeps the fraction: 350 micrometres give 0.35, where an integer division
    // would give 0.
    ProgramText field;
    FloatText2(micrometres / 1000.0, field);
    DrvTypes::AppendText(line, field);
}

// The descriptor's ToolCount may have been overwritten by the host; the job
// tables end at index 200.
int32_t DefinedToolLimit()
{
    // A count of 250 becomes 200; a negative one passes through and simply makes the caller's loop
    // run zero times.
    const int32_t count = DriverDescriptor.ToolCount;
    return count > MaxToolIndex ? MaxToolIndex : count;
}

} // namespace

void WriteProgram()
{
    TakeSettings();
    TakeCoding();
    // A style that is neither standard nor extended gets the bare path, without header or end
    // code.
    const uint8_t style = Settings.Style;
    if (style == TARVOLK_STYLE_TABLE_EXTENDED) {
        // In this style the statistics go out even before the blank leader.
        WriteToolStatistics();
    }
    WriteHeader();
    WritePath();
    if (style == TARVOLK_STYLE_STANDARD) {
        PutString("M30\n");
    } else if (IsExtendedStyle(style)) {
        PutString("T0\nM30\n");
    }
    if (style == TARVOLK_STYLE_EXTENDED_TABLE) {
        WriteToolStatistics();
    }
}

void WriteHeader()
{
    const uint8_t style = Settings.Style;
    if (style == TARVOLK_STYLE_STANDARD) {
        WriteStandardHeader();
    } else if (IsExtendedStyle(style)) {
        WriteExtendedHeader();
    }
}

void WriteStandardHeader()
{
    WriteLeader();
    PutString("%\n");
}

void WriteExtendedHeader()
{
    WriteLeader();
    PutString("M48\nMETRIC,LZ,000.00\nR,T\n");
    const int32_t limit = DefinedToolLimit();
    for (int32_t i = 1; i <= limit; ++i) {
        if (HoleCounts[i] <= 0) {
            continue;
        }
        ProgramText line;
        ProgramText field;
        DrvTypes::SetString(line, "T");
        DLL_Util::IntToText(JobToolTable[i].ToolNumber, field);
        DrvTypes::AppendText(line, field);
        DrvTypes::AppendChar(line, 'C');
        AppendMillimetres(line, JobToolTable[i].Diameter);
        DrvTypes::EndLine(line);
        PutText(line);
    }
    PutString("%\n");
}

void WriteToolStatistics()
{
    PutString("M47     TOOL STATISTICS:\n");
    PutString("M47     =======================\n");
    PutString("M47     Tool   Count   Diameter\n");
    PutString("M47     -----------------------\n");
    uint32_t total = 0; // a signed 32-bit sum, wrapped explicitly
    for (int32_t i = 1; i <= MaxToolIndex; ++i) {
        if (HoleCounts[i] <= 0) {
            continue;
        }
        ProgramText line;
        ProgramText field;
        DrvTypes::SetString(line, "M47     T");
        // The T line's 9 characters, 4 for the number and 7 for the count end at column 20, under
        // the last letter of Count. The total line's 13 and 7 end there too.
        LeftJustify(JobToolTable[i].ToolNumber, 4, field);
        DrvTypes::AppendText(line, field);
        RightJustify(HoleCounts[i], 7, field);
        DrvTypes::AppendText(line, field);
        DrvTypes::AppendString(line, "    ");
        AppendMillimetres(line, JobToolTable[i].Diameter);
        DrvTypes::AppendString(line, " mm");
        DrvTypes::EndLine(line);
        PutText(line);
        total += static_cast<uint32_t>(HoleCounts[i]);
    }
    PutString("M47     -----------------------\n");
    ProgramText line;
    ProgramText field;
    DrvTypes::SetString(line, "M47     Total");
    RightJustify(static_cast<int32_t>(total), 7, field);
    DrvTypes::AppendText(line, field);
    DrvTypes::EndLine(line);
    PutText(line);
}

} // namespace Tarvolk
