// One tool's holes as the optimiser sees them: an open path from a given
// start, closed into a tour by a dummy node that is at no distance from any
// hole and joined to the start by an edge that never changes. Reading the
// tour from the start away from the dummy gives the path.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvolk::order {

struct Point {
    double X;
    double Y;
};

inline double Distance(Point a, Point b)
{
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

class PathProblem {
public:
    // The holes (distinct positions) and where the path starts.
    PathProblem(std::vector<Point> holes, Point start);

    uint32_t Holes() const { return holes_; }
    uint32_t Start() const { return holes_; }
    uint32_t Dummy() const { return holes_ + 1; }
    uint32_t Nodes() const { return holes_ + 2; }
    // The holes, then the start: every node with a position.
    const std::vector<Point>& Points() const { return points_; }

    double Cost(uint32_t a, uint32_t b) const
    {
        if (a == Dummy()) {
            return b < holes_ && !endCost_.empty() ? endCost_[b] : 0.0;
        }
        if (b == Dummy()) {
            return a < holes_ && !endCost_.empty() ? endCost_[a] : 0.0;
        }
        return Distance(points_[a], points_[b]);
    }
    // What ending the path at each hole costs (the way to the next tool);
    // nothing unless set.
    void SetEndCost(std::vector<double> cost) { endCost_ = std::move(cost); }

    // Edges every tour keeps: the dummy's edge to the start, and the rows
    // kept for repeat codes. A node has at most two.
    bool IsFixed(uint32_t a, uint32_t b) const { return fixed_[a][0] == b || fixed_[a][1] == b; }
    bool Fix(uint32_t a, uint32_t b);
    const std::array<uint32_t, 2>& FixedOf(uint32_t a) const { return fixed_[a]; }
    static constexpr uint32_t None = 0xFFFFFFFFu;

private:
    uint32_t holes_;
    std::vector<Point> points_;
    std::vector<std::array<uint32_t, 2>> fixed_;
    std::vector<double> endCost_;
};

} // namespace tarvolk::order
