/*
 * Turns numbers into program text: coordinates, two-decimal values and padded integers.
 * Coordinates go through the same field composer as the coded lines, using the text coding, and
 * are then appended to the caller's line. Two-decimal values are rounded in decimal digits, first
 * to a long text and then to two places, while the other procedures replace what their output
 * held.
 */
#include "Tarvolk/NumericFields.h"

#include <cmath>

#include "DLL_Util/IntegerText.h"
#include "Tarvolk/CodedFields.h"
#include "Tarvolk/ExactDecimal.h"
#include "Tarvolk/TapeCode.h"

namespace Tarvolk {

void AppendCoordText(int32_t value, int32_t digits, bool trailingZeroes, DrvTypes::ProgramText& line)
{
    // A sign and at most a text's capacity of digits.
    uint8_t field[1 + DrvTypes::TextCapacity];
    // The cap keeps the field inside its array, since a requested width of 10 or more is used as
    // it stands.
    const int32_t width = digits > DrvTypes::TextCapacity ? DrvTypes::TextCapacity : digits;
    uint8_t* end = PutCodedCoordDigits(field, value, width, TextCoding);
    // The zeros are dropped from the field as a text holds it: a sign and
    // a full text of zeros keep the sign alone.
    if (end - field > DrvTypes::TextCapacity) {
        end = field + DrvTypes::TextCapacity;
    }
    if (!trailingZeroes) {
        // For example, -1200 with 6 digits is -001200 here and leaves as -0012.
        end = DropCodedTrailingZeros(field, end, TextCoding);
    }
    DrvTypes::AppendChars(line, reinterpret_cast<const char*>(field), static_cast<int32_t>(end - field));
}

namespace {

constexpr int32_t PlacesBeforeRounding = 17;
constexpr int32_t SignificantDigitsFromSixteen = 18;

// The first text: 17 places below 16, 18 significant digits from 16 on.
void PreRoundedDigits(double magnitude, DecimalDigits& digits)
{
    // This first pass also tells how many integer digits there are: 123.456 gives 20 digits, so 3
    // before the point and 15 places in the second pass.
    RoundToPlaces(magnitude, PlacesBeforeRounding, digits);
    if (magnitude >= 16.0) {
        const int32_t integerDigits = digits.Count - PlacesBeforeRounding;
        int32_t places = SignificantDigitsFromSixteen - integerDigits;
        if (places < 0) {
            places = 0;
        }
        if (places != PlacesBeforeRounding) {
            RoundToPlaces(magnitude, places, digits);
        }
    }
}

} // namespace

void FloatText2(double value, DrvTypes::ProgramText& out)
{
    DrvTypes::ClearText(out);
    // The sign bit is tested rather than value < 0, so minus zero gives -0.00.
    if (std::signbit(value)) {
        DrvTypes::AppendChar(out, '-');
    }
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) {
        DrvTypes::AppendString(out, std::isnan(magnitude) ? "NAN" : "INF");
        return;
    }

    DecimalDigits digits;
    PreRoundedDigits(magnitude, digits);

    // Integer digits and two decimals, then the third decimal decides.
    char kept[sizeof digits.Digits + 2] = {};
    int32_t keptCount = digits.Count - digits.Places + 2;
    char third = '0';
    for (int32_t i = 0; i < keptCount; ++i) {
        // From 17 integer digits on, fewer than two places exist, and zeros fill the missing
        // decimals.
        kept[i] = i < digits.Count ? digits.Digits[i] : '0';
    }
    if (digits.Places >= 3) {
        third = digits.Digits[keptCount];
    }
    // A carry runs left through the nines: 9.996 keeps 999, which becomes 000, then 1000 after the
    // shift, and prints as 10.00.
    if (third >= '5') {
        int32_t i = keptCount - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[i];
        } else {
            for (int32_t j = keptCount; j > 0; --j) {
                kept[j] = kept[j - 1];
            }
            kept[0] = '1';
            ++keptCount;
        }
    }

    int32_t first = 0;
    // Stopping three from the end keeps one integer digit, so 0.05 does not lose its leading zero.
    while (first < keptCount - 3 && kept[first] == '0') {
        ++first;
    }
    DrvTypes::AppendChars(out, kept + first, keptCount - 2 - first);
    DrvTypes::AppendChar(out, '.');
    DrvTypes::AppendChars(out, kept + keptCount - 2, 2);
}

void LeftJustify(int32_t value, int32_t width, DrvTypes::ProgramText& out)
{
    DLL_Util::IntToText(value, out);
    DrvTypes::AppendString(out, "          ");
    // 42 in width 5 keeps three blanks; 12345 in width 3 loses its last digits, and a width beyond
    // the text adds nothing.
    if (width < out.Length) {
        out.Length = static_cast<uint8_t>(width < 0 ? 0 : width);
    }
}

void RightJustify(int32_t value, int32_t width, DrvTypes::ProgramText& out)
{
    DrvTypes::ProgramText number;
    DLL_Util::IntToText(value, number);
    DrvTypes::ClearText(out);
    // Characters past a full text are dropped anyway, so the cap only spares a huge width its
    // useless loop.
    const int32_t fieldWidth = width > DrvTypes::TextCapacity ? DrvTypes::TextCapacity : width;
    for (int32_t pad = number.Length; pad < fieldWidth; ++pad) {
        DrvTypes::AppendChar(out, ' ');
    }
    DrvTypes::AppendText(out, number);
}

} // namespace Tarvolk
