// First tours for the local search, each as the node order from the dummy
// and the start: greedy edge (shortest candidate edges first, fragments then
// joined nearest end first) and nearest neighbour.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/tarvolk/order/Neighbours.h"
#include "tools/tarvolk/order/PathProblem.h"

namespace tarvolk::order {

// Keeps the problem's fixed edges.
std::vector<uint32_t> GreedyTour(const PathProblem& problem, const NeighbourLists& neighbours);

// From the start, always to the nearest hole not yet drilled.
std::vector<uint32_t> NearestNeighbourTour(const PathProblem& problem);

} // namespace tarvolk::order
