#include "tools/tarvolk/excellon/Plating.h"

#include <string>
#include <vector>

#include "tools/tarvolk/excellon/Tokenizer.h"

namespace tarvolk::excellon {
namespace {

bool Alphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The words of a text, in lower case (ASCII: names and comments in any locale).
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (Alphanumeric(c)) {
            word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

// Whether words[i] (with the next) says not plated, or plated; how many words it took.
std::size_t PlatingWord(const std::vector<std::string>& words, std::size_t i, bool& plated)
{
    const std::string& word = words[i];
    if (word == "non" && i + 1 < words.size() && words[i + 1] == "plated") {
        plated = false;
        return 2;
    }
    if (word == "npth" || word == "nonplated" || word == "unplated") {
        plated = false;
        return 1;
    }
    if (word == "pth" || word == "plated") {
        plated = true;
        return 1;
    }
    return 0;
}

// What the words say of plating, where all that say it agree.
std::optional<bool> PlatingOfWords(const std::vector<std::string>& words)
{
    std::optional<bool> said;
    for (std::size_t i = 0; i < words.size();) {
        bool plated = false;
        const std::size_t taken = PlatingWord(words, i, plated);
        if (taken == 0) {
            ++i;
            continue;
        }
        if (said.has_value() && *said != plated) {
            return std::nullopt;
        }
        said = plated;
        i += taken;
    }
    return said;
}

// "PLATED" or "NON_PLATED" and nothing else.
std::optional<bool> PlatingPhrase(std::string_view text)
{
    const std::vector<std::string> words = Words(text);
    bool plated = false;
    if (!words.empty() && PlatingWord(words, 0, plated) == words.size()) {
        return plated;
    }
    return std::nullopt;
}

bool StartsWith(std::string_view text, std::string_view start)
{
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != start[i]) {
            return false;
        }
    }
    return true;
}

// The first field of a Gerber attribute's value: "Plated" of "Plated,1,2,PTH".
std::optional<bool> AttributePlating(std::string_view value)
{
    const std::string_view field = value.substr(0, value.find(','));
    if (field == "Plated" || field == "NonPlated") {
        return field == "Plated";
    }
    return std::nullopt; // MixedPlating, or another file's function
}

PlatingComment Said(PlatingComment::Scope scope, std::optional<bool> plated)
{
    return plated.has_value() ? PlatingComment{scope, *plated} : PlatingComment{};
}

} // namespace

PlatingComment ReadPlatingComment(std::string_view comment)
{
    comment = Trim(comment);
    if (comment.substr(0, 3) == "#@!") {
        comment = Trim(comment.substr(3));
        if (comment.substr(0, 16) == "TF.FileFunction,") {
            return Said(PlatingComment::Scope::File, AttributePlating(comment.substr(16)));
        }
        if (comment.substr(0, 16) == "TA.AperFunction,") {
            return Said(PlatingComment::Scope::ToolsAfter, AttributePlating(comment.substr(16)));
        }
        return {};
    }
    if (StartsWith(comment, "TYPE=")) {
        return Said(PlatingComment::Scope::ToolsAfter, PlatingPhrase(comment.substr(5)));
    }
    if (StartsWith(comment, "LAYER:")) {
        return Said(PlatingComment::Scope::File, PlatingOfWords(Words(comment.substr(6))));
    }
    return Said(PlatingComment::Scope::ToolsAfter, PlatingPhrase(comment));
}

std::optional<bool> PlatingOfName(std::string_view name)
{
    const std::size_t folder = name.find_last_of("/\\");
    return PlatingOfWords(Words(folder == std::string_view::npos ? name : name.substr(folder + 1)));
}

} // namespace tarvolk::excellon
