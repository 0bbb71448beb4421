// First tours for the local search, each as a node order around the tour:
// greedy edge (cheapest candidate edges first, fragments then joined
// nearest end first) and nearest neighbour (nearest in a straight line).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/tarvolk/order/Neighbours.h"
#include "tools/tarvolk/order/PathProblem.h"

namespace tarvolk::order {

// Keeps the problem's fixed edges.
std::vector<uint32_t> GreedyTour(const PathProblem& problem, const NeighbourLists& neighbours);

// From the start, always to the nearest hole not yet drilled; fixed edges
// other than the start's are not kept (the peers' order).
std::vector<uint32_t> NearestNeighbourTour(const PathProblem& problem);

} // namespace tarvolk::order
