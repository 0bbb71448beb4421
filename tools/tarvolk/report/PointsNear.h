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
    // The points of the cells about a segment, each once, among them all
    // within half of it (its ends' corners as well): each cell the band
    // crosses looked up once, however long the segment.
    void InBand(Point from, Point to, Millimetres half, std::vector<std::size_t>& found) const;
    // How many cells InBand looks up, at most: for a caller choosing the cheaper way.
    double BandCells(Point from, Point to, Millimetres half) const;

private:
    // The band in cells: u along the segment's longer axis, v across it.
    struct Band {
        bool Steep = false; // u is y
        double U0 = 0, U1 = 0, V0 = 0, Slope = 0, Reach = 0, Across = 0;
        double VAt(double u) const;
    };
    Band BandOf(Point from, Point to, Millimetres half) const;
    int64_t CellOf(Millimetres at) const;
    static uint64_t Key(int64_t column, int64_t row);

    const std::vector<Point>& Points_;
    double Cell_;
    std::unordered_map<uint64_t, std::vector<std::size_t>> Cells_;
};

} // namespace tarvolk
