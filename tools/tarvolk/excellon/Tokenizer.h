// Drill text in pieces, for every reader of it (our own programs read back
// strictly, other programs' files imported tolerantly): lines with their
// comments apart, number fields, and their values without locale or copies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvolk::excellon {

// s without blanks, tabs and carriage returns at either end.
std::string_view Trim(std::string_view s);

struct Line {
    int Number = 0;           // from 1
    std::string_view Code;    // before any ';', blanks and CR at either end removed
    std::string_view Comment; // after the ';', as written
};

// Appends more of an input to text; false when there is no more.
using MoreText = std::function<bool(std::string& text)>;

// The lines of a text, one at a time, as views into it that stay valid
// until the next line is asked for. A text that grows (an input read as it
// is needed, see files/TextInput.h) is read further only when a line needs
// it, so a reader that stops early reads no further; text then holds what
// was read, for a second pass.
class LineReader {
public:
    explicit LineReader(std::string_view text) : Text_(text) {}
    LineReader(std::string& text, MoreText more) : Text_(text), Growing_(&text), More_(std::move(more)), Ended_(!More_)
    {
    }

    // The next line without its line end, as written. A line ends at a
    // line feed (any carriage returns before it stay, for Trim), or at a
    // carriage return of its own, as old Macintosh and some CAM programs
    // write them.
    bool NextRaw(int& number, std::string_view& line);
    // The next line of drill text: its code and its ';' comment apart.
    bool Next(Line& line);

    // For a reader that needs no second pass: from now on, the lines given
    // are dropped from a growing text as more is read, so that it holds a
    // block or two, not the whole input.
    void DropLinesGiven() { Dropping_ = true; }

    // For a reader that reads its usual lines where they stand, in one pass:
    // the text from the next line on, as far as it is read so far, and the
    // number of lines given so far.
    std::string_view Ahead() const
    {
        return Position_ < Text_.size() ? Text_.substr(Position_) : std::string_view{}; // past a last line's end
    }
    int LinesGiven() const { return Number_; }
    // Passes the next line, which the reader took from Ahead(): bytes up to
    // and including its line feed, with no carriage return in it but those
    // just before the feed. Returns its number.
    int Took(std::size_t bytes)
    {
        Position_ += bytes;
        return ++Number_;
    }

private:
    std::size_t FindFeed();
    void DropGiven();
    std::size_t LoneReturn(std::size_t limit);

    std::string_view Text_;
    std::string* Growing_ = nullptr;
    MoreText More_;
    bool Ended_ = false; // no more to read
    bool Dropping_ = false;
    std::size_t Position_ = 0;
    std::size_t Searched_ = 0;                  // no line feed before here, from Position_ on
    std::size_t Returns_ = 0;                   // no carriage return before here, from Position_ on
    std::size_t RunEnd_ = 0;                    // the end of the carriage returns from Returns_ on, as far as looked
    std::size_t Feed_ = std::string_view::npos; // the next line feed, once found
    int Number_ = 0;
};

// code without blanks and tabs, in capitals: as it is when it has none,
// else in buffer.
std::string_view CleanCode(std::string_view code, std::string& buffer);

// A number field: an optional sign, digits, at most one decimal point.
struct Field {
    bool Negative = false;
    bool HasPoint = false;
    std::string_view Digits; // without the sign, point included
};

// Takes the field at the start of rest; false (rest unchanged) when there is
// no digit there.
bool TakeField(std::string_view& rest, Field& field);

// The value of a field without a point, within 18 digits.
bool IntegerValue(const Field& field, int64_t& value);

// The value of any field as a decimal number.
bool DecimalValue(const Field& field, double& value);

} // namespace tarvolk::excellon
