// Rows of equal pitch that the path should keep whole, so that the program
// can say them with a repeat code. An edge of a row is kept only where it
// costs no more than the move from either end to its nearest neighbour: a
// path through such a row in order costs no more than one that leaves it.
#pragma once

#include <vector>

#include "tools/tarvolk/order/Neighbours.h"
#include "tools/tarvolk/order/PathProblem.h"

namespace tarvolk::order {

// Fixes the edges of such rows of three holes or more, along either axis:
// rows the given path (holes in order) already follows most first, so that
// each cluster keeps the direction the shortest path chose. Returns how many.
uint32_t KeepRepeatRuns(PathProblem& problem, const NeighbourLists& neighbours, const std::vector<uint32_t>& path);

} // namespace tarvolk::order
