// The text of a length-prefixed field of the driver's records (a length
// byte, then the characters) as a string.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace hostkit {

// A field read by its address, as a host that knows only the offsets does.
inline std::string RecordText(const uint8_t* field)
{
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

// A TarvolkText4 .. TarvolkText255 of tarvolk.h; a length past the field's
// capacity (a host may write the records in place) reads no further than it.
template <typename Text> std::string RecordText(const Text& text)
{
    return std::string(text.Chars, std::min<std::size_t>(text.Length, sizeof text.Chars));
}

} // namespace hostkit
