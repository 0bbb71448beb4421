// One tool's holes as the optimiser sees them: an open path from a given
// start, closed into a tour by a dummy node that is joined to the start by
// an edge that never changes. The dummy's edge to the path's last hole
// costs what ending there costs (the way on to the next tool, to the tool
// change or to the park; nothing unless set), or is fixed too where the
// path must end at a given hole. Reading the tour from the start away from
// the dummy gives the path.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "tools/tarvolk/order/MoveCost.h"

namespace tarvolk::order {

class PathProblem {
public:
    // The holes (distinct positions) and where the path starts.
    PathProblem(std::vector<Point> holes, Point start, const MoveCost& cost = {});

    uint32_t Holes() const { return holes_; }
    uint32_t Start() const { return holes_; }
    uint32_t Dummy() const { return holes_ + 1; }
    uint32_t Nodes() const { return holes_ + 2; }
    // The holes, then the start: every node with a position.
    const std::vector<Point>& Points() const { return points_; }
    const MoveCost& CostOfMove() const { return cost_; }

    double Cost(uint32_t a, uint32_t b) const
    {
        if (a == Dummy()) {
            return b < holes_ && !endCost_.empty() ? endCost_[b] : 0.0;
        }
        if (b == Dummy()) {
            return a < holes_ && !endCost_.empty() ? endCost_[a] : 0.0;
        }
        return cost_(points_[a], points_[b]);
    }
    // What ending the path at each hole costs.
    void SetEndCost(std::vector<double> cost) { endCost_ = std::move(cost); }
    // The path ends at this hole.
    void FixEnd(uint32_t hole) { Fix(Dummy(), hole); }
    // From the start through the holes in this order, and on from the last.
    double PathCost(std::span<const uint32_t> path) const;

    // Edges every tour keeps: the dummy's edge to the start (and to the
    // end, where fixed), and the rows kept for repeat codes. A node has at
    // most two.
    bool IsFixed(uint32_t a, uint32_t b) const { return fixed_[a][0] == b || fixed_[a][1] == b; }
    bool Fix(uint32_t a, uint32_t b);
    const std::array<uint32_t, 2>& FixedOf(uint32_t a) const { return fixed_[a]; }
    // The hole the path must end at, or None.
    uint32_t FixedEnd() const { return fixed_[Dummy()][1]; }
    static constexpr uint32_t None = 0xFFFFFFFFu;

private:
    uint32_t holes_;
    std::vector<Point> points_;
    MoveCost cost_;
    std::vector<std::array<uint32_t, 2>> fixed_;
    std::vector<double> endCost_;
};

} // namespace tarvolk::order
