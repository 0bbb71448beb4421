#include "tools/tarvolk/report/PointsNear.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvolk {

PointsNear::PointsNear(const std::vector<Point>& points, Millimetres cell)
    : Points_(points), Cell_(std::max(cell.Value, 1e-6))
{
    Cells_.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        Cells_[Key(CellOf(points[i].X), CellOf(points[i].Y))].push_back(i);
    }
}

int64_t PointsNear::CellOf(Millimetres at) const { return static_cast<int64_t>(std::floor(at.Value / Cell_)); }

// Two 32-bit halves: boards are far smaller than 2^31 cells of a micrometre.
uint64_t PointsNear::Key(int64_t column, int64_t row)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) | static_cast<uint32_t>(row);
}

void PointsNear::Within(Point p, Millimetres radius, std::vector<std::size_t>& found) const
{
    found.clear();
    const int64_t column = CellOf(p.X);
    const int64_t row = CellOf(p.Y);
    for (int64_t c = column - 1; c <= column + 1; ++c) {
        for (int64_t r = row - 1; r <= row + 1; ++r) {
            const auto cell = Cells_.find(Key(c, r));
            if (cell == Cells_.end()) {
                continue;
            }
            std::copy_if(cell->second.begin(), cell->second.end(), std::back_inserter(found), [&](std::size_t i) {
                return std::hypot((Points_[i].X - p.X).Value, (Points_[i].Y - p.Y).Value) <= radius.Value;
            });
        }
    }
}

bool PointsNear::Any(Point p, Millimetres radius) const
{
    std::vector<std::size_t> found;
    Within(p, radius, found);
    return !found.empty();
}

} // namespace tarvolk
