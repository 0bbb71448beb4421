#include "Tarvolk/TapeCode.h"

#include <array>

#include "DLL_Util/ByteOutput.h"
#include "Tarvolk/Parameters.h"

namespace Tarvolk {
namespace {

constexpr std::array<uint8_t, 256> MakeEiaTable()
{
    std::array<uint8_t, 256> table{};
    for (uint8_t& code : table) {
        code = 0x10;
    }
    table['\n'] = 0x80; // end of block
    table['%'] = 0x0B;
    table['+'] = 0x70;
    table[','] = 0x3B;
    table['-'] = 0x40;
    table['.'] = 0x6B;
    table['/'] = 0x31;
    table[';'] = 0x80;
    constexpr uint8_t digits[10] = {0x20, 0x01, 0x02, 0x13, 0x04, 0x15, 0x16, 0x07, 0x08, 0x19};
    for (int i = 0; i < 10; ++i) {
        table[static_cast<std::size_t>('0' + i)] = digits[i];
    }
    constexpr uint8_t letters[26] = {0x61, 0x62, 0x73, 0x64, 0x75, 0x76, 0x67, 0x68, 0x79, 0x51, 0x52, 0x43, 0x54,
                                     0x45, 0x46, 0x57, 0x58, 0x49, 0x32, 0x23, 0x34, 0x25, 0x26, 0x37, 0x38, 0x29};
    for (int i = 0; i < 26; ++i) {
        table[static_cast<std::size_t>('A' + i)] = letters[i];
        table[static_cast<std::size_t>('a' + i)] = letters[i];
    }
    return table;
}

// Every byte with its even parity, made once at compile time.
constexpr std::array<uint8_t, 256> MakeParityTable()
{
    std::array<uint8_t, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = DLL_Util::EvenParity(static_cast<uint8_t>(c));
    }
    return table;
}

constexpr std::array<uint8_t, 256> WithParity = MakeParityTable();

constexpr std::array<uint8_t, 256> MakeIdentity()
{
    std::array<uint8_t, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = static_cast<uint8_t>(c);
    }
    return table;
}

constexpr std::array<uint8_t, 256> Identity = MakeIdentity();

} // namespace

constinit const std::array<uint8_t, 256> EiaTable = MakeEiaTable();

void PutText(const DrvTypes::ProgramText& text)
{
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(text.Chars);
    const int32_t length = text.Length;
    if (EiaOutput()) {
        for (int32_t i = 0; i < length; ++i) {
            DLL_Util::PutByte(EiaTable[chars[i]]);
        }
        return;
    }
    const bool parity = EvenParityOn();
    const bool crLf = CrLfLineEnds();
    if (!parity && !crLf) {
        for (int32_t i = 0; i < length; ++i) {
            DLL_Util::PutByte(chars[i]);
        }
        return;
    }
    // The carriage return goes out as stored, not through the parity rule.
    const uint8_t carriageReturn = parity ? CarriageReturnParity : CarriageReturn;
    const uint8_t* code = parity ? WithParity.data() : Identity.data();
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t c = chars[i];
        if (c == '\n' && crLf) {
            DLL_Util::PutByte(carriageReturn);
        }
        DLL_Util::PutByte(code[c]);
    }
}

void PutString(const char* zeroTerminated)
{
    DrvTypes::ProgramText text;
    DrvTypes::SetString(text, zeroTerminated);
    PutText(text);
}

} // namespace Tarvolk
