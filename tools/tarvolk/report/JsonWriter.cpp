/*
 * Builds a JSON document by appending to one string, with no tree behind it. Every value and key
 * first passes through one routine that decides on comma, line break and indent, from a stack with
 * a flag per open level and a mark that a key has just been written. Nesting is not checked: the
 * caller closes what it opens, with the matching call, and gives each key one value.
 */
#include "tools/tarvolk/report/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace tarvolk {
namespace {

// The length of the UTF-8 sequence at text[i], 0 where it is not one.
std::size_t SequenceAt(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    uint32_t least = 0;
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only begin an overlong form, and F5 upwards a code past 10FFFF, so neither
    // is a lead byte here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    // The mask keeps the lead's payload bits: 1F for two bytes, 0F for three, 07 for four. C3 A9
    // gives 3, then 3 * 64 + 29 hex = E9.
    uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // The lead alone does not rule out every bad code: E0 80 80 is an overlong zero and ED A0 80 a
    // surrogate, both refused here.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

void Escaped(std::string& out, char c)
{
    static constexpr char Hex[] = "0123456789abcdef";
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    out += "\\u00";
    out += Hex[byte >> 4];
    out += Hex[byte & 0xF];
}

} // namespace

void JsonWriter::Quoted(std::string_view text)
{
    Out_ += '"';
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceAt(text, i);
        if (length == 0) {
            Out_ += "\\ufffd"; // not UTF-8: the byte stands for a character unknown
            // One byte on, not a whole sequence, so valid text right after a broken one is kept; a
            // three-byte character cut after two bytes gives two replacements.
            ++i;
        } else if (length == 1 && (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == '"' || text[i] == '\\' ||
                                   text[i] == 0x7F)) {
            Escaped(Out_, text[i++]);
        } else {
            Out_.append(text.substr(i, length));
            i += length;
        }
    }
    Out_ += '"';
}

void JsonWriter::NewLine()
{
    Out_ += '\n';
    Out_.append(2 * Empty_.size(), ' ');
}

void JsonWriter::BeforeValue()
{
    // A value after its key stays on the key's line and takes no comma; the key has already seen
    // to both.
    if (AfterKey_) {
        AfterKey_ = false;
        return;
    }
    if (!Empty_.empty()) {
        if (!Empty_.back()) {
            Out_ += ',';
        }
        Empty_.back() = false;
        NewLine();
    }
}

void JsonWriter::Open(char bracket)
{
    BeforeValue();
    Out_ += bracket;
    // Pushed after the bracket is written, so that the bracket is indented at the outer level and
    // its contents one deeper.
    Empty_.push_back(true);
}

void JsonWriter::Close(char bracket)
{
    const bool empty = Empty_.back();
    // Popped before the line break, which puts the closing bracket under the line that opened it.
    // An empty level gets no break and reads [] or {}. A level must be open here.
    Empty_.pop_back();
    if (!empty) {
        NewLine();
    }
    Out_ += bracket;
}

JsonWriter& JsonWriter::BeginObject()
{
    Open('{');
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    Close('}');
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    Open('[');
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key)
{
    BeforeValue();
    Quoted(key);
    Out_ += ": ";
    AfterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    BeforeValue();
    Quoted(text);
    return *this;
}

JsonWriter& JsonWriter::Integer(int64_t value)
{
    BeforeValue();
    char text[24];
    Out_.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    return *this;
}

JsonWriter& JsonWriter::Number(double value)
{
    // Handed over before anything is written: Null makes its own comma and indent, and doing it
    // here too would double them.
    if (!std::isfinite(value)) {
        return Null();
    }
    BeforeValue();
    char text[32];
    Out_.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    return *this;
}

JsonWriter& JsonWriter::Length(Millimetres length)
{
    // Past a kilometre a nanometre is below a double's last bit: as it is.
    constexpr double NanometresPerMillimetre = 1e9;
    const double value = length.Value;
    if (!std::isfinite(value) || std::fabs(value) > 1e6) {
        return Number(value);
    }
    // Within the limit the scaled value is at most 1e15, below 2^53, so whole nanometres are
    // exact. A length of -1e-10 rounds to -0, which adding 0.0 turns into 0.
    return Number(std::round(value * NanometresPerMillimetre) / NanometresPerMillimetre + 0.0); // no -0
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    Out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    BeforeValue();
    Out_ += "null";
    return *this;
}

// The line feed goes on a copy, so asking again gives the same text.
std::string JsonWriter::Text() const { return Out_ + '\n'; }

} // namespace tarvolk
