// The geometry of comparing slots: a slot's path in B's frame, whether two
// paths are one, and the row of hits that lies along a path.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tools/tarvolk/excellon/DrillFile.h"
#include "tools/tarvolk/report/BoardTransform.h"
#include "tools/tarvolk/report/PointsNear.h"

namespace tarvolk {

using SlotPath = std::vector<excellon::RouteSegment>;

// The segments moved by the board's transform, then by offset (a mirror
// turns an arc the other way).
SlotPath PathIn(const SlotPath& segments, const BoardTransform& transform, Point offset = {});

// Whether two paths are one within tolerance: each end and centre, either
// way round.
bool SamePath(const SlotPath& a, const SlotPath& b, Millimetres tolerance);

// How far b is a moved whole (b less a), where it is so by at most within.
std::optional<Point> PathOffset(const SlotPath& a, const SlotPath& b, Millimetres tolerance, Millimetres within);

// The hits along a path: within tolerance of its centre line, between its
// ends, one a place (a second hit within tolerance of one along is not of
// the row). Ends says whether every segment's two ends have a hit;
// WidestGap is the widest step between neighbours along a segment, at Gap.
struct PathRow {
    std::vector<std::size_t> Hits;
    bool Ends = false;
    bool SomeEnd = false; // an end of the path has one
    Millimetres WidestGap = Millimetres(0);
    Point Gap;
    std::optional<Point> EndMissed; // the first end without one
};

// What a row is sought for: a row with a hit on every segment's ends, or
// one with a hit on an end of the path (a short row). A path without them
// is not searched along.
enum class RowNeeds { EveryEnd, AnEnd };

// The points near a path, for PathRow (a grid of cells of about twice the
// tolerance, and the points by x and by y: a long segment is searched in
// whichever of its cells, or the points beside it in x or in y, are
// fewer), and near a place, for a slot moved (cells of moved).
class HitsNear {
public:
    HitsNear(const std::vector<Point>& points, Millimetres tolerance, Millimetres moved);
    // Straight paths only (an arc gives no row); fits picks the hits taken.
    PathRow RowAlong(const SlotPath& path, const std::function<bool(std::size_t)>& fits, RowNeeds needs) const;
    const std::vector<Point>& Points() const { return Points_; }
    // The points within moved of p, nearest first.
    std::vector<std::size_t> Nearest(Point p) const;

private:
    bool HitAt(excellon::Position p, const std::function<bool(std::size_t)>& fits) const;
    // The points that may be near a segment, each once.
    std::vector<std::size_t> Beside(const excellon::RouteSegment& segment) const;
    // The hits along one straight segment by how far along, one a place.
    std::vector<std::pair<double, std::size_t>> AlongSegment(const excellon::RouteSegment& segment,
                                                             const std::function<bool(std::size_t)>& fits) const;

    const std::vector<Point>& Points_;
    Millimetres Tolerance_;
    Millimetres Cell_;
    Millimetres Moved_;       // the far grid's cell: moved, or a near cell if that is larger
    Millimetres MovedWithin_; // --moved-within: no farther is a slot moved
    PointsNear Near_;
    PointsNear Far_;
    std::vector<std::size_t> ByX_, ByY_; // the points' indices by x, by y
};

} // namespace tarvolk
