// The slots in `tarvolk compare`'s report: their sizes on either side (a
// row of hits that drills a slot counted as one), the verdict's words of
// them, and each difference as one line naming the slot's file and line
// and the hits or slot that stand for it on the other side.
#pragma once

#include <string>
#include <vector>

#include "tools/tarvolk/report/CompareReport.h"

namespace tarvolk {

std::vector<SizeCount> CountSlotSizes(const CompareOutcome& outcome);

// "1 missing, 0 extra, 0 moved, 0 resized, 0 gapped; 2 the same".
std::string SlotCounts(const SlotComparison& slots);

// The last line of a row of hits that stands for a match, in the file of
// its first hit (the text's "55-74", the JSON's last_line).
int LastLineOfRow(const CompareSide& side, const SlotMatch& match);

// "prog.nc:55-74 (20 hits)" or "board.drl:40": what stands for a match on a side.
std::string SlotPlace(const CompareOutcome& outcome, const SlotMatch& match, bool sideA);

// The sizes table and every difference, for the text report.
void SlotSection(std::string& out, const CompareOutcome& outcome);

} // namespace tarvolk
