/*
 * Turns program text into output bytes through tables built at compile time, so coding at run time
 * is mostly lookup. Plain, parity and EIA each have a 256-entry map, from which their digit pairs
 * and triples are derived. TakeCoding points the shared Coding at one such set and fixes the line
 * end; CodeText applies it, and PutText and PutString send the result. Text sent before TakeCoding
 * goes out in the coding taken earlier, or in plain ASCII if none was.
 */
#include "Tarvolk/TapeCode.h"

#include <array>

#include "DLL_Util/ByteOutput.h"
#include "Tarvolk/Parameters.h"

namespace Tarvolk {
namespace {

constexpr std::array<uint8_t, 256> MakeEiaTable()
{
    std::array<uint8_t, 256> table{};
    // Filling comes first: a character not assigned below, the space among them, keeps 0x10.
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
    // Shares the line feed's code, so the two look the same in the output.
    table[';'] = 0x80;
    constexpr uint8_t digits[10] = {0x20, 0x01, 0x02, 0x13, 0x04, 0x15, 0x16, 0x07, 0x08, 0x19};
    for (int i = 0; i < 10; ++i) {
        table[static_cast<std::size_t>('0' + i)] = digits[i];
    }
    constexpr uint8_t letters[26] = {0x61, 0x62, 0x73, 0x64, 0x75, 0x76, 0x67, 0x68, 0x79, 0x51, 0x52, 0x43, 0x54,
                                     0x45, 0x46, 0x57, 0x58, 0x49, 0x32, 0x23, 0x34, 0x25, 0x26, 0x37, 0x38, 0x29};
    // Both cases get one code, so EIA output does not keep the difference between them.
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

// "00" to "99" in one code.
constexpr std::array<std::array<uint8_t, 2>, 100> MakePairs(const std::array<uint8_t, 256>& code)
{
    std::array<std::array<uint8_t, 2>, 100> pairs{};
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        // The digits are looked up in the given code, so 47 holds the codes of '4' and '7', not
        // their ASCII values.
        pairs[n][0] = code['0' + n / 10];
        pairs[n][1] = code['0' + n % 10];
    }
    return pairs;
}

constexpr std::array<CodedTriple, 1000> MakeTriples(const std::array<uint8_t, 256>& code)
{
    std::array<CodedTriple, 1000> triples{};
    for (std::size_t n = 0; n < triples.size(); ++n) {
        // For 305 the digits are 305 / 100 = 3, 30 % 10 = 0 and 305 % 10 = 5, behind the filler
        // byte.
        triples[n] = {0, code['0' + n / 100], code['0' + n / 10 % 10], code['0' + n % 10]};
    }
    return triples;
}

constexpr std::array<std::array<uint8_t, 2>, 100> PlainPairs = MakePairs(Identity);
constexpr std::array<std::array<uint8_t, 2>, 100> ParityPairs = MakePairs(WithParity);
constexpr std::array<uint8_t, 256> EiaCodes = MakeEiaTable();
constexpr std::array<std::array<uint8_t, 2>, 100> EiaPairs = MakePairs(EiaCodes);
constexpr std::array<CodedTriple, 1000> PlainTriples = MakeTriples(Identity);
constexpr std::array<CodedTriple, 1000> ParityTriples = MakeTriples(WithParity);
constexpr std::array<CodedTriple, 1000> EiaTriples = MakeTriples(EiaCodes);

// The second line end byte is unused while the length is 1.
constexpr CodingRec PlainText = {&Identity, &PlainPairs, &PlainTriples, {'\n', 0}, 1};

} // namespace

constinit const std::array<uint8_t, 256> EiaTable = EiaCodes;
constinit const CodingRec TextCoding = PlainText;
// Initialised as a constant, so it is usable before any dynamic initialiser runs. It points only
// at static tables and owns nothing.
constinit CodingRec Coding = PlainText;

void TakeCoding()
{
    // EIA returns early: parity and line code are not consulted, and a line ends in the single
    // byte 0x80.
    if (EiaOutput()) {
        Coding = {&EiaTable, &EiaPairs, &EiaTriples, {EiaTable['\n'], 0}, 1};
        return;
    }
    const bool parity = EvenParityOn();
    // These three must change together, or digits written in groups would be coded differently
    // from single characters.
    Coding.Code = parity ? &WithParity : &Identity;
    Coding.Pairs = parity ? &ParityPairs : &PlainPairs;
    Coding.Triples = parity ? &ParityTriples : &PlainTriples;
    // The carriage return goes out as stored, not through the parity rule.
    if (CrLfLineEnds()) {
        // 13 has three bits set, so even parity adds the top one: 13 + 128 = 141.
        Coding.LineEnd[0] = parity ? CarriageReturnParity : CarriageReturn;
        Coding.LineEnd[1] = (*Coding.Code)['\n'];
        Coding.LineEndLength = 2;
    } else {
        // The second byte may still hold the line feed of an earlier CR-LF program; the length of
        // 1 keeps it out of the output.
        Coding.LineEnd[0] = (*Coding.Code)['\n'];
        Coding.LineEndLength = 1;
    }
}

void CodeText(const DrvTypes::ProgramText& text, CodedLine& line)
{
    // Read as unsigned, since a char above 127 may be negative and would index ahead of the table.
    const uint8_t* chars = reinterpret_cast<const uint8_t*>(text.Chars);
    const std::array<uint8_t, 256>& code = *Coding.Code;
    // Coding continues behind what the line already holds, so the caller must have set the length
    // and left room for two bytes a character at worst.
    int32_t length = line.Length;
    for (int32_t i = 0; i < text.Length; ++i) {
        if (chars[i] == '\n') {
            line.Bytes[length] = Coding.LineEnd[0];
            // Both bytes are stored in either case, but the length advances by one or two, so a
            // spare byte is overwritten by the next character or left past the end.
            line.Bytes[length + 1] = Coding.LineEnd[1];
            length += Coding.LineEndLength;
        } else {
            line.Bytes[length] = code[chars[i]];
            ++length;
        }
    }
    line.Length = length;
}

void PutText(const DrvTypes::ProgramText& text)
{
    CodedLine line;
    // CodedLine does not initialise itself, and CodeText starts from this length.
    line.Length = 0;
    CodeText(text, line);
    PutLine(line);
}
void PutString(const char* zeroTerminated)
{
    DrvTypes::ProgramText text;
    DrvTypes::SetString(text, zeroTerminated);
    PutText(text);
}

} // namespace Tarvolk
