/*
 * Sorts point ids into square cells when built, then answers a query by searching the cell of the
 * asked position and the rings of cells around it, until the next ring must lie farther off than
 * the best found. Remove takes points out of their cells, while the grid's shape stays as built.
 */
#include "tools/tarvolk/order/PointGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvolk::order {

// Keeps a view of points, not a copy: the array must outlive the grid and stay where it is.
PointGrid::PointGrid(std::span<const Point> points, std::span<const uint32_t> ids)
    : points_(points), cellOf_(points.size(), None), present_(ids.size())
{
    if (ids.empty()) {
        return;
    }
    double maxX = points[ids[0]].X, maxY = points[ids[0]].Y;
    minX_ = maxX;
    minY_ = maxY;
    for (uint32_t id : ids) {
        minX_ = std::min(minX_, points[id].X);
        minY_ = std::min(minY_, points[id].Y);
        maxX = std::max(maxX, points[id].X);
        maxY = std::max(maxY, points[id].Y);
    }
    // About two points a cell; points along a line get cells along it.
    const double n = static_cast<double>(ids.size());
    const double side = std::max({maxX - minX_, maxY - minY_, 1.0});
    // The second term keeps the area above zero for points on a line: 50 points over 100 by 0 give
    // 200, hence a cell of 2.83 and 36 columns in 1 row.
    const double area = std::max((maxX - minX_) * (maxY - minY_), side * side / n);
    // The second limit holds the grid to about 4096 cells a side, however tightly the points
    // cluster.
    cell_ = std::max({std::sqrt(2.0 * area / n), side / 4096.0, 1e-9});
    cols_ = static_cast<int64_t>((maxX - minX_) / cell_) + 1;
    rows_ = static_cast<int64_t>((maxY - minY_) / cell_) + 1;
    cells_.resize(static_cast<std::size_t>(cols_ * rows_));
    for (uint32_t id : ids) {
        const auto c = static_cast<uint32_t>(Row(points[id].Y) * cols_ + Column(points[id].X));
        cells_[c].push_back(id);
        cellOf_[id] = c;
    }
}

int64_t PointGrid::Column(double x) const
{
    // Clamped because a query may lie outside the grid; it then starts from the nearest edge
    // column.
    return std::clamp(static_cast<int64_t>((x - minX_) / cell_), int64_t{0}, cols_ - 1);
}

int64_t PointGrid::Row(double y) const
{
    return std::clamp(static_cast<int64_t>((y - minY_) / cell_), int64_t{0}, rows_ - 1);
}

void PointGrid::Remove(uint32_t id)
{
    // The id must be in the grid and not yet removed: both the cell lookup and the erase rely on
    // it.
    auto& cell = cells_[cellOf_[id]];
    cell.erase(std::find(cell.begin(), cell.end(), id));
    --present_;
}

void PointGrid::SearchCell(int64_t col, int64_t row, Point from, double& best, uint32_t& bestId) const
{
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) {
        return;
    }
    for (uint32_t id : cells_[static_cast<std::size_t>(row * cols_ + col)]) {
        const double d = Distance(from, points_[id]);
        if (d < best || (d == best && id < bestId)) {
            best = d;
            bestId = id;
        }
    }
}

uint32_t PointGrid::Nearest(Point from) const
{
    if (present_ == 0) {
        return None;
    }
    const int64_t c0 = Column(from.X);
    const int64_t r0 = Row(from.Y);
    // How far `from` lies outside the grid along each axis: every point is
    // at least that far along it.
    const double ox = std::max({minX_ - from.X, from.X - (minX_ + static_cast<double>(cols_) * cell_), 0.0});
    const double oy = std::max({minY_ - from.Y, from.Y - (minY_ + static_cast<double>(rows_) * cell_), 0.0});
    double best = std::numeric_limits<double>::infinity();
    uint32_t bestId = None;
    // From any cell, rings up to this one cover the whole grid, so no point is missed when the
    // early stop never comes.
    const int64_t maxRing = std::max(cols_, rows_);
    for (int64_t ring = 0; ring <= maxRing; ++ring) {
        // A point in this ring or beyond is `ring - 1` cells further along
        // one axis or the other.
        const double further = static_cast<double>(std::max<int64_t>(ring - 1, 0)) * cell_;
        // Strictly greater, so a ring that could hold an equally near point with a smaller id is
        // still searched. For a position inside the grid, cells of 10 and a best of 15, ring 2 may
        // begin 10 away and is searched; ring 3 is at least 20 away and ends the loop.
        if (bestId != None && std::min(std::hypot(ox + further, oy), std::hypot(ox, oy + further)) > best) {
            break;
        }
        // The ring's cells inside the grid: its top and bottom rows, then its
        // left and right columns between them.
        const int64_t left = std::max(c0 - ring, int64_t{0});
        const int64_t right = std::min(c0 + ring, cols_ - 1);
        for (const int64_t row : {r0 - ring, r0 + ring}) {
            for (int64_t c = left; c <= right && row >= 0 && row < rows_; ++c) {
                SearchCell(c, row, from, best, bestId);
            }
            if (ring == 0) {
                break;
            }
        }
        // One row in from both ends, as the corners were searched with the rows; for ring 0 this
        // range is empty.
        const int64_t bottom = std::max(r0 - ring + 1, int64_t{0});
        const int64_t top = std::min(r0 + ring - 1, rows_ - 1);
        for (const int64_t col : {c0 - ring, c0 + ring}) {
            for (int64_t r = bottom; r <= top && col >= 0 && col < cols_; ++r) {
                SearchCell(col, r, from, best, bestId);
            }
        }
    }
    return bestId;
}

} // namespace tarvolk::order
