// The decisions `tarvolk drill` makes before the driver sees a hole: the
// coordinate units, whether a coordinate fits the digit count, and whether
// the header the driver writes describes the program's numbers.
#pragma once

#include <cstdint>
#include <string>

#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

// Millimetres per unit from --resolution's text such as "0.01": a finite
// number above 0; error says what is wrong otherwise.
bool ParseResolution(const std::string& text, Resolution& resolution, std::string& error);

// The digits of |value| (1 for 0).
int DigitsNeeded(int64_t value);

// The smallest magnitude that needs more than digits digits.
int64_t FirstTooWide(int32_t digits);

// The nearest unit; false when it does not fit the driver's 32 bits.
bool ToUnits(Millimetres length, Resolution resolution, int32_t& units);
// std::round of units, where it fits the driver's 32 bits; false where it
// does not. Without a call of the library's round, or x87's change of its
// rounding mode to truncate (UnitRounding.cpp is compiled for SSE).
bool NearestWholeUnits(double units, int32_t& whole);
// ToUnits for many lengths at one resolution, with a multiplication in
// place of the division where the quotient is clearly not near a half:
// there both round to the same unit. Near a half, and out of range, it is
// ToUnits itself.
class UnitConverter {
public:
    explicit UnitConverter(Resolution resolution);
    // By reference: a double passed on i386's stack is stored as two halves, and
    // loading it whole waits for both (about a third of the time per length).
    bool operator()(const Millimetres& length, int32_t& units) const;

private:
    Resolution Resolution_;
    double UnitsPerMillimetre_;
};
// Whether a whole number of units fits the driver's 32 bits.
inline bool FitsUnits(double units) { return units >= -2147483647.0 && units <= 2147483647.0; }

// The extended header always says METRIC,LZ,000.00: three integer digits
// and two decimals of millimetres. Every reader agrees on the program only
// when the resolution is 1, 0.1 or 0.01 mm (10^-k with k <= 2) and the
// digit count is k + 3. Returns why not, with both ways out, or "" when it
// is right or when the style (the low byte of the format parameter) writes
// no such header.
std::string HeaderMismatch(Resolution resolution, int32_t digits, FormatStyle formatStyle);

} // namespace tarvolk
