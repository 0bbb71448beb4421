// Windows names its files and words in UTF-16; our programs hold text as
// UTF-8. The two conversions, for every Windows call that takes or gives a
// name, a message or an argument.
#pragma once

#if defined(_WIN32)
#include <string>

namespace hostkit {

// Bytes that are not UTF-8 become U+FFFD.
std::wstring WideText(const std::string& utf8);
bool IsUtf8(const std::string& text);
// A lone surrogate becomes U+FFFD.
std::string Utf8Text(const wchar_t* wide, std::size_t length);
std::string Utf8Text(const wchar_t* wide);

} // namespace hostkit
#endif
