// Compile-time texts for the records that must hold their values as soon as
// the library is loaded, before any code of ours has run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tarvolk {

template <typename TextType, std::size_t N> constexpr TextType MakeRecordText(const char (&chars)[N])
{
    static_assert(N - 1 <= sizeof(TextType{}.Chars), "text longer than the record's capacity");
    TextType text{};
    text.Length = static_cast<uint8_t>(N - 1);
    for (std::size_t i = 0; i + 1 < N; ++i) {
        text.Chars[i] = chars[i];
    }
    return text;
}

} // namespace Tarvolk
