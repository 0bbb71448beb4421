#include "tools/tarvolk/cli/ProfileToml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>

#include "tools/tarvolk/cli/Profile.h"

namespace tarvolk {
namespace {

// Far more than a profile's one level ([drill]), and few enough that the
// reader's recursion stays small whatever a file holds.
constexpr std::size_t MostNesting = 16;

bool BareKeyCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
bool Digit(char c) { return c >= '0' && c <= '9'; }

// Appends code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A number's text as the options read it: underscores between digits
// taken out, a '+' dropped, 0x/0o/0b in decimals; empty where it is none.
std::string NumberText(std::string_view token)
{
    std::string plain;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '_') {
            plain += token[i];
        } else if (i == 0 || i + 1 == token.size() || !std::isxdigit(static_cast<unsigned char>(token[i - 1])) ||
                   !std::isxdigit(static_cast<unsigned char>(token[i + 1]))) {
            return "";
        }
    }
    if (!plain.empty() && plain[0] == '+') {
        plain.erase(0, 1);
    }
    if (plain.empty()) {
        return "";
    }
    if (plain.size() > 2 && plain[0] == '0' && (plain[1] == 'x' || plain[1] == 'o' || plain[1] == 'b')) {
        const int base = plain[1] == 'x' ? 16 : plain[1] == 'o' ? 8 : 2;
        uint64_t value = 0;
        const char* end = plain.data() + plain.size();
        const auto [stop, failure] = std::from_chars(plain.data() + 2, end, value, base);
        return failure == std::errc{} && stop == end ? std::to_string(value) : "";
    }
    const std::size_t digits = plain[0] == '-' ? 1 : 0;
    const bool leadingZero = plain.size() > digits + 1 && plain[digits] == '0' && Digit(plain[digits + 1]);
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto [stop, failure] = std::from_chars(plain.data(), end, value);
    const bool wellFormed = !plain.empty() && Digit(plain.back()) && plain.find(".e") == std::string::npos &&
                            plain.find(".E") == std::string::npos && Digit(plain[std::min(digits, plain.size() - 1)]);
    return failure == std::errc{} && stop == end && wellFormed && !leadingZero ? plain : "";
}

// Whether token is a decimal number that a double cannot hold (1e400, 1e-400).
bool OutOfRange(std::string_view token)
{
    std::string plain;
    std::copy_if(token.begin(), token.end(), std::back_inserter(plain), [](char c) { return c != '_' && c != '+'; });
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto [stop, failure] = std::from_chars(plain.data(), end, value);
    return failure == std::errc::result_out_of_range && stop == end;
}

class Reader {
public:
    Reader(std::string_view text, const std::string& source) : Text_(text), Source_(source) {}
    std::vector<ProfileKey> Read();

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw ProfileError(Source_ + ":" + std::to_string(Line_) + ": " + what);
    }
    bool AtEnd() const { return At_ >= Text_.size(); }
    char Peek(std::size_t ahead = 0) const { return At_ + ahead < Text_.size() ? Text_[At_ + ahead] : '\0'; }
    bool Starts(std::string_view what) const { return Text_.substr(At_, what.size()) == what; }
    void SkipBlanks();
    void SkipBlanksAndLines(); // in an array: line ends and comments too
    void EndOfLine();
    void Header();
    std::vector<std::string> Key();
    std::string SimpleKey();
    std::string BasicString();
    std::string LiteralString();
    uint32_t Escaped(std::size_t digits);
    void KeyValue(const std::vector<std::string>& table);
    void Value(ProfileKey& key, bool inArray);
    void InlineTable(const std::vector<std::string>& table);
    std::string Scalar();
    void Add(ProfileKey key);
    void CheckNotClosed(const std::vector<std::string>& path, std::size_t length) const;
    void DefineTable(const std::vector<std::string>& path, char how);

    std::string_view Text_;
    const std::string& Source_;
    std::size_t At_ = 0;
    std::size_t Line_ = 1;
    std::vector<std::string> Table_;
    std::vector<ProfileKey> Keys_;
    std::map<std::string, std::size_t> Seen_; // a key's or a table's path, and its line
    // A table's path, how it was made ('h' a [header], 'd' a dotted key, 'i' an inline table) and the line.
    std::map<std::string, std::pair<char, std::size_t>> Tables_;
};

void Reader::SkipBlanks()
{
    while (Peek() == ' ' || Peek() == '\t') {
        ++At_;
    }
}

void Reader::SkipBlanksAndLines()
{
    for (;;) {
        SkipBlanks();
        if (Peek() == '#') {
            while (!AtEnd() && Peek() != '\n') {
                ++At_;
            }
        }
        if (Peek() != '\n') {
            return;
        }
        ++At_;
        ++Line_;
    }
}

void Reader::EndOfLine()
{
    SkipBlanks();
    if (Peek() == '#') {
        while (!AtEnd() && Peek() != '\n') {
            ++At_;
        }
    }
    if (!AtEnd() && Peek() != '\n') {
        Fail(std::string("'") + Peek() + "' after the value: a line holds one key = value, or a [section]");
    }
}

std::vector<ProfileKey> Reader::Read()
{
    for (;;) {
        SkipBlanksAndLines();
        if (AtEnd()) {
            return Keys_;
        }
        if (Peek() == '[') {
            Header();
        } else {
            KeyValue(Table_);
        }
        EndOfLine();
    }
}

void Reader::Header()
{
    if (Starts("[[")) {
        Fail("[[...]] (an array of tables) has no meaning in a profile; its sections are [drill], [map] and so on");
    }
    ++At_;
    SkipBlanks();
    Table_ = Key();
    SkipBlanks();
    if (Peek() != ']') {
        Fail("a section's name ends with ']'");
    }
    ++At_;
    if (Table_.size() == 1 && CLI::detail::to_lower(Table_[0]) == "default") {
        Table_.clear(); // CLI11's name of the top level
        return;
    }
    const std::string path = "[" + CLI::detail::join(Table_, ".") + "]";
    if (const auto [first, isNew] = Seen_.emplace(path, Line_); !isNew) {
        Fail("the section " + path + " is there twice (first on line " + std::to_string(first->second) +
             "); a profile has each once");
    }
    DefineTable(Table_, 'h');
}

// TOML makes a table once: a header may not reopen what a dotted key or an
// inline table made, and an inline table is closed at its '}'.
void Reader::CheckNotClosed(const std::vector<std::string>& path, std::size_t length) const
{
    const std::vector<std::string> prefix(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(length));
    const auto found = Tables_.find(CLI::detail::join(prefix, "."));
    if (found != Tables_.end() && found->second.first == 'i') {
        Fail("'" + CLI::detail::join(prefix, ".") + "' is an inline table (line " +
             std::to_string(found->second.second) + "), closed at its '}': TOML adds no key to it after");
    }
}

void Reader::DefineTable(const std::vector<std::string>& path, char how)
{
    for (std::size_t length = 1; length <= path.size(); ++length) {
        CheckNotClosed(path, length);
    }
    const std::string name = CLI::detail::join(path, ".");
    const auto [found, isNew] = Tables_.emplace(name, std::make_pair(how, Line_));
    if (isNew || (how == 'd' && found->second.first == 'd')) {
        return;
    }
    if (how == 'h' && found->second.first == 'd') {
        Fail("[" + name + "] makes the table that line " + std::to_string(found->second.second) +
             " made with a dotted key (" + name + ".KEY = ...): TOML makes a table once; write its keys under [" +
             name + "]");
    }
    if (how == 'i') {
        Fail("'" + name + "' is a table already (line " + std::to_string(found->second.second) +
             "): an inline table makes its table whole, once");
    }
}

std::vector<std::string> Reader::Key()
{
    std::vector<std::string> parts{SimpleKey()};
    for (SkipBlanks(); Peek() == '.'; SkipBlanks()) {
        ++At_;
        SkipBlanks();
        parts.push_back(SimpleKey());
    }
    return parts;
}

std::string Reader::SimpleKey()
{
    if (Peek() == '"') {
        return BasicString();
    }
    if (Peek() == '\'') {
        return LiteralString();
    }
    const std::size_t start = At_;
    while (BareKeyCharacter(Peek())) {
        ++At_;
    }
    if (At_ == start) {
        const std::string rest(
            Text_.substr(At_, std::min(Text_.find_first_of(" \t\n=.]", At_ + 1), Text_.size()) - At_));
        Fail(rest.empty() || std::string_view("\n=]").find(rest[0]) != std::string_view::npos
                 ? std::string("a key is missing")
                 : "a key is letters, digits, '-' and '_', or quoted (\"" + rest + "\"), not '" + rest + "'");
    }
    return std::string(Text_.substr(start, At_ - start));
}

uint32_t Reader::Escaped(std::size_t digits)
{
    uint32_t code = 0;
    const std::string_view hex = Text_.substr(At_, digits);
    const auto [stop, failure] = std::from_chars(hex.data(), hex.data() + hex.size(), code, 16);
    if (hex.size() != digits || failure != std::errc{} || stop != hex.data() + hex.size() || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        Fail("\\u and \\U take 4 and 8 hex digits of a Unicode character");
    }
    At_ += digits;
    return code;
}

std::string Reader::BasicString()
{
    if (Starts("\"\"\"")) {
        Fail("a multi-line string has no use in a profile: write the value on one line");
    }
    ++At_;
    std::string value;
    for (;;) {
        if (AtEnd() || Peek() == '\n') {
            Fail("a string is not closed on its line (with \")");
        }
        const char c = Text_[At_++];
        if (c == '"') {
            return value;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        const char e = AtEnd() ? '\0' : Text_[At_++];
        const std::size_t before = value.size();
        if (e == '"' || e == '\\') {
            value += e;
        } else if (e == 'u' || e == 'U') {
            AppendUtf8(value, Escaped(e == 'u' ? 4 : 8));
        }
        if (e != '\0' && std::string_view("btnfr").find(e) != std::string_view::npos) {
            // TOML's, but a tab or a line end is in no setting: such a string is a Windows path written
            // as CLI11 wrote one ("Z:\tmp\rack.txt"), which TOML reads otherwise; \u0009 is meant
            Fail(std::string("'\\") + e +
                 "' makes a control character, which no setting holds: a path with '\\' is written in single "
                 "quotes ('C:\\tmp\\rack.txt') or with '\\\\'");
        }
        if (value.size() == before) {
            Fail(std::string("'\\") + e +
                 "' is no escape of TOML: a '\\' in a string is written '\\\\', or the string in single quotes "
                 "('C:\\tmp\\rack.txt'), which keep every character as it is");
        }
    }
}

std::string Reader::LiteralString()
{
    if (Starts("'''")) {
        Fail("a multi-line string has no use in a profile: write the value on one line");
    }
    const std::size_t start = ++At_;
    while (!AtEnd() && Peek() != '\'' && Peek() != '\n') {
        ++At_;
    }
    if (Peek() != '\'') {
        Fail("a string is not closed on its line (with ')");
    }
    return std::string(Text_.substr(start, At_++ - start));
}

void Reader::Add(ProfileKey key)
{
    std::vector<std::string> path = key.Parents;
    path.push_back(key.Name);
    const auto [first, isNew] = Seen_.emplace(CLI::detail::join(path, "."), key.Line);
    if (!isNew) {
        const std::string section = key.Parents.empty() ? "" : " in [" + CLI::detail::join(key.Parents, ".") + "]";
        Fail("'" + key.Name + "' is set twice" + section + " (first on line " + std::to_string(first->second) +
             "); a profile sets each once");
    }
    Keys_.push_back(std::move(key));
}

void Reader::KeyValue(const std::vector<std::string>& table)
{
    const std::size_t line = Line_;
    std::vector<std::string> parts = Key();
    SkipBlanks();
    if (Peek() != '=') {
        Fail("'" + parts.back() + "' wants '=' and its value (a flag is set with = true)");
    }
    ++At_;
    SkipBlanks();
    std::vector<std::string> parents = table;
    for (auto part = parts.begin(); part + 1 < parts.end(); ++part) {
        parents.push_back(*part);
        DefineTable(parents, 'd');
    }
    if (Peek() == '{') {
        parents.push_back(parts.back());
        if (parents.size() > MostNesting) {
            Fail("tables nested " + std::to_string(parents.size()) + " deep: a profile's are one deep ([drill])");
        }
        InlineTable(parents);
        DefineTable(parents, 'i'); // once read: its own keys are within it
        return;
    }
    ProfileKey key{parents, parts.back(), {}, line};
    Value(key, false);
    Add(std::move(key));
}

void Reader::InlineTable(const std::vector<std::string>& table)
{
    ++At_;
    SkipBlanks();
    if (Peek() == '}') {
        ++At_;
        return;
    }
    for (;;) {
        KeyValue(table);
        SkipBlanks();
        if (Peek() == '}') {
            ++At_;
            return;
        }
        if (Peek() != ',') {
            Fail("an inline table { key = value, ... } ends with '}' on its line");
        }
        ++At_;
        SkipBlanks();
    }
}

void Reader::Value(ProfileKey& key, bool inArray)
{
    if (Peek() == '[' && !inArray) {
        ++At_;
        for (SkipBlanksAndLines(); Peek() != ']'; SkipBlanksAndLines()) {
            Value(key, true);
            SkipBlanksAndLines();
            if (Peek() == ',') {
                ++At_;
            } else if (Peek() != ']') {
                Fail("the values of an array are separated by ',' and end with ']'");
            }
        }
        ++At_;
    } else if (Peek() == '[' || Peek() == '{') {
        Fail("an array's values are strings, numbers or true/false here, not arrays or tables");
    } else if (Peek() == '"') {
        key.Values.push_back(BasicString());
    } else if (Peek() == '\'') {
        key.Values.push_back(LiteralString());
    } else {
        key.Values.push_back(Scalar());
    }
}

std::string Reader::Scalar()
{
    const std::size_t start = At_;
    while (!AtEnd() && std::string_view(" \t\n,]}#").find(Peek()) == std::string_view::npos) {
        ++At_;
    }
    std::string token(Text_.substr(start, At_ - start));
    // TOML's special floats, signed or not: the option they go to says what it takes.
    for (const char* word : {"true", "false", "inf", "nan", "+inf", "-inf", "+nan", "-nan"}) {
        if (token == word) {
            return token;
        }
    }
    if (std::string number = NumberText(token); !number.empty()) {
        return number;
    }
    if (OutOfRange(token)) {
        Fail("'" + token + "' is out of range: a number " +
             (token.find("e-") != std::string::npos || token.find("E-") != std::string::npos ? "too small"
                                                                                             : "too large") +
             " for a double");
    }
    if (token.size() >= 5 && Digit(token[0]) && (token.find('-') == 4 || token.find(':') == 2)) {
        Fail("'" + token + "' is a date or a time, which no setting takes");
    }
    Fail(token.empty() ? std::string("a value is missing")
                       : "'" + token + "' is not a value of TOML: a text is written in quotes (\"" + token + "\")");
}

bool Printable(const std::string& value, char without)
{
    return std::none_of(value.begin(), value.end(), [without](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == without || (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

} // namespace

std::vector<ProfileKey> ReadProfileToml(std::string_view text, const std::string& source)
{
    return Reader(text, source).Read();
}

std::string TomlValue(const std::string& value, bool bare)
{
    if (bare && (value == "true" || value == "false" ||
                 (!NumberText(value).empty() && NumberText(value) == value &&
                  value.find_first_of("xob_") == std::string::npos))) {
        return value;
    }
    if (Printable(value, '\'')) {
        return "'" + value + "'"; // every character as it is: a Windows path's '\' too
    }
    std::string quoted = "\"";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += std::string("\\") + c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(byte));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

} // namespace tarvolk
