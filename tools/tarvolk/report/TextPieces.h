// Text appended without streams, for the pages and reports that are made of
// many numbers: integers and fixed decimals through to_chars, and names
// escaped for XML (well-formed whatever their bytes: see PrintableName).
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "tools/tarvolk/files/PrintableName.h"

namespace tarvolk::text {

struct Fixed {
    double Value;
    int Decimals;
};
struct Escaped {
    std::string_view Text;
};

inline void Put(std::string& out, std::string_view text) { out.append(text); }

template <std::integral Integer>
requires(!std::same_as<Integer, char>) void Put(std::string& out, Integer value)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

inline void Put(std::string& out, Fixed number)
{
    char text[64];
    const double value = number.Value == 0 ? 0 : number.Value; // no "-0.000"
    out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, number.Decimals).ptr);
}

inline void Put(std::string& out, double value) { Put(out, Fixed{value, 3}); }

inline void Put(std::string& out, Escaped escaped)
{
    for (char c : PrintableName(escaped.Text)) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

template <class... Pieces> void Append(std::string& out, const Pieces&... pieces) { (Put(out, pieces), ...); }

} // namespace tarvolk::text
