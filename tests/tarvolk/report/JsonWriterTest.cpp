/*
 * Checks the text a JSON writer builds, from the layout of nested objects and arrays down to
 * single strings and numbers. Calls chain on one writer, which places commas, line breaks and
 * indents itself, and Text gives the result with a line break at its end. In the tables of values
 * each case gets a fresh writer, so its text holds that one value.
 */
#include "tools/tarvolk/report/JsonWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvolk {
namespace {

TEST(JsonWriter, NestsObjectsAndArraysWithTheirCommasAndIndent)
{
    JsonWriter json;
    // Key is used where the value is an array or a null written by the next call; Field writes key
    // and value together.
    json.BeginObject().Field("version", int64_t{1}).Key("tools").BeginArray();
    json.BeginObject().Field("number", int32_t{3}).Field("diameter_mm", 0.8).Field("plated", true).EndObject();
    // An empty object still needs the comma before it but stays on one line, as the empty array
    // below does.
    json.BeginObject().EndObject();
    json.EndArray().Key("warnings").BeginArray().EndArray().Key("none").Null().EndObject();
    EXPECT_EQ(json.Text(), "{\n"
                           "  \"version\": 1,\n"
                           "  \"tools\": [\n"
                           "    {\n"
                           "      \"number\": 3,\n"
                           "      \"diameter_mm\": 0.8,\n"
                           "      \"plated\": true\n"
                           "    },\n"
                           "    {}\n"
                           "  ],\n"
                           "  \"warnings\": [],\n"
                           "  \"none\": null\n"
                           "}\n");
}

TEST(JsonWriter, WritesEveryTextAndNumberSoThatAParserReadsItBack)
{
    const struct {
        // A std::string, since one case holds a zero byte at which a C string would end; its
        // length of 8 is given for the same reason.
        std::string Text;
        std::string Json;
    } strings[] = {
        {"board \"A\"\\b.drl", R"("board \"A\"\\b.drl")"},
        {std::string("a\0b\n\r\t\x1f\x7f", 8), R"("a\u0000b\n\r\t\u001f\u007f")"},
        {"плата.drl", "\"плата.drl\""}, // UTF-8 as it is
        {"\xff\xfe"
         "a\xc3",
         R"("\ufffd\ufffda\ufffd")"},                // bytes that are no UTF-8, a sequence cut off
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"}, // a surrogate encoded
        {"\xc0\xaf", R"("\ufffd\ufffd")"},           // an overlong '/'
    };
    // Each byte that belongs to no valid sequence becomes one U+FFFD of its own, so the three
    // bytes of the encoded surrogate give three.
    for (const auto& c : strings) {
        JsonWriter json;
        json.String(c.Text);
        EXPECT_EQ(json.Text(), c.Json + "\n") << c.Json;
    }
    // A double is written with the digits needed to read the same value back. JSON has no form for
    // NaN or infinity, so both become null.
    const struct {
        double Value;
        const char* Json;
    } numbers[] = {{0.1 + 0.2, "0.30000000000000004"},
                   {1273.9, "1273.9"},
                   {-0.0125, "-0.0125"},
                   {1e21, "1e+21"},
                   {std::numeric_limits<double>::quiet_NaN(), "null"},
                   {std::numeric_limits<double>::infinity(), "null"}};
    for (const auto& c : numbers) {
        JsonWriter json;
        json.Number(c.Value);
        EXPECT_EQ(json.Text(), std::string(c.Json) + "\n") << c.Json;
    }
    // Lengths to the nanometre: sums and products of steps without their noise.
    const struct {
        // Up to nine decimals are kept, so -1e-10 rounds away, and leaves 0 without a minus sign.
        double Value;
        const char* Json;
    } lengths[] = {{27.78000000000001, "27.78"},
                   {-0.05000000000001137, "-0.05"},
                   {0.0001 * 25.4, "0.00254"}, // 0.0025399999999999997
                   {0.0000254, "2.54e-05"},
                   {-1e-10, "0"},
                   {1234.5678912345, "1234.567891235"},
                   {2e6 + 0.1, "2000000.1"},
                   {std::numeric_limits<double>::infinity(), "null"}};
    for (const auto& c : lengths) {
        JsonWriter json;
        json.Length(Millimetres(c.Value));
        EXPECT_EQ(json.Text(), std::string(c.Json) + "\n") << c.Json;
    }
}

} // namespace
} // namespace tarvolk
