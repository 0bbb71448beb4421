/*
 * Reads the option words for zeros and units and gives them back in lower case, a form the parsers
 * accept again. A word must be all lower or all upper case, so "Lz" is refused, and a refused word
 * leaves the output as it was.
 */
#include "tools/tarvolk/excellon/NumberWords.h"

namespace tarvolk::excellon {

bool ParseZeros(const std::string& text, ZerosKept& zeros, std::string& error)
{
    if (text != "lz" && text != "tz" && text != "LZ" && text != "TZ") {
        error = "--zeros takes lz (leading zeros kept) or tz (trailing zeros kept), not '" + text + "'";
        return false;
    }
    // Only the four accepted words get this far, so what is not lz is tz.
    zeros = text == "lz" || text == "LZ" ? ZerosKept::Leading : ZerosKept::Trailing;
    return true;
}

const char* ZerosWord(ZerosKept zeros) { return zeros == ZerosKept::Leading ? "lz" : "tz"; }

bool ParseDrillUnits(const std::string& text, LengthUnit& unit, std::string& error)
{
    if (text != "mm" && text != "inch" && text != "MM" && text != "INCH") {
        error = "--units takes mm or inch, not '" + text + "'";
        return false;
    }
    unit = text == "inch" || text == "INCH" ? LengthUnit::Inch : LengthUnit::Millimetre;
    return true;
}

const char* DrillUnitsWord(LengthUnit unit) { return unit == LengthUnit::Inch ? "inch" : "mm"; }

} // namespace tarvolk::excellon
