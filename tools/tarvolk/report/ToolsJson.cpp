/*
 * Writes either the tool library or a rack as a JSON document, both with the same opening fields
 * and a tools array, told apart by source.
 */
#include "tools/tarvolk/report/ToolsJson.h"

#include <cstdint>

#include "hostkit/RecordText.h"
#include "tools/tarvolk/lengths/Lengths.h"
#include "tools/tarvolk/report/JsonWriter.h"

namespace tarvolk {
namespace {

constexpr int64_t JsonVersion = 1;

// Leaves the object open for the caller to add to, so each caller must end it after its tools
// array.
JsonWriter& Begin(JsonWriter& json, const char* source)
{
    return json.BeginObject().Field("version", JsonVersion).Field("command", "tools").Field("source", source);
}

double MillimetresOf(const ToolRec& tool) { return ToMillimetres(DiameterOf(tool)).Value; }

} // namespace

std::string LibraryJson(std::span<const ToolRec> tools)
{
    JsonWriter json;
    Begin(json, "library").Key("tools").BeginArray();
    // Raised before it is written, so the first tool is at position 1; it follows table order and
    // is independent of the tool's number.
    int64_t position = 0;
    for (const ToolRec& tool : tools) {
        const int32_t number = tool.ToolNumber;
        json.BeginObject()
            .Field("position", ++position)
            .Field("number", number)
            .Field("diameter_mm", MillimetresOf(tool))
            .Field("name", hostkit::RecordText(tool.Name))
            .EndObject();
    }
    return json.EndArray().EndObject().Text();
}

std::string RackJson(const ToolRack& rack)
{
    JsonWriter json;
    Begin(json, "rack").Field("name", rack.Name).Key("tools").BeginArray();
    for (const RackDrill& drill : rack.Drills) {
        const int32_t number = drill.Tool.ToolNumber;
        json.BeginObject()
            .Field("number", number)
            .Field("diameter_mm", MillimetresOf(drill.Tool))
            .Field("line", int64_t{drill.Line})
            .Key("spare_of");
        // Zero marks a drill that is no spare, and is written as null so that it cannot be read as
        // a tool number.
        if (drill.SpareOf == 0) {
            json.Null();
        } else {
            json.Integer(drill.SpareOf);
        }
        json.EndObject();
    }
    return json.EndArray().EndObject().Text();
}

} // namespace tarvolk
