// Points in buckets of a uniform grid, for "the nearest point not yet
// taken" queries: the search widens ring by ring until no nearer point can
// remain outside. Nearest in a straight line, whatever the order minimises:
// the first tours are built by it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/tarvolk/order/MoveCost.h"

namespace tarvolk::order {

class PointGrid {
public:
    // Only the points with the given ids take part.
    PointGrid(std::span<const Point> points, std::span<const uint32_t> ids);
    // The nearest point still present (ties: the smaller id), or None.
    uint32_t Nearest(Point from) const;
    void Remove(uint32_t id);
    static constexpr uint32_t None = 0xFFFFFFFFu;

private:
    int64_t Column(double x) const;
    int64_t Row(double y) const;
    void SearchCell(int64_t col, int64_t row, Point from, double& best, uint32_t& bestId) const;

    std::span<const Point> points_;
    double minX_ = 0, minY_ = 0, cell_ = 1;
    int64_t cols_ = 1, rows_ = 1;
    std::vector<std::vector<uint32_t>> cells_;
    std::vector<uint32_t> cellOf_; // by point id
    std::size_t present_ = 0;
};

} // namespace tarvolk::order
