// Warnings as the JSON reports give them: the "warning: " the text report
// begins with left out, and the file and line a warning names
// ("board.csv:12: ...") as fields of their own.
#pragma once

#include <string>
#include <vector>

#include "tools/tarvolk/report/JsonWriter.h"

namespace tarvolk {

// "warnings": [{"file": "board.csv", "line": 12, "text": "..."}, {"text": "..."}].
void WarningsField(JsonWriter& json, const std::vector<std::string>& warnings);

} // namespace tarvolk
