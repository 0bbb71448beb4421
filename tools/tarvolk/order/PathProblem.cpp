/*
 * Records fixed edges at both of their nodes and adds up a path's cost, from the start to the last
 * hole's way on.
 */
#include "tools/tarvolk/order/PathProblem.h"

#include <utility>

namespace tarvolk::order {

PathProblem::PathProblem(std::vector<Point> holes, Point start, const MoveCost& cost)
    : holes_(static_cast<uint32_t>(holes.size())), points_(std::move(holes)), cost_(cost),
      fixed_(points_.size() + 2, {None, None})
{
    points_.push_back(start);
    // Must come before any other edge of the dummy: it puts the start in slot 0, and FixedEnd
    // reads slot 1.
    Fix(Start(), Dummy());
}

bool PathProblem::Fix(uint32_t a, uint32_t b)
{
    auto freeSlot = [this](uint32_t v) { return fixed_[v][0] == None ? 0 : (fixed_[v][1] == None ? 1 : -1); };
    const int sa = freeSlot(a);
    const int sb = freeSlot(b);
    // Refuses a self-loop, a repeated edge or a third edge at a node, and changes nothing then.
    if (a == b || sa < 0 || sb < 0 || IsFixed(a, b)) {
        return false;
    }
    fixed_[a][static_cast<std::size_t>(sa)] = b;
    fixed_[b][static_cast<std::size_t>(sb)] = a;
    return true;
}

double PathProblem::PathCost(std::span<const uint32_t> path) const
{
    double cost = 0.0;
    uint32_t at = Start();
    for (uint32_t v : path) {
        cost += Cost(at, v);
        at = v;
    }
    return cost + Cost(at, Dummy());
}

} // namespace tarvolk::order
