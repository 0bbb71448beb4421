/*
 * Tells a list's coding from its first bytes, turns UTF-16 into UTF-8 and hands the text on piece
 * by piece or whole. ListInput::Open has to succeed first: it reads ahead into Start_, settles
 * Coding_ and drops a UTF-16 mark, and More then gives out Start_ before anything further from the
 * file. Bytes of UTF-16 pass through Raw_ and Decoder_, which carries split characters from piece
 * to piece. More answers false alike for the end, a read error and the size limit, so the
 * functions that drain it ask Error() or DrillInputProblem afterwards.
 */
#include "tools/tarvolk/job/ListInput.h"

#include <algorithm>

namespace tarvolk {
namespace {

constexpr std::string_view LittleEndianMark = "\xFF\xFE";
constexpr std::string_view BigEndianMark = "\xFE\xFF";
constexpr std::size_t UnitsLooked = 4; // characters looked at for UTF-16 without a mark

// ASCII in UTF-16: every character one byte of 0 and one other.
bool LooksLikeUtf16(std::string_view start, bool bigEndian)
{
    // An odd last byte is left out of the count, so the loop stays inside start even when it is
    // shorter than four characters.
    const std::size_t units = std::min(start.size() / 2, UnitsLooked);
    for (std::size_t i = 0; i < units; ++i) {
        const char first = start[2 * i];
        const char second = start[2 * i + 1];
        // "T1" in little-endian is 54 00 31 00: the second byte of the pair must be 0 and the
        // first must not.
        if ((bigEndian ? first : second) != 0 || (bigEndian ? second : first) == 0) {
            return false;
        }
    }
    // One such pair is too little to go by, so a text of two or three bytes is never taken for
    // UTF-16 here.
    return units >= 2;
}

void PutUtf8(uint32_t code, std::string& text)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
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

ListCoding CodingOf(std::string_view start)
{
    // On an input shorter than two bytes substr gives what there is, which equals neither mark; an
    // empty list therefore ends up as Utf8.
    if (start.substr(0, 2) == LittleEndianMark) {
        return ListCoding::Utf16LittleEndian;
    }
    if (start.substr(0, 2) == BigEndianMark) {
        return ListCoding::Utf16BigEndian;
    }
    return LooksLikeUtf16(start, false) || LooksLikeUtf16(start, true) ? ListCoding::Utf16WithoutMark
                                                                       : ListCoding::Utf8;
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
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        PutUtf8(0x10000 + ((High_ - 0xD800) << 10) + (unit - 0xDC00), text);
        High_ = 0;
        return;
    }
    // The waiting surrogate is given up, but the present unit is still handled below: it may be a
    // high one that starts a new pair.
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
        // Without the cast a char of 0x80 or more could be negative, and Pending_ would then look
        // empty.
        const auto byte = static_cast<uint8_t>(c);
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
    // One U+FFFD stands for whatever is left, even when both a surrogate and a single byte were
    // waiting.
    if (High_ != 0 || Pending_ >= 0) {
        PutUtf8(Replacement, text);
    }
    High_ = 0;
    Pending_ = -1;
}

bool ListText(std::string_view in, const std::string& name, std::string& decoded, std::string_view& text,
              std::string& error)
{
    const ListCoding coding = CodingOf(in);
    if (coding == ListCoding::Utf16WithoutMark) {
        error = WithoutMarkError(name);
        return false;
    }
    if (coding == ListCoding::Utf8) {
        // text points into the caller's own bytes here, and into decoded further down, so
        // whichever it is must outlive text unchanged.
        text = in;
        return true;
    }
    Utf16Decoder decoder(coding == ListCoding::Utf16BigEndian);
    decoded.clear();
    decoded.reserve(in.size() / 2);
    decoder.Append(in.substr(2), decoded);
    decoder.Finish(decoded);
    text = decoded;
    return true;
}

bool ListInput::Open(const std::string& path, std::string& error)
{
    Name_ = path == "-" ? "<stdin>" : path;
    if (!File_.Open(path, error)) {
        return false;
    }
    // A pipe may deliver fewer bytes at a time than CodingOf looks at, hence the loop; a short
    // file ends it early.
    while (Start_.size() < 2 * UnitsLooked && File_.ReadMore(Start_)) {
    }
    if (!File_.Error().empty()) {
        error = File_.Error();
        return false;
    }
    Coding_ = CodingOf(Start_);
    if (Coding_ == ListCoding::Utf16WithoutMark) {
        error = WithoutMarkError(Name_);
        return false;
    }
    if (Coding_ != ListCoding::Utf8) {
        Decoder_ = Utf16Decoder(Coding_ == ListCoding::Utf16BigEndian);
        // Left in, the mark would be decoded as a character, U+FEFF, at the head of the text.
        Start_.erase(0, 2);
    }
    return true;
}

bool ListInput::More(std::string& text)
{
    // The limit is tested before a read and counts UTF-8 bytes given out, so the text can pass it
    // by part of a piece.
    if (Ended_ || Given_ > MostBytes) {
        Stopped_ = !Ended_;
        return false;
    }
    const bool utf16 = Coding_ != ListCoding::Utf8;
    std::string& bytes = utf16 ? Raw_ : text;
    // Taken before any reading, because for UTF-8 bytes is text itself.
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
        // Finish may just have added a U+FFFD, which the caller must still get; the next call then
        // answers false through Ended_.
        return text.size() > before;
    }
    if (utf16) {
        Decoder_.Append(Raw_, text);
    }
    Given_ += text.size() - before;
    // True does not promise that text grew: a UTF-16 piece of a single byte only fills Pending_.
    return true;
}

std::string PastMostBytes() { return "the text goes on past " + std::to_string(ListInput::MostBytes >> 20) + " MiB"; }

std::string DrillInputProblem(const ListInput& input)
{
    if (!input.Error().empty()) {
        return input.Error();
    }
    return input.Stopped()
               ? input.Name() + ": " + PastMostBytes() + " without its end; no drill file of a job is that long"
               : "";
}

bool ReadWholeText(const std::string& path, std::string& text, std::string& error)
{
    ListInput input;
    if (!input.Open(path, error)) {
        return false;
    }
    text.clear();
    // The cap keeps a huge size hint from reserving more than the limit could need.
    text.reserve(std::min(input.SizeHint(), ListInput::MostBytes) + 1); // the readers work on the text in place
    while (input.More(text)) {
    }
    error = DrillInputProblem(input);
    return error.empty();
}

bool ParseInputLines(ListInput& input, std::string& text, const std::function<bool(excellon::LineReader&)>& parse,
                     std::string& error)
{
    excellon::LineReader lines(text, [&input](std::string& more) { return input.More(more); });
    const bool parsed = parse(lines);
    // Lines cut short by a failed read could still parse well, or fail with a misleading message,
    // so the read error replaces both.
    if (!input.Error().empty()) {
        error = input.Error();
        return false;
    }
    return parsed;
}

} // namespace tarvolk
