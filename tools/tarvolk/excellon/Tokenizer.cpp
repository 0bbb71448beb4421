#include "tools/tarvolk/excellon/Tokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>

namespace tarvolk::excellon {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool Digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string_view Trim(std::string_view s)
{
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && Blank(s[first])) {
        ++first;
    }
    while (last > first && Blank(s[last - 1])) {
        --last;
    }
    return s.substr(first, last - first);
}

std::size_t LineReader::FindFeed()
{
    if (Feed_ != std::string_view::npos && Feed_ >= Position_) {
        return Feed_;
    }
    const std::size_t from = std::max(Position_, Searched_);
    const void* feed = from < Text_.size() ? std::memchr(Text_.data() + from, '\n', Text_.size() - from) : nullptr;
    Feed_ = feed == nullptr ? std::string_view::npos
                            : static_cast<std::size_t>(static_cast<const char*>(feed) - Text_.data());
    Searched_ = feed == nullptr ? Text_.size() : Feed_;
    return Feed_;
}

// Where the line at Position_ ends before limit (the next line feed, or the
// end of the text so far) at a carriage return of its own: one that neither
// a line feed nor only more carriage returns follow. npos when it does not.
std::size_t LineReader::LoneReturn(std::size_t limit)
{
    const std::size_t from = std::max(Position_, Returns_);
    const void* found = from < limit ? std::memchr(Text_.data() + from, '\r', limit - from) : nullptr;
    if (found == nullptr) {
        Returns_ = limit; // a long line read in blocks is searched once
        return std::string_view::npos;
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - Text_.data());
    // A run of carriage returns is looked at once, however many lines it ends.
    std::size_t after = at < RunEnd_ ? RunEnd_ : at;
    while (after < limit && Text_[after] == '\r') {
        ++after;
    }
    Returns_ = at;
    RunEnd_ = after;
    return after == limit ? std::string_view::npos : at; // at a line feed, the end, or an end still to come
}

// The text before the next line, dropped where the reader asked for it;
// what is known of the rest moves with it.
void LineReader::DropGiven()
{
    const std::size_t given = std::min(Position_, Growing_->size());
    if (!Dropping_ || given == 0) {
        return;
    }
    Growing_->erase(0, given);
    const auto moved = [given](std::size_t at) { return at > given ? at - given : 0; };
    Position_ -= given;
    Searched_ = moved(Searched_);
    Returns_ = moved(Returns_);
    RunEnd_ = moved(RunEnd_);
    Feed_ = Feed_ == std::string_view::npos || Feed_ < given ? std::string_view::npos : Feed_ - given;
}

bool LineReader::NextRaw(int& number, std::string_view& line)
{
    for (;;) {
        const std::size_t feed = FindFeed();
        const bool hasFeed = feed != std::string_view::npos;
        const std::size_t limit = hasFeed ? feed : Text_.size();
        const std::size_t lone = Position_ < limit ? LoneReturn(limit) : std::string_view::npos;
        if (lone == std::string_view::npos && !hasFeed && Growing_ != nullptr && !Ended_) {
            DropGiven();
            Ended_ = !More_(*Growing_); // a line, or a CR LF, may go on in what comes next
            Text_ = *Growing_;
            continue;
        }
        if (Position_ >= Text_.size()) {
            return false;
        }
        const std::size_t end = lone != std::string_view::npos ? lone : limit;
        line = Text_.substr(Position_, end - Position_);
        Position_ = end + 1;
        number = ++Number_;
        return true;
    }
}

bool LineReader::Next(Line& line)
{
    std::string_view whole;
    if (!NextRaw(line.Number, whole)) {
        return false;
    }
    const std::size_t semicolon = whole.find(';');
    line.Code = Trim(whole.substr(0, semicolon));
    line.Comment = semicolon == std::string_view::npos ? std::string_view{} : Trim(whole.substr(semicolon + 1));
    return true;
}

std::string_view CleanCode(std::string_view code, std::string& buffer)
{
    // A blank, a tab or a small letter is rare: one pass without a branch a
    // character tells whether the line has any.
    const unsigned any = std::accumulate(code.begin(), code.end(), 0U, [](unsigned seen, char c) {
        return seen | static_cast<unsigned>(c == ' ' || c == '\t' || (c >= 'a' && c <= 'z'));
    });
    if (any == 0) {
        return code; // as most lines are
    }
    buffer.clear();
    for (const char c : code) {
        if (c != ' ' && c != '\t') {
            buffer += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return buffer;
}

bool TakeField(std::string_view& rest, Field& field)
{
    std::size_t i = 0;
    field = Field{};
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) {
        field.Negative = rest[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    bool anyDigit = false;
    for (; i < rest.size(); ++i) {
        if (rest[i] == '.' && !field.HasPoint) {
            field.HasPoint = true;
        } else if (Digit(rest[i])) {
            anyDigit = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        field = Field{};
        return false;
    }
    field.Digits = rest.substr(start, i - start);
    rest.remove_prefix(i);
    return true;
}

bool IntegerValue(const Field& field, int64_t& value)
{
    if (field.HasPoint || field.Digits.empty() || field.Digits.size() > 18) {
        return false;
    }
    int64_t magnitude = 0;
    if (field.Digits.size() <= 9) {
        // 32-bit arithmetic where it suffices: 64-bit is slow on i386. A field has digits alone.
        magnitude = std::accumulate(field.Digits.begin(), field.Digits.end(), uint32_t{0},
                                    [](uint32_t n, char c) { return n * 10 + static_cast<uint32_t>(c - '0'); });
    } else {
        std::from_chars(field.Digits.data(), field.Digits.data() + field.Digits.size(), magnitude);
    }
    value = field.Negative ? -magnitude : magnitude;
    return true;
}

bool DecimalValue(const Field& field, double& value)
{
    double magnitude = 0;
    const char* end = field.Digits.data() + field.Digits.size();
    const auto [stop, failure] = std::from_chars(field.Digits.data(), end, magnitude);
    if (failure != std::errc{} || stop != end) {
        return false;
    }
    value = field.Negative ? -magnitude : magnitude;
    return true;
}

} // namespace tarvolk::excellon
