// The driver descriptor and the nine user parameters the host reads in place.
#pragma once

#include <cstdint>

#include "DrvTypes/Records.h"

namespace Tarvolk {

inline constexpr int32_t ParamCount = TARVOLK_PARAM_COUNT;

extern DriverDescr DriverDescriptor;
extern DriverParam ParamTable[ParamCount];

// Record of index & 0xFF, or null past the table.
DriverParam* ParamRecord(int32_t index);
// Stores value unchecked in record index & 0xFF; nothing past the table.
void StoreParamValue(int32_t index, int32_t value);

// Parameter values as the program writer reads them, at the moment of use.
inline int32_t ParamValue(int32_t index) { return ParamTable[index].Value; }
inline uint8_t ParamLowByte(int32_t index) { return static_cast<uint8_t>(ParamTable[index].Value & 0xFF); }

// 0 Standard, 1 Extended, 2 Extended + Table, 3 Table + Extended, else none.
inline uint8_t FormatStyle() { return ParamLowByte(TARVOLK_PARAM_FORMAT); }
inline int32_t DigitCount() { return ParamValue(TARVOLK_PARAM_DIGITS); }
inline bool TrailingZeroesIncluded() { return ParamLowByte(TARVOLK_PARAM_TRAILING_ZEROES) != 0; }
inline bool RepeatedCoordinatesIncluded() { return ParamLowByte(TARVOLK_PARAM_REPEATED_COORDS) != 0; }
inline bool RepeatCodesEnabled() { return ParamLowByte(TARVOLK_PARAM_REPEAT_CODES) != 0; }
inline bool EiaOutput() { return ParamLowByte(TARVOLK_PARAM_OUTPUT_CODE) == 1; }
inline bool CrLfLineEnds() { return ParamLowByte(TARVOLK_PARAM_LINE_CODE) == 1; }
inline bool EvenParityOn() { return ParamLowByte(TARVOLK_PARAM_EVEN_PARITY) != 0; }
inline int32_t BlankTapeLength() { return ParamValue(TARVOLK_PARAM_BLANK_TAPE); }

// The parameters a program is written with, read once as CloseEquip starts.
// They cannot change while it runs: the host makes one call at a time and
// its output procedure must not call into the driver.
struct SettingsRec {
    uint8_t Style;
    int32_t Digits;
    bool TrailingZeroes;
    bool RepeatedCoordinates;
    bool RepeatCodes;
    int32_t BlankTape;
};

extern DRV_INTERNAL SettingsRec Settings;

void TakeSettings();

} // namespace Tarvolk
