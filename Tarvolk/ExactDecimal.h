// Exact decimal digits of a double, rounded at a chosen decimal place.
// Diameters are written from these digits, not from the C library's
// formatting, whose rounding differs between run-time libraries.
#pragma once

#include <cstdint>

namespace Tarvolk {

struct DecimalDigits {
    // Digits of round(magnitude * 10^Places), most significant first; at
    // least Places + 1 of them, so there is always an integer digit.
    char Digits[400];
    int32_t Count;
    int32_t Places;
};

// magnitude must be finite and not negative; places 0..17. Exact halves
// round up.
void RoundToPlaces(double magnitude, int32_t places, DecimalDigits& out);

} // namespace Tarvolk
