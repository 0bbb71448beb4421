#include "tools/tarvolk/excellon/Plating.h"

#include <string>
#include <vector>

#include "tools/tarvolk/excellon/Tokenizer.h"

namespace tarvolk::excellon {
namespace {

bool Alphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The longest word that says plating ("nonplated").
constexpr std::size_t LongestWord = 9;

// Calls f with each word of a text, in lower case (ASCII: names and
// comments in any locale), one at a time, so a long comment costs no
// memory: a word longer than any of plating is given as "".
template <class F> void EachWord(std::string_view text, F f)
{
    std::string word; // at most one letter longer than the longest word of plating
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && Alphanumeric(text[i])) {
            const char c = text[i];
            if (word.size() <= LongestWord) {
                word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
            continue;
        }
        if (!word.empty()) {
            f(word.size() > LongestWord ? std::string() : word);
        }
        word.clear();
    }
}

// What a word says, after the word before it: "plated" after "non" is not plated.
std::optional<bool> WordSays(const std::string& word, const std::string& before)
{
    if (word == "npth" || word == "nonplated" || word == "unplated" || (word == "plated" && before == "non")) {
        return false;
    }
    if (word == "pth" || word == "plated") {
        return true;
    }
    return std::nullopt;
}

// What the words of a text say of plating, where all that say it agree.
std::optional<bool> PlatingOfWords(std::string_view text)
{
    std::optional<bool> said;
    bool disagree = false;
    std::string before;
    EachWord(text, [&](const std::string& word) {
        const std::optional<bool> says = WordSays(word, before);
        disagree = disagree || (says.has_value() && said.has_value() && *says != *said);
        said = says.has_value() ? says : said;
        before = word;
    });
    return disagree ? std::nullopt : said;
}

// "PLATED" or "NON_PLATED" and nothing else: one word of plating, or "non" and "plated".
std::optional<bool> PlatingPhrase(std::string_view text)
{
    std::vector<std::string> words;
    EachWord(text, [&](const std::string& word) {
        if (words.size() < 3) {
            words.push_back(word);
        }
    });
    if (words.size() == 1) {
        return WordSays(words[0], "");
    }
    const bool nonPlated = words.size() == 2 && words[0] == "non" && words[1] == "plated";
    return nonPlated ? std::optional<bool>(false) : std::nullopt;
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

// The first field of an attribute's value (as KiCad writes them): "Plated" of "Plated,1,2,PTH".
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
        return Said(PlatingComment::Scope::File, PlatingOfWords(comment.substr(6)));
    }
    return Said(PlatingComment::Scope::ToolsAfter, PlatingPhrase(comment));
}

std::optional<bool> PlatingOfName(std::string_view name)
{
    const std::size_t folder = name.find_last_of("/\\");
    return PlatingOfWords(folder == std::string_view::npos ? name : name.substr(folder + 1));
}

} // namespace tarvolk::excellon
