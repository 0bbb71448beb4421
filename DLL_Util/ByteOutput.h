// The one way a byte leaves the driver: the host's output procedure.
#pragma once

#include <cstdint>

#include "DrvTypes/Records.h"

namespace DLL_Util {

// Set by OpenEquip; empty until the first job.
extern DRV_INTERNAL DrvTypes::OutputProc OutProc;

// Sends one byte through OutProc with a count of 1; sends nothing while
// no output procedure has been given. Inline: it runs once per byte of
// every program.
inline void PutByte(uint8_t b)
{
    const DrvTypes::OutputProc output = OutProc;
    if (output == nullptr) {
        return;
    }
    uint8_t buffer = b; // lives only for the call, as the host is promised
    output(&buffer, 1);
}

// Sends count bytes through output, one call each with a count of 1. The
// pointer is into the driver's line, valid for the call as the host is
// promised; output must not be null.
inline void PutBytes(DrvTypes::OutputProc output, const uint8_t* bytes, int32_t count)
{
    const uint8_t* const end = bytes + count;
    for (const uint8_t* at = bytes; at != end; ++at) {
        output(at, 1);
    }
}

// b with bit 7 set when its eight bits hold an odd number of ones.
constexpr uint8_t EvenParity(uint8_t b)
{
    uint8_t ones = 0;
    for (uint8_t v = b; v != 0; v = static_cast<uint8_t>(v >> 1)) {
        ones = static_cast<uint8_t>(ones + (v & 1U));
    }
    return (ones & 1U) != 0 ? static_cast<uint8_t>(b | 0x80U) : b;
}

} // namespace DLL_Util
