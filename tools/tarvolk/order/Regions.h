// A tool too large to search at once is cut into regions of about a given
// number of holes (OrderOptions::RegionHoles): columns of equal counts across its longer side, each
// cut into cells of equal counts, visited up one column and down the next
// from the corner nearest the start. Each region is solved as a path of its
// own, all at the same time: from where the previous region ends to the
// hole chosen to end it (the one from which the next region is cheapest to
// reach), the last one ending as the tool's path ends. The regions' paths
// joined are then searched once more as one, from the holes next to a
// border. The cut depends on the holes alone, so the path does not depend
// on the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/tarvolk/order/LocalSearch.h"
#include "tools/tarvolk/order/Neighbours.h"
#include "tools/tarvolk/order/PathProblem.h"
#include "tools/tarvolk/order/SearchMoves.h"

namespace tarvolk::order {

// Whether a tool is cut: when it makes two regions or more each way.
inline bool WorthCutting(uint32_t holes, uint32_t regionHoles)
{
    return regionHoles > 0 && holes >= 4ull * regionHoles;
}

// Solves one region (its holes 0 .. Holes-1 in path order); `share` is the
// region's part of the tool's work, by holes.
using RegionSolver = std::function<std::vector<uint32_t>(const PathProblem&, SearchBudget&, double share)>;

// The tool's path; `neighbours` are the tool's lists, for the last search.
std::vector<uint32_t> RegionPath(const PathProblem& problem, uint32_t regionHoles, const NeighbourLists& neighbours,
                                 SearchMoves moves, SearchBudget& budget, const RegionSolver& solve);

} // namespace tarvolk::order
