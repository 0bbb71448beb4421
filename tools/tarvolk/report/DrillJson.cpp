/*
 * Turns a finished drill run into a single JSON text. DrillJson opens the root object and passes
 * one JsonWriter to the helpers in turn. A helper writes its own key with a complete array and
 * leaves the root open for the next field. The order of calls is therefore the order of fields in
 * the document, and the last call closes the root and takes the text.
 */
#include "tools/tarvolk/report/DrillJson.h"

#include <cstddef>
#include <cstdint>
#include <map>

#include "tools/tarvolk/report/JsonWarnings.h"

namespace tarvolk {
namespace {

constexpr int64_t JsonVersion = 1;

// The list keeps the order of the inputs; DrillFile alone decides which of the two kind texts is
// written.
void InputsField(JsonWriter& json, const JobInputs& inputs)
{
    json.Key("inputs").BeginArray();
    for (const ReadInput& input : inputs.Inputs) {
        json.BeginObject()
            .Field("name", input.Name)
            .Field("kind", input.DrillFile ? "drill file" : "hole list")
            .Field("holes", static_cast<int64_t>(input.Holes.size()))
            .Field("millimetres_assumed", input.MillimetresAssumed)
            .EndObject();
    }
    json.EndArray();
}

// Each tool of the program: its number and diameter, its holes, and the
// diameters asked of it.
void ToolsField(JsonWriter& json, const DrillJob& job)
{
    // Counted up front, so the job's holes are walked once and not again for each tool. The key
    // here is the table index, while fits below goes by tool number.
    std::map<int32_t, int64_t> holes; // by the job table's index
    for (const hostkit::JobHole& hole : job.Holes) {
        ++holes[hole.Index];
    }
    // Points into job.Fit.Tools, which job keeps alive and unchanged for the whole call. If two
    // records share a number, the later one stands.
    std::map<int32_t, const FittedTool*> fits;
    for (const FittedTool& fitted : job.Fit.Tools) {
        const int32_t number = fitted.Tool.ToolNumber; // a copy: the record is packed
        fits[number] = &fitted;
    }
    json.Key("tools").BeginArray();
    for (const hostkit::JobTool& tool : job.Tools) {
        // A tool no hole refers to gets 0, because the map's operator[] adds a zero entry for a
        // missing index.
        json.BeginObject()
            .Field("number", tool.ToolNumber)
            .Field("diameter_mm", tool.Diameter / MicrometresPerMillimetre)
            .Field("holes", holes[tool.Index]);
        // The key is written even for a tool without a fitted record, which then has an empty
        // array.
        json.Key("asked_mm").BeginArray();
        if (const auto fitted = fits.find(tool.ToolNumber); fitted != fits.end()) {
            for (const Millimetres asked : fitted->second->Asked) {
                json.Number(asked.Value);
            }
        }
        json.EndArray().EndObject();
    }
    json.EndArray();
}

void OutputsField(JsonWriter& json, const DrillOutcome& outcome)
{
    json.Key("outputs").BeginArray();
    json.BeginObject()
        .Field("kind", "program")
        .Field("path", outcome.Output)
        .Field("bytes", static_cast<int64_t>(outcome.ProgramBytes))
        .EndObject();
    // An empty path means there is no map to list; a map entry carries no byte count.
    if (!outcome.Map.empty()) {
        json.BeginObject().Field("kind", "map").Field("path", outcome.Map).EndObject();
    }
    json.EndArray();
}

} // namespace

void OrdersField(JsonWriter& json, std::span<const CostRow> rows)
{
    json.Key("orders").BeginArray();
    for (const CostRow& row : rows) {
        json.BeginObject()
            .Field("order", row.Order)
            .Field("holes", static_cast<int64_t>(row.Cost.Holes))
            .Field("tools", static_cast<int64_t>(row.Cost.Tools))
            .Field("tool_changes", static_cast<int64_t>(row.Cost.ToolChanges))
            .Field("travel_mm", row.Cost.Travel)
            .Field("machine_seconds", row.Cost.Seconds)
            .EndObject();
    }
    json.EndArray();
}

std::string DrillJson(const DrillOutcome& outcome)
{
    JsonWriter json;
    json.BeginObject().Field("version", JsonVersion).Field("command", "drill");
    InputsField(json, outcome.Inputs);
    // Counts the holes of the whole panel, while board_holes below is for one board: a 3x2 panel
    // of 349 holes gives 2094 here and 349 there.
    json.Field("holes", static_cast<int64_t>(outcome.Job.Holes.size()));
    json.Key("panel");
    if (outcome.Panel.Single()) {
        json.Null();
    } else {
        json.BeginObject()
            .Field("columns", outcome.Panel.Columns)
            .Field("rows", outcome.Panel.Rows)
            .Field("board_holes", static_cast<int64_t>(outcome.Job.BoardHoles))
            .EndObject();
    }
    ToolsField(json, outcome.Job);
    OrdersField(json, outcome.Orders);
    // The count comes from the outcome, but same is a constant: nothing here compares holes or
    // looks at Failure.
    json.Key("read_back").BeginObject().Field("holes", static_cast<int64_t>(outcome.ReadBack)).Field("same", true);
    json.EndObject();
    OutputsField(json, outcome);
    WarningsField(json, outcome.Warnings);
    return json.EndObject().Text();
}

} // namespace tarvolk
