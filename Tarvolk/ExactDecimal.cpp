/*
 * Converts a double to decimal digits with integer arithmetic only. RoundToPlaces takes the double
 * apart into mantissa and exponent, multiplies the mantissa by ten once per place, applies the
 * power of two with a single rounding, and peels digits off by dividing by ten. The BigNumber
 * helpers work in place and leave no zero limb on top, so Used == 0 means the value is zero, which
 * is what ends the digit loop.
 */
#include "Tarvolk/ExactDecimal.h"

#include <cstring>

namespace Tarvolk {
namespace {

// Unsigned big integer, little-endian 32-bit limbs; wide enough for the
// largest double times 10^17 (about 1081 bits).
struct BigNumber {
    // 36 limbs give 1152 bits, so with places up to 17 the MaxLimbs checks below never drop a
    // carry or a limb.
    static constexpr int32_t MaxLimbs = 36;
    uint32_t Limbs[MaxLimbs];
    // Limbs at Used and above are uninitialised, so every read has to be bounded by Used.
    int32_t Used;
};

void SetValue(BigNumber& n, uint64_t value)
{
    n.Used = 0;
    while (value != 0) {
        n.Limbs[n.Used] = static_cast<uint32_t>(value);
        ++n.Used;
        value >>= 32;
    }
}

void MultiplySmall(BigNumber& n, uint32_t factor)
{
    uint64_t carry = 0;
    for (int32_t i = 0; i < n.Used; ++i) {
        const uint64_t product = static_cast<uint64_t>(n.Limbs[i]) * factor + carry;
        n.Limbs[i] = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0 && n.Used < BigNumber::MaxLimbs) {
        n.Limbs[n.Used] = static_cast<uint32_t>(carry);
        ++n.Used;
    }
}

void AddSmall(BigNumber& n, uint32_t addend)
{
    uint64_t carry = addend;
    for (int32_t i = 0; i < n.Used && carry != 0; ++i) {
        const uint64_t sum = static_cast<uint64_t>(n.Limbs[i]) + carry;
        n.Limbs[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    if (carry != 0 && n.Used < BigNumber::MaxLimbs) {
        n.Limbs[n.Used] = static_cast<uint32_t>(carry);
        ++n.Used;
    }
}

void ShiftLeft(BigNumber& n, int32_t bits)
{
    const int32_t limbShift = bits / 32;
    const int32_t bitShift = bits % 32;
    if (n.Used == 0) {
        return;
    }
    int32_t used = n.Used + limbShift + 1;
    if (used > BigNumber::MaxLimbs) {
        used = BigNumber::MaxLimbs;
    }
    // Runs from the top down because the shift is in place: each limb is built from limbs at the
    // same or a lower index, which must still hold their old values.
    for (int32_t i = used - 1; i >= 0; --i) {
        const int32_t source = i - limbShift;
        uint32_t limb = 0;
        if (source >= 0 && source < n.Used) {
            limb = bitShift == 0 ? n.Limbs[source] : n.Limbs[source] << bitShift;
        }
        // With bitShift 0 nothing spills over from the limb below, and the shift by 32 would be
        // undefined.
        if (bitShift != 0 && source - 1 >= 0 && source - 1 < n.Used) {
            limb |= n.Limbs[source - 1] >> (32 - bitShift);
        }
        n.Limbs[i] = limb;
    }
    n.Used = used;
    while (n.Used > 0 && n.Limbs[n.Used - 1] == 0) {
        --n.Used;
    }
}

bool BitIsSet(const BigNumber& n, int32_t bit)
{
    const int32_t limb = bit / 32;
    return limb < n.Used && ((n.Limbs[limb] >> (bit % 32)) & 1U) != 0;
}

// n := n / 2^bits, rounded to nearest with halves up.
void ShiftRightRounded(BigNumber& n, int32_t bits)
{
    // The highest bit to be dropped decides the rounding and must be read before the limbs are
    // overwritten. Shifting 5 right by 1 drops a set bit, so 2 becomes 3.
    const bool roundUp = bits > 0 && BitIsSet(n, bits - 1);
    const int32_t limbShift = bits / 32;
    const int32_t bitShift = bits % 32;
    // Every limb is shifted out, yet the result can still round up to 1: 0x80000000 shifted by 32
    // is exactly one half.
    if (limbShift >= n.Used) {
        n.Used = 0;
    } else {
        const int32_t used = n.Used - limbShift;
        // Runs upwards, the reverse of ShiftLeft, since each limb is built from limbs at the same
        // or a higher index.
        for (int32_t i = 0; i < used; ++i) {
            uint32_t limb = n.Limbs[i + limbShift] >> bitShift;
            if (bitShift != 0 && i + limbShift + 1 < n.Used) {
                limb |= n.Limbs[i + limbShift + 1] << (32 - bitShift);
            }
            n.Limbs[i] = limb;
        }
        n.Used = used;
        while (n.Used > 0 && n.Limbs[n.Used - 1] == 0) {
            --n.Used;
        }
    }
    if (roundUp) {
        if (n.Used == 0) {
            SetValue(n, 1);
        } else {
            AddSmall(n, 1);
        }
    }
}

uint32_t DivideSmall(BigNumber& n, uint32_t divisor)
{
    uint64_t remainder = 0;
    for (int32_t i = n.Used - 1; i >= 0; --i) {
        // The remainder is below divisor, so each quotient fits in one limb.
        const uint64_t current = (remainder << 32) | n.Limbs[i];
        n.Limbs[i] = static_cast<uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    while (n.Used > 0 && n.Limbs[n.Used - 1] == 0) {
        --n.Used;
    }
    return static_cast<uint32_t>(remainder);
}

} // namespace

void RoundToPlaces(double magnitude, int32_t places, DecimalDigits& out)
{
    // magnitude = mantissa * 2^exponent exactly.
    uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int32_t biasedExponent = static_cast<int32_t>((bits >> 52) & 0x7FFU);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    // A biased exponent of 0 marks zero and subnormals: no implicit top bit and a fixed scale of
    // 2^-1074. Otherwise the bias 1023 and the 52 fraction bits are taken off together, so 1.0
    // becomes 2^52 * 2^-52.
    int32_t exponent = -1074;
    if (biasedExponent != 0) {
        mantissa |= uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }

    BigNumber n;
    SetValue(n, mantissa);
    // Scaling comes before the shift so that the wanted decimals are in the integer part when the
    // binary fraction is dropped.
    for (int32_t i = 0; i < places; ++i) {
        MultiplySmall(n, 10);
    }
    if (exponent >= 0) {
        ShiftLeft(n, exponent);
    } else {
        // 0.125 at 2 places: 100 * 2^52 shifted right by 55 is 12.5, which rounds to 13; padded
        // below to three digits it reads 013, meaning 0.13.
        ShiftRightRounded(n, -exponent);
    }

    char reversed[sizeof out.Digits];
    int32_t count = 0;
    while (n.Used != 0 && count < static_cast<int32_t>(sizeof reversed)) {
        reversed[count] = static_cast<char>('0' + DivideSmall(n, 10));
        ++count;
    }
    // Small values yield too few digits, and zero yields none; the zeros added here end up in
    // front once the order is reversed.
    while (count < places + 1) {
        reversed[count] = '0';
        ++count;
    }
    for (int32_t i = 0; i < count; ++i) {
        out.Digits[i] = reversed[count - 1 - i];
    }
    out.Count = count;
    out.Places = places;
}

} // namespace Tarvolk
