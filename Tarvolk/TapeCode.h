// Program text as the bytes the host receives: ASCII (LF or CR-LF, optional
// even parity) or the EIA RS-244 punched-tape code.
#pragma once

#include <array>
#include <cstdint>

#include "DrvTypes/Text.h"

namespace Tarvolk {

// EIA code of every character; 0x10 (the code of a blank) where none exists.
extern const std::array<uint8_t, 256> EiaTable;

inline constexpr uint8_t CarriageReturn = 13;        // ahead of a line feed, parity off
inline constexpr uint8_t CarriageReturnParity = 141; // the same with even parity

// Codes and sends text byte by byte, by the output code, line code and
// parity parameters as they stand at this call.
void PutText(const DrvTypes::ProgramText& text);

// PutText for a zero-terminated fixed text.
void PutString(const char* zeroTerminated);

} // namespace Tarvolk
