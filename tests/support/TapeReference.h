// What the host should receive for a program text, built from the host
// side's own code chart, for tests to hold the library's output against.
#pragma once

#include <cstdint>
#include <string>

#include "tools/tarvolk/excellon/EiaChart.h"

namespace tapereference {

inline uint8_t EiaCode(unsigned char c) { return tarvolk::EiaCode(c); }

inline uint8_t WithEvenParity(uint8_t b)
{
    int ones = 0;
    for (int bit = 0; bit < 8; ++bit) {
        ones += (b >> bit) & 1;
    }
    return ones % 2 == 1 ? static_cast<uint8_t>(b | 0x80) : b;
}

struct Coding {
    bool Eia = false;
    bool CrLf = false;
    bool Parity = false;
};

inline std::string Encode(const std::string& text, const Coding& coding)
{
    std::string bytes;
    for (unsigned char c : text) {
        if (coding.Eia) {
            bytes += static_cast<char>(EiaCode(c));
            continue;
        }
        if (c == '\n' && coding.CrLf) {
            bytes += static_cast<char>(coding.Parity ? 0x8D : 0x0D);
        }
        bytes += static_cast<char>(coding.Parity ? WithEvenParity(c) : c);
    }
    return bytes;
}

} // namespace tapereference
