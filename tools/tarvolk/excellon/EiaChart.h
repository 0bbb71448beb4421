// The EIA RS-244 tape code chart, both ways, as the host side knows it. The
// driver has its own table; this one is written out separately so that what
// the driver sends can be read back and checked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tarvolk {

struct EiaChartEntry {
    char Character;
    uint8_t Code;
};

inline constexpr EiaChartEntry EiaChart[] = {
    {'\n', 0x80}, {'%', 0x0B}, {'+', 0x70}, {',', 0x3B}, {'-', 0x40}, {'.', 0x6B}, {'/', 0x31}, {';', 0x80},
    {'0', 0x20},  {'1', 0x01}, {'2', 0x02}, {'3', 0x13}, {'4', 0x04}, {'5', 0x15}, {'6', 0x16}, {'7', 0x07},
    {'8', 0x08},  {'9', 0x19}, {'A', 0x61}, {'B', 0x62}, {'C', 0x73}, {'D', 0x64}, {'E', 0x75}, {'F', 0x76},
    {'G', 0x67},  {'H', 0x68}, {'I', 0x79}, {'J', 0x51}, {'K', 0x52}, {'L', 0x43}, {'M', 0x54}, {'N', 0x45},
    {'O', 0x46},  {'P', 0x57}, {'Q', 0x58}, {'R', 0x49}, {'S', 0x32}, {'T', 0x23}, {'U', 0x34}, {'V', 0x25},
    {'W', 0x26},  {'X', 0x37}, {'Y', 0x38}, {'Z', 0x29},
};

inline constexpr uint8_t EiaBlank = 0x10;

// The code of a character; letters in either case share one; a blank for
// every character the chart does not have.
constexpr uint8_t EiaCode(unsigned char c)
{
    const unsigned char upper = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    const auto* found = std::find_if(std::begin(EiaChart), std::end(EiaChart), [upper](const EiaChartEntry& e) {
        return static_cast<unsigned char>(e.Character) == upper;
    });
    return found != std::end(EiaChart) ? found->Code : EiaBlank;
}

// The character of a code: end of block reads as a line feed, blank as a
// space; 0 for a code the chart does not have.
constexpr char EiaCharacter(uint8_t code)
{
    if (code == EiaBlank) {
        return ' ';
    }
    // '\n' comes before ';' in the chart, so end of block reads as a line feed.
    const auto* found = std::find_if(std::begin(EiaChart), std::end(EiaChart),
                                     [code](const EiaChartEntry& e) { return e.Code == code; });
    return found != std::end(EiaChart) ? found->Character : '\0';
}

} // namespace tarvolk
