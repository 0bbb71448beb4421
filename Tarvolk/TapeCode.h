// Program text as the bytes the host receives: ASCII (LF or CR-LF, optional
// even parity) or the EIA RS-244 punched-tape code.
#pragma once

#include <array>
#include <cstdint>

#include "DLL_Util/ByteOutput.h"
#include "DrvTypes/Records.h"
#include "DrvTypes/Text.h"

namespace Tarvolk {

// EIA code of every character; 0x10 (the code of a blank) where none exists.
extern const std::array<uint8_t, 256> EiaTable;

inline constexpr uint8_t CarriageReturn = 13;        // ahead of a line feed, parity off
inline constexpr uint8_t CarriageReturnParity = 141; // the same with even parity

// The coding of one program, taken from the parameters as CloseEquip
// starts: the code of every character, of the digit pairs "00".."99" and
// triples "000".."999", and the coded end of a line (CR-LF for ASCII with that line code).
// Three digits "000".."999" coded, after one byte that is not a digit: the
// group is stored in one four-byte move ending where its digits end, and
// the byte in front of them is written over by what goes left of them.
using CodedTriple = std::array<uint8_t, 4>;

struct CodingRec {
    const std::array<uint8_t, 256>* Code;
    const std::array<std::array<uint8_t, 2>, 100>* Pairs;
    const std::array<CodedTriple, 1000>* Triples;
    uint8_t LineEnd[2];
    int32_t LineEndLength;
};

extern DRV_INTERNAL CodingRec Coding;

// Program text as it is composed, before a coding: ASCII without parity,
// LF line ends. A field written in it is its own text.
extern DRV_INTERNAL const CodingRec TextCoding;

// Coding from the output code, line code and parity parameters as they
// stand at this call.
void TakeCoding();

// A line already coded: what composing a line and coding it give.
struct CodedLine {
    int32_t Length;
    // Every character of a full text, each ending a line, as CR-LF.
    uint8_t Bytes[2 * DrvTypes::TextCapacity];
};

// The coded bytes of text appended to line.
void CodeText(const DrvTypes::ProgramText& text, CodedLine& line);

// Sends a coded line byte by byte.
DRV_ALWAYS_INLINE void PutLine(const CodedLine& line)
{
    if (DLL_Util::OutProc != nullptr) {
        DLL_Util::PutBytes(DLL_Util::OutProc, line.Bytes, line.Length);
    }
}

// Codes and sends text byte by byte, by the coding taken last.
void PutText(const DrvTypes::ProgramText& text);

// PutText for a zero-terminated fixed text.
void PutString(const char* zeroTerminated);

} // namespace Tarvolk
