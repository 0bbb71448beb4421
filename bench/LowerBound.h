// A lower bound on the travel of any order that drills the tools in
// ascending order: for each tool the Held-Karp bound (1-trees with node
// penalties improved by subgradient steps) of its open path, where the path
// starts at the origin for the first tool and, for the others, at whichever
// hole of the previous tool is nearest to its first hole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/tarvolk/order/DrillOrder.h"
#include "tools/tarvolk/order/PathProblem.h"

namespace tarvolk::order {

struct Bound {
    double Length = 0.0; // NaN when the neighbour lists do not connect a tool
    // Some tool was too large for the complete graph: its 1-trees were taken
    // over neighbour lists (and a spanning tree of all), close but no proof.
    bool OverCandidates = false;
    uint32_t Steps = 0; // subgradient steps, all tools
};

Bound JobLowerBound(std::span<const OrderHole> holes);

// One open path through points, entered from a start whose distance to each
// point is given; `upper` is the length of a known such path.
Bound OpenPathBound(std::span<const Point> points, const std::vector<double>& startCost, double upper);

} // namespace tarvolk::order
