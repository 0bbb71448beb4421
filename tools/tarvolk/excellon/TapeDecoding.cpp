/*
 * Turns tape bytes into program text and finds which coding they are in. DecodeTapeInto does the
 * decoding and appends, so a long input can come in pieces; DecodeTape is the same for a whole
 * input. DetectCoding tries codings on the first bytes through TextIn, which wants them both to
 * decode and to read as text.
 */
#include "tools/tarvolk/excellon/TapeDecoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "tools/tarvolk/excellon/EiaChart.h"

namespace tarvolk {
namespace {

// Even parity sets the top bit where needed to make the count of ones even: '1' is 0x31 with three
// ones and goes out as 0xB1.
bool OddParity(uint8_t b) { return std::popcount(b) % 2 == 1; }

// Program text: printable, line ends, tabs, leader bytes.
bool Readable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b >= 0x20 && b < 0x7F) || b == '\n' || b == '\r' || b == '\t' || b == 0;
    });
}

bool TextIn(std::string_view bytes, const TapeCoding& coding)
{
    std::string text;
    std::string error;
    // Decoding alone proves little, as plain ASCII lets every byte through; Readable turns down
    // what is not text.
    return DecodeTapeInto(bytes, 0, coding, text, error) && Readable(text);
}

std::string CodingOptions(const TapeCoding& coding)
{
    return coding.Eia      ? "--output-code eia"
           : coding.Parity ? "--even-parity on"
                           : "--output-code ascii --even-parity off";
}

} // namespace

bool DecodeTapeInto(std::string_view bytes, std::size_t offset, const TapeCoding& coding, std::string& text,
                    std::string& error)
{
    // Plain bytes are copied unchecked, so this coding never fails.
    if (!coding.Eia && !coding.Parity) {
        text.append(bytes);
        return true;
    }
    text.reserve(text.size() + bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        const char c = coding.Eia ? EiaCharacter(b) : static_cast<char>(b & 0x7F);
        // Zero can only mean an unknown EIA code, since blank comes back as a space. With parity a
        // zero byte is fine, as on a leader.
        if ((coding.Eia && c == 0) || (!coding.Eia && OddParity(b))) {
            // offset is where this piece starts in the whole input, so the message counts from
            // there. Text decoded before the bad byte stays in text.
            error = "byte " + std::to_string(offset + i) + " (" + std::to_string(b) + ")" +
                    (coding.Eia ? " is no EIA code" : " has odd parity");
            return false;
        }
        text += c;
    }
    return true;
}

bool DecodeTape(const std::string& bytes, const TapeCoding& coding, std::string& text, std::string& error)
{
    text.clear();
    return DecodeTapeInto(bytes, 0, coding, text, error);
}

TapeCoding DetectCoding(std::string_view first, const std::optional<TapeCoding>& named)
{
    if (named.has_value() && TextIn(first, *named)) {
        return *named;
    }
    // Without a top bit set, even parity text is the same as plain ASCII and needs no decoding.
    // The codes of the EIA chart all have an odd number of ones, so no input with bytes in it
    // passes as both.
    const bool high = std::any_of(first.begin(), first.end(), [](char c) { return (c & 0x80) != 0; });
    if (high && TextIn(first, {false, true})) {
        return {false, true};
    }
    const bool lineFeeds = first.find_first_of("\n\r") != std::string_view::npos;
    // An empty input would decode in any coding, so it is kept from counting as EIA. The chart has
    // no code equal to a line feed or carriage return, so either one rules EIA out.
    if (!first.empty() && !lineFeeds && TextIn(first, {true, false})) {
        return {true, false};
    }
    return {};
}

std::string OtherCodingNote(const TapeCoding& used)
{
    return "the bytes are in another coding than the parameters say: read as with " + CodingOptions(used);
}

} // namespace tarvolk
