// `tarvolk compare --map`: both sides on one board, as an SVG page. The
// holes that are the same in grey, each difference marked in its colour by
// a ring larger than the smallest hole (missing, extra, resized) or an
// arrow from A's place to B's (moved), and a legend with their counts. A's
// holes stand where the transform found puts them. Slots are strokes of
// their size, with the other side's slot (dashed) or row of hits where one
// differs.
#pragma once

#include <string>

#include "tools/tarvolk/report/CompareReport.h"

namespace tarvolk {

std::string CompareMapSvg(const CompareOutcome& outcome, const std::string& title);

} // namespace tarvolk
