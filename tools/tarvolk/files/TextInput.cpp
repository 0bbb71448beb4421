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

bool TextInput::More(std::string& text)
{
    if (Ended_ || Given_ > MostBytes_) {
        Stopped_ = !Ended_;
        return false;
    }
    const bool utf16 = Coding_ != TextCoding::Utf8;
    std::string& bytes = utf16 ? Raw_ : text;
    const std::size_t before = text.size();
    Raw_.clear();
    if (!Start_.empty()) {
        bytes += Start_;
        Start_.clear();
    } else if (!File_.ReadMore(bytes)) {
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
