/*
 * Builds the stats document for a single program: its totals first, then tools, costs by order and
 * the reading's notes, all through one JsonWriter whose calls fix the order of the fields.
 */
#include "tools/tarvolk/report/StatsJson.h"

#include <cstdint>
#include <map>

#include "tools/tarvolk/report/DrillJson.h"
#include "tools/tarvolk/report/JsonWarnings.h"
#include "tools/tarvolk/report/JsonWriter.h"

namespace tarvolk {
namespace {

constexpr int64_t JsonVersion = 1;

// Each tool the program defines or drills with: its diameter (null where
// the program says none) and its holes.
void ToolsField(JsonWriter& json, const ProgramHoles& holes)
{
    // Merges tools defined with tools used, in ascending number. With 1 and 2 defined, three holes
    // by 2 and one by 5, the counts are 0, 3 and 1.
    std::map<int32_t, int64_t> counts;
    for (const auto& [number, diameter] : holes.Diameters) {
        counts[number] = 0;
    }
    for (const CostHole& hole : holes.Holes) {
        ++counts[hole.Tool];
    }
    json.Key("tools").BeginArray();
    for (const auto& [number, count] : counts) {
        json.BeginObject().Field("number", number).Key("diameter_mm");
        const auto diameter = holes.Diameters.find(number);
        // Null covers both a tool that was drilled with but never defined and one defined without
        // a diameter.
        if (diameter != holes.Diameters.end() && diameter->second) {
            json.Number(diameter->second->Value);
        } else {
            json.Null();
        }
        json.Field("holes", count).EndObject();
    }
    json.EndArray();
}

} // namespace

std::string StatsJson(const std::string& name, const ProgramHoles& holes, const MachineSettings& machine)
{
    JsonWriter json;
    json.BeginObject().Field("version", JsonVersion).Field("command", "stats");
    // An array although it holds just one program.
    json.Key("inputs").BeginArray();
    json.BeginObject().Field("name", name).Field("holes", static_cast<int64_t>(holes.Holes.size()));
    json.Field("slots", static_cast<int64_t>(holes.Slots)).EndObject();
    json.EndArray();
    ToolsField(json, holes);
    OrdersField(json, StatsRows(holes.Holes, machine));
    WarningsField(json, holes.Notes);
    return json.EndObject().Text();
}

} // namespace tarvolk
