/*
 * Fills the table of drill sizes offered to the host and publishes its size in the descriptor.
 * StartUp stores the decimal separator before building, because the names are composed with it and
 * are not made again later. The job's table is only defined here, not filled.
 */
#include "Tarvolk/ToolLibrary.h"

#include "DLL_Util/IntegerText.h"
#include "DrvTypes/Text.h"
#include "Tarvolk/NumericFields.h"
#include "Tarvolk/Parameters.h"

namespace Tarvolk {

ToolRec ToolTable[MaxToolIndex];
ToolRec JobToolTable[MaxToolIndex + 1];
char DecimalSeparator = '.';

namespace {

// "T<number> (<millimetres> mm)", the millimetres with two decimals and the
// locale's separator. Program text always uses '.', so only the name swaps it.
void ToolName(int32_t toolNumber, int32_t diameter, TarvolkText30& name)
{
    DrvTypes::ProgramText text;
    DrvTypes::SetString(text, "T");
    DrvTypes::ProgramText field;
    DLL_Util::IntToText(toolNumber, field);
    DrvTypes::AppendText(text, field);
    DrvTypes::AppendString(text, " (");
    FloatText2(diameter / 1000.0, field);
    for (int32_t i = 0; i < field.Length; ++i) {
        DrvTypes::AppendChar(text, field.Chars[i] == '.' ? DecimalSeparator : field.Chars[i]);
    }
    DrvTypes::AppendString(text, " mm)");

    name = TarvolkText30{};
    // A longer name would be cut at the record's 30 characters; the longest built here, "T900
    // (9.00 mm)", has 14.
    const int32_t kept = text.Length < 30 ? text.Length : 30;
    name.Length = static_cast<uint8_t>(kept);
    for (int32_t i = 0; i < kept; ++i) {
        name.Chars[i] = text.Chars[i];
    }
}

} // namespace

void BuildToolLibrary()
{
    int32_t diameter = 200;
    int32_t count = 0;
    do {
        ++count;
        ToolRec& entry = ToolTable[count - 1];
        ToolName(diameter / 10, diameter, entry.Name);
        entry.Attr1 = 0;
        entry.Diameter = diameter;
        entry.Diameter2 = diameter;
        entry.Attr2 = 4;
        entry.ToolNumber = diameter / 10;
        // Steps of 50 micrometres up to 5000 give 97 sizes, steps of 100 up to 9000 give 40 more,
        // 137 in all. Each size is a multiple of 10, so the tool numbers, 20 to 900, are exact and
        // distinct.
        diameter += diameter >= 5000 ? 100 : 50;
    } while (diameter <= 9000);
    DriverDescriptor.ToolCount = count;
}

void StartUp(char decimalSeparator)
{
    DecimalSeparator = decimalSeparator;
    BuildToolLibrary();
}

} // namespace Tarvolk
