// The lists people write for the command (hole lists, racks), read as
// their reader asks for more, in the coding they were saved in:
// - UTF-8, or ASCII: as it is (a byte order mark stays for the reader to
//   skip, as every reader of ours does);
// - UTF-16 with a byte order mark, little- or big-endian (a spreadsheet's
//   "Unicode text"): decoded to UTF-8 as it is read, the mark dropped;
// - UTF-16 without a mark (a first character whose other byte is 0): refused,
//   since which byte comes first would be a guess.
// A list that goes on past ListInput::MostBytes (an endless stream of
// comments, a device that never ends a line) stops there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/files/InputFile.h"

namespace tarvolk {

enum class ListCoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Utf16WithoutMark };

// The coding the first bytes of a list show.
ListCoding CodingOf(std::string_view start);

// What to say of a list in UTF-16 without a byte order mark.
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

// A whole list in memory as UTF-8 text: in is returned as it is, or
// decoded into decoded. False (with error) for UTF-16 without a mark.
bool ListText(std::string_view in, const std::string& name, std::string& decoded, std::string_view& text,
              std::string& error);

class ListInput {
public:
    static constexpr std::size_t MostBytes = std::size_t{64} << 20;

    // Opens path ("-" is standard input) and finds its coding.
    bool Open(const std::string& path, std::string& error);
    // Appends the next piece as UTF-8 to text; false at the end, on a read
    // error (Error() says it) and past MostBytes (Stopped()).
    bool More(std::string& text);
    bool Stopped() const { return Stopped_; }
    const std::string& Error() const { return File_.Error(); }
    std::size_t SizeHint() const { return File_.SizeHint(); }
    // The name messages give it: the path, or <stdin>.
    const std::string& Name() const { return Name_; }

private:
    InputFile File_;
    std::string Name_;
    ListCoding Coding_ = ListCoding::Utf8;
    std::string Start_; // the first bytes, read to find the coding
    std::string Raw_;   // a piece of UTF-16 before decoding
    Utf16Decoder Decoder_{false};
    std::size_t Given_ = 0;
    bool Ended_ = false;
    bool Stopped_ = false;
};

// "the text goes on past 64 MiB": how a list that Stopped() begins its error.
std::string PastMostBytes();

// Why reading a drill file from input ended early (a read error, or its
// text past MostBytes); empty when it did not.
std::string DrillInputProblem(const ListInput& input);

// The whole of path as UTF-8 text, read as a list is (UTF-16 with a mark
// decoded), for a reader that takes a drill file at once (map, stats).
bool ReadWholeText(const std::string& path, std::string& text, std::string& error);

// Runs parse over the lines of an open input, from what text holds already
// on. A read error, which ends the lines early, is the error, whatever
// parse made of them.
bool ParseInputLines(ListInput& input, std::string& text, const std::function<bool(excellon::LineReader&)>& parse,
                     std::string& error);

} // namespace tarvolk
