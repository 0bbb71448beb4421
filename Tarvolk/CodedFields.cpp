/*
 * Composes plain-line fields that the inline widths do not cover: signed values, wider coordinates
 * and tool numbers. A width known only at run time picks one of the fixed-width composers.
 */
#include "Tarvolk/CodedFields.h"

namespace Tarvolk {

uint8_t* PutWideAxis(uint8_t* at, char letter, int32_t value, int32_t digits)
{
    // The sign goes between letter and digits, where a fixed-width field has no room: X, -25 and 4
    // digits give X-0025.
    if (value < 0) {
        return PutCodedCoordDigits(PutCodedChar(at, letter, Coding), value, digits, Coding);
    }
    const uint32_t magnitude = static_cast<uint32_t>(value);
    const uint8_t code = (*Coding.Code)[static_cast<uint8_t>(letter)];
    const CodedTriple* const triples = Coding.Triples->data();
    const std::array<uint8_t, 2>* const pairs = Coding.Pairs->data();
    // digits is a minimum: 1234567 with 5 takes case 7, and 12 with 0 takes case 2.
    switch (FieldWidth(magnitude, digits)) {
    case 1:
        return PutPlainAxis<1>(at, code, magnitude, triples, pairs);
    case 2:
        return PutPlainAxis<2>(at, code, magnitude, triples, pairs);
    case 3:
        return PutPlainAxis<3>(at, code, magnitude, triples, pairs);
    case 4:
        return PutPlainAxis<4>(at, code, magnitude, triples, pairs);
    case 5:
        return PutPlainAxis<5>(at, code, magnitude, triples, pairs);
    case 6:
        return PutPlainAxis<6>(at, code, magnitude, triples, pairs);
    case 7:
        return PutPlainAxis<7>(at, code, magnitude, triples, pairs);
    case 8:
        return PutPlainAxis<8>(at, code, magnitude, triples, pairs);
    case 9:
        return PutPlainAxis<9>(at, code, magnitude, triples, pairs);
    default:
        return PutPlainAxis<10>(at, code, magnitude, triples, pairs);
    }
}

} // namespace Tarvolk
