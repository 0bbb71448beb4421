/*
 * Holds the descriptor and the parameter table that the host reads in place, both built at compile
 * time. The host changes a value through StoreParamValue, the accessors in the header read the
 * table live, and TakeSettings copies part of it into Settings, which later changes do not reach
 * until it is called again.
 */
#include "Tarvolk/Parameters.h"

#include "Tarvolk/RecordText.h"
#include "Tarvolk/ToolLibrary.h"

namespace Tarvolk {
namespace {

// Kind and the filled member of Data are set together, so an entry's kind matches its data. For a
// choice, Value is the zero-based position in the list separated by bars.
template <std::size_t N, std::size_t M>
constexpr DriverParam ChoiceParam(const char (&name)[N], int32_t value, const char (&choices)[M])
{
    DriverParam param{};
    param.Name = MakeRecordText<TarvolkText30>(name);
    param.Value = value;
    param.Kind = TARVOLK_KIND_CHOICE;
    param.Data.Choices = MakeRecordText<TarvolkText255>(choices);
    return param;
}

template <std::size_t N>
constexpr DriverParam RangeParam(const char (&name)[N], int32_t value, int32_t min, int32_t max)
{
    DriverParam param{};
    param.Name = MakeRecordText<TarvolkText30>(name);
    param.Value = value;
    param.Kind = TARVOLK_KIND_RANGE;
    param.Data.Range = TarvolkRange{min, max};
    return param;
}

} // namespace

// The initialisers are positional and must stay in the field order of DriverDescr.
constinit DriverDescr DriverDescriptor = {
    MakeRecordText<TarvolkText24>("Excellon 4.40 VK 2011"),
    4,
    30,
    2,
    2,
    ParamCount,
    MakeRecordText<TarvolkText8>("Tarvolk"),
    MakeRecordText<TarvolkText4>(".Exc"),
    0, // start-up stores the size of the tool library here
    &ToolTable[0],
    MaxToolIndex,
    &JobToolTable[0],
    0,
    0,
    800,
    600,
    100,
    100,
    1,
    0,
};

// The accessors index this table with the TARVOLK_PARAM constants, so the order of entries must
// match them. Range entries give the value first, then the limits: 5 within 1 to 8.
constinit DriverParam ParamTable[ParamCount] = {
    ChoiceParam("Excellon >Format", 2, ">Standard|>Extended|E>xtended  +  Table|>Table  +  Extended"),
    RangeParam(">Number of Digits", 5, 1, 8),
    ChoiceParam(">Trailing Zeroes", 1, ">Omitted|>Included"),
    ChoiceParam(">Repeated Coordinates", 0, ">Omitted|>Included"),
    ChoiceParam("Repeat (R) >Codes", 0, ">Disabled|>Enabled"),
    ChoiceParam(">Output Code", 0, ">ASCII|>EIA"),
    ChoiceParam("New >Line Code", 1, ">LF|>CR-LF"),
    ChoiceParam(">Even Parity", 0, "Off|On"),
    RangeParam(">Blank Tape Length", 0, 0, 1000),
};

SettingsRec Settings;

// Output code, line ends and parity are not part of the copy.
void TakeSettings()
{
    Settings.Style = FormatStyle();
    Settings.Digits = DigitCount();
    Settings.TrailingZeroes = TrailingZeroesIncluded();
    Settings.RepeatedCoordinates = RepeatedCoordinatesIncluded();
    Settings.RepeatCodes = RepeatCodesEnabled();
    Settings.BlankTape = BlankTapeLength();
}

DriverParam* ParamRecord(int32_t index)
{
    // Only the low byte selects a record: 256 reaches entry 0, while -1 becomes 255 and yields
    // null.
    const uint32_t slot = static_cast<uint32_t>(index) & 0xFFU;
    return slot < static_cast<uint32_t>(ParamCount) ? &ParamTable[slot] : nullptr;
}

void StoreParamValue(int32_t index, int32_t value)
{
    DriverParam* record = ParamRecord(index);
    if (record != nullptr) {
        record->Value = value;
    }
}

} // namespace Tarvolk
