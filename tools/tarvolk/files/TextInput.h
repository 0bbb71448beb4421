// A person's text file (a hole list, a rack, a drill file, a profile) read
// as its reader asks for more, as UTF-8 text in the coding it was saved in
// (TextCoding.h): UTF-16 with a mark is decoded as it is read. A text that
// goes on past the cap its caller gives (an endless stream of comments, a
// device that never ends a line) stops there.
#pragma once

#include <string>

#include "tools/tarvolk/files/InputFile.h"
#include "tools/tarvolk/files/TextCoding.h"

namespace tarvolk {

class TextInput {
public:
    // Opens the source and finds its coding.
    bool Open(const TextSource& source, std::string& error);
    // Appends the next piece as UTF-8 to text; false at the end, on a read
    // error (Error() says it) and past the cap (Stopped()).
    bool More(std::string& text);
    bool Stopped() const { return Stopped_; }
    const std::string& Error() const { return File_.Error(); }
    std::size_t SizeHint() const { return File_.SizeHint(); }
    // What the text is first given room for: the file's size, within the cap.
    std::size_t FirstRoom() const;
    // The name readers give it: the source's, or the path, or <stdin>.
    const std::string& Name() const { return Name_; }

private:
    InputFile File_;
    std::string Name_;
    std::size_t MostBytes_ = 0;
    TextCoding Coding_ = TextCoding::Utf8;
    std::string Start_; // the first bytes, read to find the coding
    std::string Raw_;   // a piece of UTF-16 before decoding
    Utf16Decoder Decoder_{false};
    std::size_t Given_ = 0;
    bool Ended_ = false;
    bool Stopped_ = false;
};

// "the text goes on past 64 MiB": how a text that Stopped() at mostBytes
// begins its error.
std::string PastMostBytes(std::size_t mostBytes);

// The rest of input appended to text, room made for all of it at first (the
// readers work on the text in place); the input's Error() and Stopped() say
// how it ended.
void ReadRest(TextInput& input, std::string& text);

} // namespace tarvolk
