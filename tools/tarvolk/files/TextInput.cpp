#include "tools/tarvolk/files/TextInput.h"

#include <algorithm>

namespace tarvolk {

bool TextInput::Open(const TextSource& source, std::string& error)
{
    Name_ = !source.Name.empty() ? source.Name : source.Streams && source.Path == "-" ? "<stdin>" : source.Path;
    MostBytes_ = source.MostBytes;
    if (!File_.Open(source, error)) {
        return false;
    }
    while (Start_.size() < CodingBytes && File_.ReadMore(Start_)) {
    }
    if (!File_.Error().empty()) {
        error = File_.Error();
        return false;
    }
    Coding_ = CodingOf(Start_);
    if (Coding_ == TextCoding::Utf16WithoutMark) {
        error = WithoutMarkError(Name_);
        return false;
    }
    if (Coding_ != TextCoding::Utf8) {
        Decoder_ = Utf16Decoder(Coding_ == TextCoding::Utf16BigEndian);
        Start_.erase(0, 2);
    }
    return true;
}

namespace {

// Room in text for a piece of piece bytes, growing it as a string does but
// never past most: a text near its cap is not copied into twice its room,
// which would hold three times the cap at once. (A string's reserve doubles
// the room too, where that is more: a string of the room asked for is made.)
void MakeRoom(std::string& text, std::size_t piece, std::size_t most)
{
    if (text.capacity() - text.size() >= piece) {
        return;
    }
    const std::size_t room =
        std::min(std::max(text.size() + piece, 2 * text.capacity()), std::max(most, text.size() + piece));
    if (room >= 2 * text.capacity()) {
        text.reserve(room);
        return;
    }
    std::string roomier;
    roomier.reserve(room);
    roomier.append(text);
    text.swap(roomier);
}

} // namespace

bool TextInput::More(std::string& text)
{
    if (Ended_ || Given_ > MostBytes_) {
        Stopped_ = !Ended_;
        return false;
    }
    const bool utf16 = Coding_ != TextCoding::Utf8;
    std::string& bytes = utf16 ? Raw_ : text;
    const std::size_t before = text.size();
    // At most one byte past the cap (half as many again where UTF-16 is
    // decoded into UTF-8's up to three bytes a character).
    const std::size_t read = std::min(MostBytes_ + 1 - Given_, InputFile::BlockBytes);
    const std::size_t piece = utf16 ? read + read / 2 + 4 : read;
    MakeRoom(text, piece, text.size() + (MostBytes_ + 1 - Given_) + piece);
    Raw_.clear();
    if (!Start_.empty()) {
        bytes += Start_;
        Start_.clear();
    } else if (!File_.ReadMore(bytes, read)) {
        Ended_ = true;
        if (utf16) {
            Decoder_.Finish(text);
        }
        return text.size() > before;
    }
    if (utf16) {
        Decoder_.Append(Raw_, text);
    }
    Given_ += text.size() - before;
    return true;
}

std::size_t TextInput::FirstRoom() const { return std::min(SizeHint(), MostBytes_) + 1; }

std::string PastMostBytes(std::size_t mostBytes)
{
    return "the text goes on past " + std::to_string(mostBytes >> 20) + " MiB";
}

void ReadRest(TextInput& input, std::string& text)
{
    text.reserve(text.size() + input.FirstRoom());
    while (input.More(text)) {
    }
}

} // namespace tarvolk
