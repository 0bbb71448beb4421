/*
 * Sorts point indices into a hash map of square cells and answers searches by looking up the cells
 * near a place. A search about a point checks the distance of each candidate, while one along a
 * segment returns whole cells and leaves that check to the caller. The points themselves are not
 * copied: the caller's vector must outlive this object and stay unchanged.
 */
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

// Floor, not truncation: -0.5 and 0.5 with a cell of 1 must fall in cells -1 and 0, or cell 0
// would be twice as wide.
int64_t PointsNear::CellOf(Millimetres at) const { return static_cast<int64_t>(std::floor(at.Value / Cell_)); }

// Two 32-bit halves: boards are far smaller than 2^31 cells of a micrometre.
uint64_t PointsNear::Key(int64_t column, int64_t row)
{
    // The row is cut to 32 bits before it widens, or a negative one would fill the column's half
    // with ones.
    return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) | static_cast<uint32_t>(row);
}

void PointsNear::Within(Point p, Millimetres radius, std::vector<std::size_t>& found) const
{
    found.clear();
    const int64_t column = CellOf(p.X);
    const int64_t row = CellOf(p.Y);
    // One cell each way is enough only while the radius is at most the cell: with both at 1, a
    // point at 2.9 reaches from 1.9 to 3.9, cells 1 to 3. The indices come out cell by cell, not
    // sorted by distance.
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

PointsNear::Band PointsNear::BandOf(Point from, Point to, Millimetres half) const
{
    Band band;
    // Taking the longer axis as u keeps the slope between -1 and 1, so a column crosses few rows
    // however steep the segment.
    band.Steep = std::fabs((to.Y - from.Y).Value) > std::fabs((to.X - from.X).Value);
    band.U0 = (band.Steep ? from.Y : from.X).Value;
    band.U1 = (band.Steep ? to.Y : to.X).Value;
    band.V0 = (band.Steep ? from.X : from.Y).Value;
    double v1 = (band.Steep ? to.X : to.Y).Value;
    if (band.U1 < band.U0) {
        std::swap(band.U0, band.U1);
        std::swap(band.V0, v1);
    }
    // A segment of no length has no slope to divide out; it becomes a flat band about its point.
    band.Slope = band.U1 > band.U0 ? (v1 - band.V0) / (band.U1 - band.U0) : 0;
    band.Reach = 2 * half.Value; // past the ends, for their corners
    // The margin is measured along v, so it grows with the slope: at 45 degrees it is 1.41 times
    // the reach.
    band.Across = band.Reach * std::sqrt(1 + band.Slope * band.Slope);
    return band;
}

double PointsNear::Band::VAt(double u) const { return V0 + Slope * (std::clamp(u, U0, U1) - U0); }

double PointsNear::BandCells(Point from, Point to, Millimetres half) const
{
    const Band band = BandOf(from, to, half);
    const double columns = std::floor((band.U1 + band.Reach) / Cell_) - std::floor((band.U0 - band.Reach) / Cell_) + 1;
    // Rows per column are bounded by the rise within it, the margin on both sides and 2 for
    // rounding to whole cells. From (0,0) to (10,0) with half 0.5 and cell 1 that is 13 columns of
    // 4, 52, where InBand looks up 39.
    return columns * (std::fabs(band.Slope) + 2 * band.Across / Cell_ + 2);
}

void PointsNear::InBand(Point from, Point to, Millimetres half, std::vector<std::size_t>& found) const
{
    found.clear();
    const Band band = BandOf(from, to, half);
    const int64_t last = CellOf(Millimetres(band.U1 + band.Reach));
    for (int64_t column = CellOf(Millimetres(band.U0 - band.Reach)); column <= last; ++column) {
        // The band's middle only rises or only falls across a column, so its heights at the two
        // edges bound the rows needed.
        const double va = band.VAt(static_cast<double>(column) * Cell_);
        const double vb = band.VAt(static_cast<double>(column + 1) * Cell_);
        const int64_t top = CellOf(Millimetres(std::max(va, vb) + band.Across));
        for (int64_t row = CellOf(Millimetres(std::min(va, vb) - band.Across)); row <= top; ++row) {
            // Columns run along y in a steep band, so the key's halves change places.
            const auto cell = Cells_.find(band.Steep ? Key(row, column) : Key(column, row));
            if (cell != Cells_.end()) {
                found.insert(found.end(), cell->second.begin(), cell->second.end());
            }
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
