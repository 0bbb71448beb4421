// Points in the cells of a square grid, for "every point within r of here"
// (r at most the cell's side): the 3x3 cells about the point are searched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tools/tarvolk/report/BoardTransform.h"

namespace tarvolk {

class PointsNear {
public:
    PointsNear(const std::vector<Point>& points, Millimetres cell);
    // The indices of points within radius of p (radius at most the cell).
    void Within(Point p, Millimetres radius, std::vector<std::size_t>& found) const;
    // Whether any point is within radius of p.
    bool Any(Point p, Millimetres radius) const;

private:
    int64_t CellOf(Millimetres at) const;
    static uint64_t Key(int64_t column, int64_t row);

    const std::vector<Point>& Points_;
    double Cell_;
    std::unordered_map<uint64_t, std::vector<std::size_t>> Cells_;
};

} // namespace tarvolk
