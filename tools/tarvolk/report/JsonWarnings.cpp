/*
 * Writes a list of warnings as one member of the JSON object the caller has open, each split into
 * its place and its text where it names a line.
 */
#include "tools/tarvolk/report/JsonWarnings.h"

#include <charconv>
#include <string_view>

namespace tarvolk {
namespace {

// Where "NAME:LINE: text" has its line: the first ":digits: " after a name.
bool SplitPlace(std::string_view text, std::string_view& file, int& line, std::string_view& rest)
{
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        const std::size_t end = text.find(": ", colon + 1);
        if (colon == 0 || end == std::string_view::npos || end == colon + 1) {
            continue;
        }
        const std::string_view digits = text.substr(colon + 1, end - colon - 1);
        const auto [stop, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
        // The number must fill the whole span: "12x" is refused, as is one too large for an int.
        // The line may have been written by then, so it counts only when true is returned.
        if (failure == std::errc() && stop == digits.data() + digits.size()) {
            file = text.substr(0, colon);
            rest = text.substr(end + 2);
            return true;
        }
    }
    return false;
}

} // namespace

void WarningsField(JsonWriter& json, const std::vector<std::string>& warnings)
{
    json.Key("warnings").BeginArray();
    for (const std::string& warning : warnings) {
        std::string_view text = warning;
        // Dropped before the split, or it would become part of the file's name.
        if (text.rfind("warning: ", 0) == 0) {
            text.remove_prefix(9);
        }
        std::string_view file;
        std::string_view rest;
        int line = 0;
        json.BeginObject();
        if (SplitPlace(text, file, line, rest)) {
            json.Field("file", file).Field("line", int64_t{line}).Field("text", rest);
        } else {
            json.Field("text", text);
        }
        json.EndObject();
    }
    json.EndArray();
}

} // namespace tarvolk
