/*
 * Reads one drill comment into a tool's number, size and qualities by taking its words strictly
 * left to right. A fixed opening, in which only the tool number may be absent, is followed by
 * words searched in any order for plating, unit and count. The size is a bare number until a unit
 * word is met, so a comment that names no unit is refused.
 */
#include "tools/tarvolk/excellon/ToolComments.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tarvolk::excellon {
namespace {

// The words of text between blanks, taken one at a time: a comment may be
// a long line of short words, and none is kept past its turn.
class Words {
public:
    explicit Words(std::string_view text) : Rest_(text) {}
    // The next word; empty past the last.
    std::string_view Next()
    {
        const std::size_t start = Rest_.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            Rest_ = {};
            return {};
        }
        // From "T01 Holesize", end is 3 and " Holesize" stays for the next call. At the last word
        // find_first_of gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(Rest_.find_first_of(" \t", start), Rest_.size());
        const std::string_view word = Rest_.substr(start, end - start);
        Rest_.remove_prefix(end);
        return word;
    }

private:
    std::string_view Rest_;
};

bool Same(std::string_view word, std::string_view capitals)
{
    // Only word is folded, so capitals must be given in capitals. The sizes are compared first
    // because std::equal takes its length from word alone.
    return word.size() == capitals.size() && std::equal(word.begin(), word.end(), capitals.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
           });
}

template <typename Number> bool Whole(std::string_view text, Number& number)
{
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, number);
    // The number must fill the word: "12a" stops short of end and fails, as do an empty word and a
    // value too large for Number.
    return read.ec == std::errc{} && read.ptr == end;
}

// "1." or "1": the comment's count of the tool.
bool Index(std::string_view word, int32_t& index)
{
    if (!word.empty() && word.back() == '.') {
        word.remove_suffix(1);
    }
    return Whole(word, index) && index >= 0;
}

// "T01", the tool's number.
bool ToolNumber(std::string_view word, int32_t& number)
{
    return word.size() > 1 && (word[0] == 'T' || word[0] == 't') && Whole(word.substr(1), number) && number >= 0;
}

// PLATED, NON_PLATED ...; MILS, MM, INCH; Quantity = n.
bool Qualities(Words& words, double size, ToolComment& tool)
{
    bool units = false;
    // Words that match nothing, such as Tolerance and its figures, are passed over; where plating
    // or unit is named twice, the last one stands.
    for (std::string_view w = words.Next(); !w.empty(); w = words.Next()) {
        if (Same(w, "PLATED") || Same(w, "PTH")) {
            tool.Plated = true;
        } else if (Same(w, "NON_PLATED") || Same(w, "NON-PLATED") || Same(w, "NONPLATED") || Same(w, "NPTH") ||
                   Same(w, "UNPLATED")) {
            tool.Plated = false;
        } else if (Same(w, "MILS") || Same(w, "MIL")) {
            tool.Diameter = Inches(size / 1000);
            tool.Inch = units = true;
        } else if (Same(w, "INCH") || Same(w, "IN")) {
            tool.Diameter = Inches(size);
            tool.Inch = units = true;
        } else if (Same(w, "MM")) {
            tool.Diameter = Millimetres(size);
            tool.Inch = false;
            units = true;
        } else if (Same(w, "QUANTITY")) {
            if (words.Next() != "=") {
                continue;
            }
            int64_t quantity = 0;
            if (!Whole(words.Next(), quantity) || quantity < 0) {
                return false;
            }
            tool.Quantity = quantity;
        }
    }
    return units;
}

} // namespace

bool ReadToolComment(std::string_view comment, ToolComment& tool)
{
    // Earlier values go, Line included, so a caller sets Line after this call. On false, tool may
    // be partly filled.
    tool = ToolComment{};
    Words words(comment);
    std::string_view word = words.Next();
    int32_t number = 0;
    if (ToolNumber(word, number)) {
        tool.Number = number;
        word = words.Next();
    }
    // Holesize N. = SIZE
    if (!Same(word, "HOLESIZE") || !Index(words.Next(), tool.Index) || words.Next() != "=") {
        return false;
    }
    double size = 0;
    // Written as !(size > 0) so that a NaN, which from_chars can read, is refused too.
    if (!Whole(words.Next(), size) || !(size > 0)) {
        return false;
    }
    return Qualities(words, size, tool);
}

} // namespace tarvolk::excellon
