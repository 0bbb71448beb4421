// A lower bound on the cost (travel, or the machine's time for the moves)
// of any order that drills the tools in ascending order, each tool's holes
// together, by Held and Karp's relaxation of the whole job at once.
//
// Such an order is a path from the start through every hole, tool after
// tool, ending at the park or anywhere. Take away the demand that every
// hole have two neighbours, and what is left is a spanning tree of each
// tool's holes, joined into one by the cheapest move from the start into
// the first tool, from each tool into the next (or, where tools change at a
// fixed position, out to it and in from it) and from the last tool to the
// park. Penalties on the holes' degrees, raised by subgradient steps, make
// that relaxation tight. The moves between tools are taken over each hole's
// nearest holes of the other tool, the rest counted at no less than the
// farthest of those, so the bound stays one. Up to 4000 holes a tool the
// trees span the complete graph (a proof); beyond, a tool's ten-neighbour
// lists plus a spanning tree of its holes, close but no proof. Any cost of
// moves that is symmetric and never negative will do: the time of a move as
// well as its length.
#pragma once

#include <cstdint>
#include <span>

#include "tools/tarvolk/order/DrillOrder.h"

namespace tarvolk::order {

struct Bound {
    double Cost = 0.0; // NaN when the neighbour lists do not connect a tool
    // Some tool was too large for the complete graph: its trees were taken
    // over neighbour lists (and a spanning tree of all), close but no proof.
    bool OverCandidates = false;
    uint32_t Steps = 0; // subgradient steps
};

// For the metric, machine and units of the options.
Bound JobLowerBound(std::span<const OrderHole> holes, const OrderOptions& options);

} // namespace tarvolk::order
