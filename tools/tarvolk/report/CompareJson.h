// `tarvolk compare --json`: the outcome as one document for scripts, every
// difference in it (docs/json-reports.md, "compare").
#pragma once

#include <string>

#include "tools/tarvolk/report/CompareReport.h"

namespace tarvolk {

inline constexpr int CompareJsonVersion = 1;

std::string CompareJson(const CompareOutcome& outcome);

} // namespace tarvolk
