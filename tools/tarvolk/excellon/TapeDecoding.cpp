#include "tools/tarvolk/excellon/TapeDecoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "tools/tarvolk/excellon/EiaChart.h"

namespace tarvolk {
namespace {

bool OddParity(uint8_t b) { return std::popcount(b) % 2 == 1; }

} // namespace

bool DecodeTape(const std::string& bytes, const TapeCoding& coding, std::string& text, std::string& error)
{
    if (!coding.Eia && !coding.Parity) {
        text = bytes;
        return true;
    }
    text.clear();
    text.reserve(bytes.size());
    for (std::string::size_type i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (coding.Eia) {
            const char c = EiaCharacter(b);
            if (c == 0) {
                error = "byte " + std::to_string(i) + " (" + std::to_string(b) + ") is no EIA code";
                return false;
            }
            text += c;
        } else {
            if (OddParity(b)) {
                error = "byte " + std::to_string(i) + " (" + std::to_string(b) + ") has odd parity";
                return false;
            }
            text += static_cast<char>(b & 0x7F);
        }
    }
    return true;
}

namespace {

// Whether decoded text is program text: printable, line ends, leader bytes.
bool Readable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b >= 0x20 && b < 0x7F) || b == '\n' || b == '\r' || b == 0;
    });
}

std::string CodingOptions(const TapeCoding& coding)
{
    return coding.Eia      ? "--output-code eia"
           : coding.Parity ? "--even-parity on"
                           : "--output-code ascii --even-parity off";
}

} // namespace

bool DecodeProgramText(const std::string& bytes, const TapeCoding& named, std::string& text, TapeCoding& used,
                       std::string& error)
{
    const TapeCoding candidates[] = {named, {false, false}, {false, true}, {true, false}};
    std::string firstError;
    for (const TapeCoding& coding : candidates) {
        std::string why;
        if (DecodeTape(bytes, coding, text, why) && Readable(text)) {
            used = coding;
            return true;
        }
        if (firstError.empty()) {
            firstError = why.empty() ? "the bytes are not program text in this coding" : why;
        }
    }
    error = firstError;
    return false;
}

std::string OtherCodingNote(const TapeCoding& used)
{
    return "the bytes are in another coding than the parameters say: read as with " + CodingOptions(used);
}

} // namespace tarvolk
