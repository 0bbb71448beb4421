// Lengths as the command handles them, each unit a type of its own, and the
// conversions between them written once, here:
// - Millimetres: positions and diameters as read from text, full precision;
// - Micrometres: diameters as the driver's tool records hold them;
// - CoordinateUnits: a program's integer coordinates, counts of a Resolution.
// Inches appear only where text is read or written (Inches()).
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace tarvolk {

inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double MicrometresPerMillimetre = 1000.0;

struct Millimetres {
    double Value = 0;

    constexpr Millimetres() = default;
    constexpr explicit Millimetres(double value) : Value(value) {}

    friend constexpr auto operator<=>(Millimetres, Millimetres) = default;
    friend constexpr Millimetres operator+(Millimetres a, Millimetres b) { return Millimetres(a.Value + b.Value); }
    friend constexpr Millimetres operator-(Millimetres a, Millimetres b) { return Millimetres(a.Value - b.Value); }
    friend constexpr Millimetres operator-(Millimetres a) { return Millimetres(-a.Value); }
    friend constexpr Millimetres operator*(Millimetres a, double k) { return Millimetres(a.Value * k); }
    friend constexpr Millimetres operator*(double k, Millimetres a) { return Millimetres(a.Value * k); }
    friend constexpr Millimetres operator/(Millimetres a, double k) { return Millimetres(a.Value / k); }
    friend constexpr double operator/(Millimetres a, Millimetres b) { return a.Value / b.Value; }
    constexpr Millimetres& operator+=(Millimetres b)
    {
        Value += b.Value;
        return *this;
    }
    constexpr Millimetres& operator-=(Millimetres b)
    {
        Value -= b.Value;
        return *this;
    }
};

constexpr Millimetres Inches(double inches) { return Millimetres(inches * MillimetresPerInch); }
// A length read as millimetres, had its number been inches.
constexpr Millimetres ReadAsInches(Millimetres read) { return Inches(read.Value); }
inline Millimetres Abs(Millimetres length) { return Millimetres(std::fabs(length.Value)); }

// Whether two lengths are one but for the last bits that a conversion
// leaves (a relative 1e-12): 0.125 in is 3.175 mm, though 25.4 is no exact
// double. Ties and equal sizes are decided with it.
inline bool SameLength(Millimetres a, Millimetres b)
{
    return std::fabs(a.Value - b.Value) <= 1e-12 * std::fmax(std::fabs(a.Value), std::fabs(b.Value));
}

struct Micrometres {
    int32_t Value = 0;

    constexpr Micrometres() = default;
    constexpr explicit Micrometres(int32_t value) : Value(value) {}

    friend constexpr auto operator<=>(Micrometres, Micrometres) = default;
};

// A count of micrometres, whole or half (up to 2^52), as millimetres: one
// division, so the result is the double nearest the exact length, the same
// double a decimal text of that length reads as.
constexpr Millimetres MillimetresOfMicrometres(double micrometres)
{
    return Millimetres(micrometres / MicrometresPerMillimetre);
}

constexpr Millimetres ToMillimetres(Micrometres length)
{
    return MillimetresOfMicrometres(static_cast<double>(length.Value));
}

// Halfway between two lengths of whole micrometres, rounded once: a length
// read as exactly that is a tie between them.
constexpr Millimetres Midpoint(Micrometres a, Micrometres b)
{
    return MillimetresOfMicrometres((static_cast<double>(a.Value) + static_cast<double>(b.Value)) / 2);
}

// The program writes diameters in steps of 10 um.
inline constexpr double MicrometresPerDiameterStep = 10.0;

// A count of those steps (whole or half) as millimetres, rounded once as
// MillimetresOfMicrometres is.
constexpr Millimetres MillimetresOfSteps(double steps)
{
    return MillimetresOfMicrometres(steps * MicrometresPerDiameterStep);
}

// The steps in a length, not rounded (the caller rounds, once, by its rule).
constexpr double StepsIn(Millimetres length)
{
    return length.Value * (MicrometresPerMillimetre / MicrometresPerDiameterStep);
}

// A whole count of steps, checked to fit the 32-bit field, as micrometres.
constexpr Micrometres MicrometresOfSteps(double steps)
{
    return Micrometres(static_cast<int32_t>(steps * MicrometresPerDiameterStep));
}

// The micrometres in a length, not rounded: what a check compares before
// the one rounding.
constexpr double MicrometresIn(Millimetres length) { return length.Value * MicrometresPerMillimetre; }

// The micrometres nearest to length, for a length already checked to fit
// the 32-bit field (CheckDiameter): the one rounding of a value whose unit
// becomes the tool record's.
inline Micrometres ToMicrometres(Millimetres length)
{
    return Micrometres(static_cast<int32_t>(std::round(MicrometresIn(length))));
}

// The driver's coordinate unit where a program says no other (--resolution).
inline constexpr double DefaultMillimetresPerUnit = 0.01;

// Millimetres per coordinate unit of a program (--resolution).
struct Resolution {
    double MillimetresPerUnit = DefaultMillimetresPerUnit;
};

inline constexpr Resolution DefaultResolution{};

struct CoordinateUnits {
    int64_t Value = 0;

    constexpr CoordinateUnits() = default;
    constexpr explicit CoordinateUnits(int64_t value) : Value(value) {}

    friend constexpr auto operator<=>(CoordinateUnits, CoordinateUnits) = default;
};

constexpr Millimetres ToMillimetres(CoordinateUnits units, Resolution resolution)
{
    return Millimetres(static_cast<double>(units.Value) * resolution.MillimetresPerUnit);
}

// The nearest whole unit, as a double (not yet checked against any field).
inline double NearestUnits(Millimetres length, Resolution resolution)
{
    return std::round(length.Value / resolution.MillimetresPerUnit);
}

// A length in the list's own unit: millimetres, or inches (--inch).
enum class LengthUnit { Millimetre, Inch };

constexpr Millimetres InUnit(double value, LengthUnit unit)
{
    return unit == LengthUnit::Inch ? Inches(value) : Millimetres(value);
}

} // namespace tarvolk
