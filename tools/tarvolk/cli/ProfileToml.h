// A profile's TOML: read as TOML says (CLI11's own reader takes escapes
// literally and refuses multi-line arrays, "[ drill ]", 1_000 and inline
// tables), and its values written so that they read back the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolk {

// One key of a profile and its values as text: a string's characters, a
// number in decimals (1_000 is "1000", 0x10 "16"), true or false; an array
// gives each of its values.
struct ProfileKey {
    std::vector<std::string> Parents; // the table: "drill" for [drill], drill.fit and drill = { fit = ... }
    std::string Name;
    std::vector<std::string> Values;
    std::size_t Line = 0; // from 1
};

// The keys of text, in order. Throws ProfileError naming source and the
// line for what is not TOML, for a key set twice, and for the forms a
// profile has no use for (arrays of tables, multi-line strings, dates),
// which are refused rather than misread.
std::vector<ProfileKey> ReadProfileToml(std::string_view text, const std::string& source);

// value as TOML: a literal string ('Z:\tmp\rack.txt') where it can be, else
// a basic string with its escapes; a plain decimal number and true/false
// bare where number says the value may be one.
std::string TomlValue(const std::string& value, bool bare);

} // namespace tarvolk
