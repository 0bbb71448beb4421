// JSON for scripts, written as it is made: the reports of `drill`, `stats`,
// `compare` and `tools --json`. Indented two spaces a level, keys in the
// order given; text is UTF-8, a byte that is not is written as U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

class JsonWriter {
public:
    // Values: at the top, as an array's next element, or after Key.
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& String(std::string_view text);
    JsonWriter& Integer(int64_t value);
    JsonWriter& Number(double value); // the shortest text that reads back; null where not finite
    // A length to the nanometre, the shortest text that reads back so:
    // 27.78 for the 27.78000000000001 a sum of steps leaves.
    JsonWriter& Length(Millimetres length);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // An object's next member; its value follows.
    JsonWriter& Key(std::string_view key);

    // A member and its value at once.
    JsonWriter& Field(std::string_view key, std::string_view text) { return Key(key).String(text); }
    JsonWriter& Field(std::string_view key, const char* text) { return Key(key).String(text); }
    JsonWriter& Field(std::string_view key, int64_t value) { return Key(key).Integer(value); }
    JsonWriter& Field(std::string_view key, int32_t value) { return Key(key).Integer(value); }
    JsonWriter& Field(std::string_view key, double value) { return Key(key).Number(value); }
    JsonWriter& Field(std::string_view key, bool value) { return Key(key).Bool(value); }
    JsonWriter& Field(std::string_view key, Millimetres length) { return Key(key).Length(length); }

    // The document, ended by a line feed once every object and array is.
    std::string Text() const;

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    void NewLine();
    void Quoted(std::string_view text);

    std::string Out_;
    std::vector<bool> Empty_; // per open level: nothing in it yet
    bool AfterKey_ = false;
};

} // namespace tarvolk
