/*
 * Finds the first line after M48 and before % that does not fit the patterns of this driver's own
 * header, and returns it trimmed; an empty string means there was none.
 */
#include "tools/tarvolk/excellon/Dialect.h"

#include <regex>

#include "tools/tarvolk/excellon/ReaderChecks.h"

namespace tarvolk {

std::string ForeignHeaderLine(const std::string& text)
{
    static const std::regex ours("METRIC,LZ,000\\.00|R,T|T[0-9]+C[0-9.]+");
    bool inHeader = false;
    std::string::size_type start = text.size() - WithoutByteOrderMark(text).size();
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // On a blank line the search gives npos, and adding 1 wraps it to 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(" \r") + 1);
        line.erase(0, line.find_first_not_of(' '));
        if (line == "%" && inHeader) {
            return {}; // the body follows
        }
        if (line == "M48") {
            inHeader = true;
        } else if (inHeader && !line.empty() && !std::regex_match(line, ours)) {
            return line;
        }
    }
    return {};
}

} // namespace tarvolk
