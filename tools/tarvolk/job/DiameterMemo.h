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
    const Value* Find(Millimetres d) const
    {
        const Entry& entry = Entries_[SlotOf(d)];
        return entry.Used && entry.Diameter == d ? &entry.Given : nullptr;
    }
    void Remember(Millimetres d, const Value& given) { Entries_[SlotOf(d)] = {d, given, true}; }

private:
    static constexpr int SlotBits = 4;
    struct Entry {
        Millimetres Diameter{0};
        Value Given{};
        bool Used = false;
    };
    static std::size_t SlotOf(Millimetres d)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &d.Value, sizeof bits);
        return (static_cast<uint32_t>(bits ^ (bits >> 32)) * 0x9E3779B1U) >> (32 - SlotBits);
    }
    std::array<Entry, std::size_t{1} << SlotBits> Entries_{};
};

} // namespace tarvolk
