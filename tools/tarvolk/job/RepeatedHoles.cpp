#include "tools/tarvolk/job/RepeatedHoles.h"

#include <cstdint>
#include <vector>

namespace tarvolk {
namespace {

// A spot's slot: the three values mixed in 32 bits (64-bit arithmetic is
// slow on i386), the top bits taken, so that a grid's regular steps spread.
uint32_t SlotOf(const hostkit::JobHole& hole, int bits)
{
    uint32_t h = static_cast<uint32_t>(hole.X) * 0x9E3779B1U;
    h = (h ^ (h >> 15) ^ static_cast<uint32_t>(hole.Y)) * 0x85EBCA77U;
    h = (h ^ (h >> 13) ^ static_cast<uint32_t>(hole.Index)) * 0xC2B2AE3DU;
    return (h ^ (h >> 16)) >> (32 - bits);
}

bool SameSpot(const hostkit::JobHole& a, const hostkit::JobHole& b)
{
    return a.X == b.X && a.Y == b.Y && a.Index == b.Index;
}

} // namespace

RepeatedHoles FindRepeatedHoles(std::span<const hostkit::JobHole> holes)
{
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * holes.size()) { // at most half full: few probes
        ++bits;
    }
    const uint32_t mask = (uint32_t{1} << bits) - 1;
    std::vector<uint32_t> table(std::size_t{1} << bits, 0); // a hole's index + 1; 0 is free
    RepeatedHoles found;
    constexpr std::size_t Ahead = 16; // the slot of the hole this far on is fetched meanwhile
    for (std::size_t i = 0; i < holes.size(); ++i) {
        if (i + Ahead < holes.size()) {
            __builtin_prefetch(&table[SlotOf(holes[i + Ahead], bits)]);
        }
        uint32_t slot = SlotOf(holes[i], bits);
        while (table[slot] != 0 && !SameSpot(holes[table[slot] - 1], holes[i])) {
            slot = (slot + 1) & mask;
        }
        if (table[slot] == 0) {
            table[slot] = static_cast<uint32_t>(i + 1);
        } else if (found.Count++ == 0) {
            found.First = i;
            found.Original = table[slot] - 1;
        }
    }
    return found;
}

} // namespace tarvolk
