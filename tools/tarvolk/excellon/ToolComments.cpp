#include "tools/tarvolk/excellon/ToolComments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace tarvolk::excellon {
namespace {

// The words of text between blanks, in capitals.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(" \t", start)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

bool Same(std::string_view word, std::string_view capitals)
{
    return word.size() == capitals.size() && std::equal(word.begin(), word.end(), capitals.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
           });
}

template <typename Number> bool Whole(std::string_view text, Number& number)
{
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, number);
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
bool Qualities(const std::vector<std::string_view>& words, std::size_t from, double size, ToolComment& tool)
{
    bool units = false;
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::string_view w = words[i];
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
        } else if (Same(w, "QUANTITY") && i + 2 < words.size() && words[i + 1] == "=") {
            int64_t quantity = 0;
            if (!Whole(words[i + 2], quantity) || quantity < 0) {
                return false;
            }
            tool.Quantity = quantity;
            i += 2;
        }
    }
    return units;
}

} // namespace

bool ReadToolComment(std::string_view comment, ToolComment& tool)
{
    tool = ToolComment{};
    const std::vector<std::string_view> words = Words(comment);
    std::size_t i = 0;
    int32_t number = 0;
    if (i < words.size() && ToolNumber(words[i], number)) {
        tool.Number = number;
        ++i;
    }
    // Holesize N. = SIZE
    if (i + 3 >= words.size() || !Same(words[i], "HOLESIZE") || !Index(words[i + 1], tool.Index) ||
        words[i + 2] != "=") {
        return false;
    }
    double size = 0;
    if (!Whole(words[i + 3], size) || !(size > 0)) {
        return false;
    }
    return Qualities(words, i + 4, size, tool);
}

} // namespace tarvolk::excellon
