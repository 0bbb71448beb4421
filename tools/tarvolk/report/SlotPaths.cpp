/*
 * Compares slot paths and finds the hits that drill them. PathIn brings a path into the frame of
 * the other side, which SamePath and PathOffset need before they compare segments in either
 * direction. HitsNear is set up once over a set of points and answers with indices into it. Its
 * RowAlong checks the ends through HitAt, then collects each segment's hits through AlongSegment,
 * which narrows the points with Beside first. The 1e-9 added to limits keeps a distance right at
 * the limit from failing by rounding.
 */
#include "tools/tarvolk/report/SlotPaths.h"

#include <algorithm>
#include <cmath>

namespace tarvolk {
namespace {

using excellon::Position;
using excellon::RouteSegment;

double Distance(Point p, Point q) { return std::hypot((p.X - q.X).Value, (p.Y - q.Y).Value); }
Point AsPoint(Position p) { return {p.X, p.Y}; }
Position AsPosition(Point p) { return {p.X, p.Y}; }

bool Near(Position p, Position q, Millimetres tolerance)
{
    return Distance(AsPoint(p), AsPoint(q)) <= tolerance.Value + 1e-9;
}

// Whether b is a's segment, forward or (reversed) the other way.
bool SameSegment(const RouteSegment& a, const RouteSegment& b, bool reversed, Millimetres tolerance)
{
    const Position& from = reversed ? b.To : b.From;
    const Position& to = reversed ? b.From : b.To;
    if (a.Arc != b.Arc || !Near(a.From, from, tolerance) || !Near(a.To, to, tolerance)) {
        return false;
    }
    // An arc run backwards turns the other way, so the clockwise flags must differ when reversed
    // and agree when not.
    return !a.Arc || ((a.Clockwise != b.Clockwise) == reversed && Near(a.Centre, b.Centre, tolerance));
}

// Where p lies along a segment: how far from its start, and off its line.
struct Along {
    // A length, not a share: below 0 before the start, above the segment's length past its end.
    double T = 0;
    double Off = 0;
};
Along Project(const RouteSegment& s, Point p)
{
    const double dx = (s.To.X - s.From.X).Value;
    const double dy = (s.To.Y - s.From.Y).Value;
    const double length = std::hypot(dx, dy);
    const double px = (p.X - s.From.X).Value;
    const double py = (p.Y - s.From.Y).Value;
    // A segment without length has no direction to project on, and dividing by it would give no
    // number; the plain distance counts as off the line.
    if (length == 0) {
        return {0, std::hypot(px, py)};
    }
    // Dot and cross product over the length: from (0,0) to (10,0), the point (4,3) gives T = 40/10
    // = 4 and Off = 30/10 = 3.
    return {(px * dx + py * dy) / length, std::fabs(px * dy - py * dx) / length};
}

} // namespace

SlotPath PathIn(const SlotPath& segments, const BoardTransform& transform, Point offset)
{
    const auto moved = [&](Position p) {
        // The offset is added after the transform, so it is measured in the target frame.
        const Point q = Apply(transform, AsPoint(p));
        return AsPosition({q.X + offset.X, q.Y + offset.Y});
    };
    const bool mirrored = transform.Kind == TransformKind::MirrorX || transform.Kind == TransformKind::MirrorY;
    SlotPath path = segments;
    for (RouteSegment& s : path) {
        s.From = moved(s.From);
        s.To = moved(s.To);
        s.Centre = moved(s.Centre);
        // Works as an exclusive or: a mirror flips the arc's turning sense, other transforms keep
        // it.
        s.Clockwise = s.Clockwise != mirrored;
    }
    return path;
}

bool SamePath(const SlotPath& a, const SlotPath& b, Millimetres tolerance)
{
    if (a.size() != b.size() || a.empty()) {
        return false;
    }
    for (const bool reversed : {false, true}) {
        bool same = true;
        for (std::size_t k = 0; k < a.size() && same; ++k) {
            // Reversed, b is read from its last segment back: of three segments, a[0] meets b[2].
            same = SameSegment(a[k], b[reversed ? b.size() - 1 - k : k], reversed, tolerance);
        }
        if (same) {
            return true;
        }
    }
    return false;
}

std::optional<Point> PathOffset(const SlotPath& a, const SlotPath& b, Millimetres tolerance, Millimetres within)
{
    if (a.size() != b.size() || a.empty()) {
        return std::nullopt;
    }
    // B may be drawn the other way round, so its start is tried on both ends of a. With a from
    // (0,0) to (10,0) and b from (12,0) to (2,0), the start gives (12,0), which does not fit; the
    // finish gives (2,0), which does.
    for (const Position& start : {a.front().From, a.back().To}) {
        const Point offset{b.front().From.X - start.X, b.front().From.Y - start.Y};
        if (std::hypot(offset.X.Value, offset.Y.Value) <= within.Value + 1e-9 &&
            SamePath(PathIn(a, {}, offset), b, tolerance)) {
            return offset;
        }
    }
    return std::nullopt;
}

// Cell_ has a floor of 0.05, so a tolerance of 0 still gives a grid with real cells. Members are
// initialised in the order the class declares them: Cell_ must come before Moved_, and both before
// the grids.
HitsNear::HitsNear(const std::vector<Point>& points, Millimetres tolerance, Millimetres moved)
    : Points_(points), Tolerance_(tolerance), Cell_(std::max(tolerance.Value * 2, 0.05)),
      Moved_(std::max(moved + Millimetres(1e-9), Cell_)), MovedWithin_(moved + Millimetres(1e-9)), Near_(points, Cell_),
      Far_(points, Moved_), ByX_(points.size()), ByY_(points.size())
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        ByX_[i] = ByY_[i] = i;
    }
    // Indices sorted by coordinate, for the binary searches in Beside.
    std::sort(ByX_.begin(), ByX_.end(), [&](std::size_t i, std::size_t j) { return points[i].X < points[j].X; });
    std::sort(ByY_.begin(), ByY_.end(), [&](std::size_t i, std::size_t j) { return points[i].Y < points[j].Y; });
}

bool HitsNear::HitAt(Position p, const std::function<bool(std::size_t)>& fits) const
{
    std::vector<std::size_t> found;
    Near_.Within(AsPoint(p), Tolerance_ + Millimetres(1e-9), found);
    return std::any_of(found.begin(), found.end(), fits);
}

// Gives candidates only, in no fixed order; AlongSegment makes the exact test.
std::vector<std::size_t> HitsNear::Beside(const RouteSegment& segment) const
{
    const Point from = AsPoint(segment.From), to = AsPoint(segment.To);
    // A hit may be a tolerance past the end and another off the line, which on a slanted segment
    // adds up to about 1.41 tolerances in one coordinate; twice covers that.
    const Millimetres reach = Tolerance_ * 2 + Millimetres(1e-9);
    // The points of a slab, [low, high] in one coordinate.
    const auto slab = [&](const std::vector<std::size_t>& by, Millimetres Point::*axis) {
        const Millimetres low = std::min(from.*axis, to.*axis) - reach, high = std::max(from.*axis, to.*axis) + reach;
        const auto begin = std::lower_bound(by.begin(), by.end(), low,
                                            [&](std::size_t i, Millimetres v) { return Points_[i].*axis < v; });
        const auto end =
            std::upper_bound(begin, by.end(), high, [&](Millimetres v, std::size_t i) { return v < Points_[i].*axis; });
        return std::make_pair(begin, end);
    };
    const auto [xBegin, xEnd] = slab(ByX_, &Point::X);
    const auto [yBegin, yEnd] = slab(ByY_, &Point::Y);
    const auto inX = static_cast<double>(xEnd - xBegin), inY = static_cast<double>(yEnd - yBegin);
    std::vector<std::size_t> found;
    // Takes the cheapest source. With 30 band cells, 200 points in the X slab and 12 in the Y
    // slab, as for a long horizontal segment, the Y slab is used.
    if (Near_.BandCells(from, to, Tolerance_) < std::min(inX, inY)) {
        Near_.InBand(from, to, Tolerance_, found);
    } else if (inX <= inY) {
        found.assign(xBegin, xEnd);
    } else {
        found.assign(yBegin, yEnd);
    }
    return found;
}

std::vector<std::size_t> HitsNear::Nearest(Point p) const
{
    std::vector<std::size_t> found;
    Far_.Within(p, MovedWithin_, found);
    std::sort(found.begin(), found.end(), [&](std::size_t i, std::size_t j) {
        // The index breaks ties, so equally distant hits come in a fixed order.
        return std::make_pair(Distance(Points_[i], p), i) < std::make_pair(Distance(Points_[j], p), j);
    });
    return found;
}

std::vector<std::pair<double, std::size_t>> HitsNear::AlongSegment(const RouteSegment& segment,
                                                                   const std::function<bool(std::size_t)>& fits) const
{
    const double length = Distance(AsPoint(segment.From), AsPoint(segment.To));
    const double tolerance = Tolerance_.Value + 1e-9;
    std::vector<std::pair<double, std::size_t>> along;
    for (const std::size_t i : Beside(segment)) {
        const Along a = Project(segment, Points_[i]);
        if (a.Off <= tolerance && a.T >= -tolerance && a.T <= length + tolerance && fits(i)) {
            along.emplace_back(a.T, i);
        }
    }
    std::sort(along.begin(), along.end());
    std::vector<std::pair<double, std::size_t>> row;
    for (const auto& hit : along) {
        // Keeps one hit per place, measured from the last one kept: at a tolerance of 0.05, hits
        // at 0, 0.04 and 0.08 leave 0 and 0.08.
        if (row.empty() || hit.first - row.back().first > tolerance) {
            row.push_back(hit);
        }
    }
    return row;
}

PathRow HitsNear::RowAlong(const SlotPath& path, const std::function<bool(std::size_t)>& fits, RowNeeds needs) const
{
    PathRow row;
    // Rows are sought on straight segments only; one arc anywhere gives the empty row.
    if (path.empty() || std::any_of(path.begin(), path.end(), [](const RouteSegment& s) { return s.Arc; })) {
        return row;
    }
    // Ends first, cheap: without them no row is of use, however many hits lie along.
    const bool worth =
        needs == RowNeeds::EveryEnd
            ? std::all_of(path.begin(), path.end(),
                          [&](const RouteSegment& s) { return HitAt(s.From, fits) && HitAt(s.To, fits); })
            : HitAt(path.front().From, fits) || HitAt(path.back().To, fits);
    if (!worth) {
        return row;
    }
    // Set only after the early returns, then cleared by the first segment that lacks an end.
    row.Ends = true;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const RouteSegment& segment = path[k];
        const std::vector<std::pair<double, std::size_t>> along = AlongSegment(segment, fits);
        // Being first along the segment is not enough: a hit 0.04 before the start and 0.04 off
        // the line is 0.057 away, beyond a tolerance of 0.05.
        const bool from = !along.empty() && Near(AsPosition(Points_[along.front().second]), segment.From, Tolerance_);
        const bool to = !along.empty() && Near(AsPosition(Points_[along.back().second]), segment.To, Tolerance_);
        // Only the two outer ends of the path count here, not the corners between segments.
        row.SomeEnd = row.SomeEnd || (k == 0 && from) || (k + 1 == path.size() && to);
        if ((!from || !to) && !row.EndMissed) {
            // Keeps the first miss along the path; where a segment lacks both ends, its start is
            // named.
            row.EndMissed = AsPoint(from ? segment.To : segment.From);
        }
        row.Ends = row.Ends && from && to;
        for (std::size_t i = 0; i < along.size(); ++i) {
            row.Hits.push_back(along[i].second);
            // Gaps are taken between neighbours on one segment, so the stretch before the first
            // hit shows in Ends, not here.
            const double gap = i == 0 ? 0 : along[i].first - along[i - 1].first;
            if (gap > row.WidestGap.Value) {
                // Halfway between the two, as a share of the segment (gap > 0: it has a length).
                const double t =
                    (along[i].first + along[i - 1].first) / 2 / Distance(AsPoint(segment.From), AsPoint(segment.To));
                row.WidestGap = Millimetres(gap);
                row.Gap = {segment.From.X + (segment.To.X - segment.From.X) * t,
                           segment.From.Y + (segment.To.Y - segment.From.Y) * t};
            }
        }
    }
    // A hit on a corner is found by both segments that meet there; sorting by index brings the
    // copies together for unique and restores the order of the points.
    std::sort(row.Hits.begin(), row.Hits.end());
    row.Hits.erase(std::unique(row.Hits.begin(), row.Hits.end()), row.Hits.end());
    return row;
}

} // namespace tarvolk
