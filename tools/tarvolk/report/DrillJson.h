// `tarvolk drill --json`: the figures of the text report as one JSON
// document for scripts (docs/json-reports.md gives its fields).
#pragma once

#include <span>
#include <string>

#include "tools/tarvolk/job/DrillRun.h"
#include "tools/tarvolk/report/CostReport.h"
#include "tools/tarvolk/report/JsonWriter.h"

namespace tarvolk {

std::string DrillJson(const DrillOutcome& outcome);

// "orders": [{"order": "written", "holes", "tools", "tool_changes", "travel_mm", "machine_seconds"}, ...],
// shared with stats.
void OrdersField(JsonWriter& json, std::span<const CostRow> rows);

} // namespace tarvolk
