#include "tools/tarvolk/files/PrintableName.h"

#include <cstdio>

namespace tarvolk {
namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD

// The length of the UTF-8 character at text[at], its code in code; 0 where
// the bytes there are no character (a stray or missing continuation, an
// overlong form, a surrogate, past U+10FFFF).
std::size_t CharacterAt(std::string_view text, std::size_t at, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if ((lead & 0xF0U) == 0xE0) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    code = lead & (0x7FU >> length); // the lead's own bits
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = at + 1; i < at + length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3FU);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

std::string PrintableName(std::string_view name)
{
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        char32_t code = 0;
        const std::size_t length = CharacterAt(name, at, code);
        if (length == 0 || code == 0xFFFE || code == 0xFFFF) {
            shown += Replacement;
            at += length == 0 ? 1 : length;
        } else if (code < 0x20 || code == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
            shown += escaped;
            ++at;
        } else {
            shown.append(name.substr(at, length));
            at += length;
        }
    }
    return shown;
}

} // namespace tarvolk
