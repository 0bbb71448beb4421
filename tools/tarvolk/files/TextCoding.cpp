/*
 * Tells a text's coding from its first bytes and turns marked UTF-16 into UTF-8. The decoder pairs
 * bytes into units and units into characters, keeping an unfinished byte or surrogate between
 * calls, so Finish must follow the last Append or a cut-off end goes unreported.
 */
#include "tools/tarvolk/files/TextCoding.h"

#include <algorithm>

namespace tarvolk {
namespace {

constexpr std::string_view LittleEndianMark = "\xFF\xFE";
constexpr std::string_view BigEndianMark = "\xFE\xFF";
constexpr std::size_t UnitsLooked = CodingBytes / 2; // characters looked at for UTF-16 without a mark

// ASCII in UTF-16: every character one byte of 0 and one other.
bool LooksLikeUtf16(std::string_view start, bool bigEndian)
{
    // An odd last byte is left out. "A\0B\0" passes as little-endian: each first byte is nonzero
    // and each second is 0.
    const std::size_t units = std::min(start.size() / 2, UnitsLooked);
    for (std::size_t i = 0; i < units; ++i) {
        const char first = start[2 * i];
        const char second = start[2 * i + 1];
        if ((bigEndian ? first : second) != 0 || (bigEndian ? second : first) == 0) {
            return false;
        }
    }
    // One unit is too little to judge by, so a text under four bytes without a mark counts as
    // UTF-8.
    return units >= 2;
}

void PutUtf8(uint32_t code, std::string& text)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 goes this way: 0xC0 | 3 is C3, and 0x80 | 0x29 is A9.
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

constexpr uint32_t Replacement = 0xFFFD;

} // namespace

TextCoding CodingOf(std::string_view start)
{
    if (start.substr(0, 2) == LittleEndianMark) {
        return TextCoding::Utf16LittleEndian;
    }
    if (start.substr(0, 2) == BigEndianMark) {
        return TextCoding::Utf16BigEndian;
    }
    return LooksLikeUtf16(start, false) || LooksLikeUtf16(start, true) ? TextCoding::Utf16WithoutMark
                                                                       : TextCoding::Utf8;
}

std::string WithoutMarkError(const std::string& name)
{
    return name + ": the text is UTF-16 without a byte order mark; save it as UTF-8, or as UTF-16 with the mark";
}

void Utf16Decoder::Put(uint32_t unit, std::string& text)
{
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (High_ != 0 && low) {
        // D83D then DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
        PutUtf8(0x10000 + ((High_ - 0xD800) << 10) + (unit - 0xDC00), text);
        High_ = 0;
        return;
    }
    // The waiting high surrogate has no partner, so it is replaced, and unit is then handled
    // afresh: it may be a high surrogate itself.
    if (High_ != 0) {
        PutUtf8(Replacement, text);
        High_ = 0;
    }
    if (high) {
        High_ = unit;
        return;
    }
    PutUtf8(low ? Replacement : unit, text);
}

void Utf16Decoder::Append(std::string_view bytes, std::string& text)
{
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        // Pending_ is signed because 0 is a valid first byte; -1 alone means none waits. High_ can
        // use 0, which is no surrogate.
        if (Pending_ < 0) {
            Pending_ = byte;
            continue;
        }
        const auto first = static_cast<uint32_t>(Pending_);
        Pending_ = -1;
        Put(BigEndian_ ? (first << 8 | byte) : (uint32_t{byte} << 8 | first), text);
    }
}

void Utf16Decoder::Finish(std::string& text)
{
    // A high surrogate and an odd byte left together become one U+FFFD, not two.
    if (High_ != 0 || Pending_ >= 0) {
        PutUtf8(Replacement, text);
    }
    High_ = 0;
    Pending_ = -1;
}

bool DecodedText(std::string_view in, const std::string& name, std::string& decoded, std::string_view& text,
                 std::string& error)
{
    const TextCoding coding = CodingOf(in);
    if (coding == TextCoding::Utf16WithoutMark) {
        error = WithoutMarkError(name);
        return false;
    }
    if (coding == TextCoding::Utf8) {
        // text is a view of in here and of decoded below, so whichever it is must outlive it
        // unchanged.
        text = in;
        return true;
    }
    Utf16Decoder decoder(coding == TextCoding::Utf16BigEndian);
    decoded.clear();
    // Enough for ASCII, one byte a unit; other text makes the string grow.
    decoded.reserve(in.size() / 2);
    decoder.Append(in.substr(2), decoded);
    decoder.Finish(decoded);
    text = decoded;
    return true;
}

} // namespace tarvolk
