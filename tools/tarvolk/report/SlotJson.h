// The slots of `tarvolk compare --json`: their counts by verdict, their
// sizes on either side, and every difference with what stands for it on
// each side (a slot, or the row of hits that drills one).
#pragma once

#include "tools/tarvolk/report/CompareReport.h"
#include "tools/tarvolk/report/JsonWriter.h"

namespace tarvolk {

void SlotsJson(JsonWriter& json, const CompareOutcome& outcome);

} // namespace tarvolk
