// The last diameters looked at, each in a slot chosen by its bits: holes
// come in few diameters, often mixed hole by hole, and what a diameter
// gives (its check, its tool) is worked out once, not at every change.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

template <class Value> class DiameterMemo {
public:
    // What d gave, where it is remembered; nullptr where it is not.
    const Value* Find(const Millimetres& d) const
    {
        const uint64_t bits = BitsOf(d);
        const Entry& entry = Entries_[SlotOf(bits)];
        return entry.Used && entry.Bits == bits ? &entry.Given : nullptr;
    }
    void Remember(const Millimetres& d, const Value& given)
    {
        const uint64_t bits = BitsOf(d);
        Entries_[SlotOf(bits)] = {bits, given, true};
    }

private:
    static constexpr int SlotBits = 6; // few diameters share a slot and drive each other out
    struct Entry {
        uint64_t Bits = 0;
        Value Given{};
        bool Used = false;
    };
    // Compared as bits, in integer registers: a double copied by halves and
    // loaded whole (as x87 compares it) waits for both halves on i386.
    static uint64_t BitsOf(const Millimetres& d)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &d.Value, sizeof bits);
        return bits;
    }
    static std::size_t SlotOf(uint64_t bits)
    {
        uint32_t h = (static_cast<uint32_t>(bits) * 0x9E3779B1U) ^ static_cast<uint32_t>(bits >> 32);
        h = (h ^ (h >> 15)) * 0x85EBCA77U;
        return (h ^ (h >> 13)) >> (32 - SlotBits);
    }
    std::array<Entry, std::size_t{1} << SlotBits> Entries_{};
};

} // namespace tarvolk
