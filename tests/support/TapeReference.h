// The tape codes written out by hand from the code chart, for tests to hold
// the library's output against.
#pragma once

#include <cstdint>
#include <string>

namespace tapereference {

// EIA RS-244 code of a character; 0x10 (blank) for every character without one.
inline uint8_t EiaCode(unsigned char c)
{
    struct Entry {
        char Character;
        uint8_t Code;
    };
    static const Entry chart[] = {
        {'\n', 0x80}, {'%', 0x0B}, {'+', 0x70}, {',', 0x3B}, {'-', 0x40}, {'.', 0x6B}, {'/', 0x31}, {';', 0x80},
        {'0', 0x20},  {'1', 0x01}, {'2', 0x02}, {'3', 0x13}, {'4', 0x04}, {'5', 0x15}, {'6', 0x16}, {'7', 0x07},
        {'8', 0x08},  {'9', 0x19}, {'A', 0x61}, {'B', 0x62}, {'C', 0x73}, {'D', 0x64}, {'E', 0x75}, {'F', 0x76},
        {'G', 0x67},  {'H', 0x68}, {'I', 0x79}, {'J', 0x51}, {'K', 0x52}, {'L', 0x43}, {'M', 0x54}, {'N', 0x45},
        {'O', 0x46},  {'P', 0x57}, {'Q', 0x58}, {'R', 0x49}, {'S', 0x32}, {'T', 0x23}, {'U', 0x34}, {'V', 0x25},
        {'W', 0x26},  {'X', 0x37}, {'Y', 0x38}, {'Z', 0x29},
    };
    const unsigned char upper = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    for (const Entry& e : chart) {
        if (static_cast<unsigned char>(e.Character) == upper) {
            return e.Code;
        }
    }
    return 0x10;
}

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

// What the host should receive for a program text under coding.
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
