// The codings a person's text file is read in (hole lists, racks, drill
// files, profiles):
// - UTF-8, or ASCII: as it is (a byte order mark stays for the reader to
//   skip, as every reader of ours does);
// - UTF-16 with a byte order mark, little- or big-endian (a spreadsheet's
//   "Unicode text"): decoded to UTF-8, the mark dropped;
// - UTF-16 without a mark (a first character whose other byte is 0): refused,
//   since which byte comes first would be a guess.
// A punched tape's codings (EIA, parity) are the drill-file reader's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvolk {

enum class TextCoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Utf16WithoutMark };

// The most bytes of the start CodingOf looks at.
constexpr std::size_t CodingBytes = 8;

// The coding the first bytes of a text show.
TextCoding CodingOf(std::string_view start);

// What to say of a text in UTF-16 without a byte order mark.
std::string WithoutMarkError(const std::string& name);

// UTF-16 to UTF-8, in pieces of any length: a byte or a surrogate split
// between two pieces waits for the next. A surrogate without its pair, and
// an odd byte at the end, become U+FFFD.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : BigEndian_(bigEndian) {}
    void Append(std::string_view bytes, std::string& text);
    void Finish(std::string& text);

private:
    void Put(uint32_t unit, std::string& text);
    bool BigEndian_;
    int Pending_ = -1;  // a first byte waiting for its second
    uint32_t High_ = 0; // a high surrogate waiting for its low one
};

// A whole text in memory as UTF-8: in is returned as it is, or decoded
// into decoded. False (with error) for UTF-16 without a mark.
bool DecodedText(std::string_view in, const std::string& name, std::string& decoded, std::string_view& text,
                 std::string& error);

} // namespace tarvolk
