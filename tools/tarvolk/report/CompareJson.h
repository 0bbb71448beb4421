// `tarvolk compare --json`: the outcome as one document for scripts, every
// difference in it (docs/json-reports.md, "compare").
#pragma once

#include <string>

#include "tools/tarvolk/report/CompareReport.h"
#include "tools/tarvolk/report/JsonWriter.h"

namespace tarvolk {

inline constexpr int CompareJsonVersion = 1;

std::string CompareJson(const CompareOutcome& outcome);

// sizes as an array: each size and its counts on each side, and whether they differ.
void SizesJson(JsonWriter& json, const std::vector<SizeCount>& sizes);

} // namespace tarvolk
