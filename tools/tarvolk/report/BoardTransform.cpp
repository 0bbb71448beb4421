#include "tools/tarvolk/report/BoardTransform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "tools/tarvolk/report/PointsNear.h"

namespace tarvolk {
namespace {

// A length as the report names it: at most four decimals, no trailing
// zeros, a sign where asked ("+1.27", "0").
std::string Length(Millimetres length, bool sign)
{
    double value = std::round(length.Value * 1e4) / 1e4;
    value = value == 0 ? 0 : value; // no "-0"
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4).ptr;
    while (end[-1] == '0') {
        --end;
    }
    end -= end[-1] == '.' ? 1 : 0;
    return std::string(sign && value > 0 ? "+" : "") + std::string(text, end);
}

// What a transform does besides its shift: the mirror, about 0.
Point Linear(TransformKind kind, Point p)
{
    switch (kind) {
    case TransformKind::MirrorX:
        return {-p.X, p.Y};
    case TransformKind::MirrorY:
        return {p.X, -p.Y};
    case TransformKind::Turn180:
        return {-p.X, -p.Y};
    default:
        return p;
    }
}

BoardTransform WithOffset(TransformKind kind, Point offset)
{
    BoardTransform t{kind, offset.X, offset.Y, Millimetres(0)};
    if (kind == TransformKind::MirrorX) {
        t = {kind, Millimetres(0), offset.Y, offset.X / 2};
    } else if (kind == TransformKind::MirrorY) {
        t = {kind, offset.X, Millimetres(0), offset.Y / 2};
    }
    return t;
}

// How many of a land within radius of a hole of b, and the mean offset
// from the mirror's image of each to its nearest.
std::size_t Landing(const std::vector<Point>& a, const PointsNear& b, const std::vector<Point>& bPoints,
                    const BoardTransform& t, Millimetres radius, Point* meanOffset = nullptr)
{
    std::size_t landed = 0;
    double sumX = 0, sumY = 0;
    std::vector<std::size_t> near;
    for (const Point& p : a) {
        const Point to = Apply(t, p);
        b.Within(to, radius, near);
        if (near.empty()) {
            continue;
        }
        const auto distance = [&](std::size_t i) {
            return std::hypot((bPoints[i].X - to.X).Value, (bPoints[i].Y - to.Y).Value);
        };
        const std::size_t nearest = *std::min_element(
            near.begin(), near.end(), [&](std::size_t i, std::size_t j) { return distance(i) < distance(j); });
        const Point base = Linear(t.Kind, p);
        sumX += (bPoints[nearest].X - base.X).Value;
        sumY += (bPoints[nearest].Y - base.Y).Value;
        ++landed;
    }
    if (meanOffset != nullptr && landed > 0) {
        *meanOffset = {Millimetres(sumX / static_cast<double>(landed)),
                       Millimetres(sumY / static_cast<double>(landed))};
    }
    return landed;
}

// The offsets (b - L(a)) that a few holes of a, spread over the file, have
// to every hole of b, on a grid of step; the most frequent first.
std::vector<Point> Votes(TransformKind kind, const std::vector<Point>& a, const std::vector<Point>& b, double step)
{
    constexpr std::size_t MostVotes = 4'000'000; // a few holes of a against 200000 of b
    const std::size_t samples =
        std::min(a.size(), std::clamp<std::size_t>(MostVotes / std::max<std::size_t>(b.size(), 1), 3, 16));
    std::vector<uint64_t> keys;
    keys.reserve(samples * b.size());
    for (std::size_t s = 0; s < samples; ++s) {
        const Point base = Linear(kind, a[s * a.size() / samples]);
        for (const Point& q : b) {
            const auto column = static_cast<int64_t>(std::llround((q.X - base.X).Value / step));
            const auto row = static_cast<int64_t>(std::llround((q.Y - base.Y).Value / step));
            keys.push_back((static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) | static_cast<uint32_t>(row));
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::pair<std::size_t, uint64_t>> runs;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i;
        while (j < keys.size() && keys[j] == keys[i]) {
            ++j;
        }
        runs.emplace_back(j - i, keys[i]);
        i = j;
    }
    if (runs.empty()) {
        return {};
    }
    const std::size_t kept = std::min<std::size_t>(runs.size(), 4);
    std::partial_sort(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(kept), runs.end(),
                      [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<Point> offsets;
    for (std::size_t i = 0; i < kept; ++i) {
        const auto column = static_cast<int32_t>(static_cast<uint32_t>(runs[i].second >> 32));
        const auto row = static_cast<int32_t>(static_cast<uint32_t>(runs[i].second));
        offsets.push_back({Millimetres(column * step), Millimetres(row * step)});
    }
    return offsets;
}

// The transform's lengths to the decimal step the tolerance can tell (0.01
// mm for 0.01, 0.001 for 0.00254): a mean of rounded places says no more.
BoardTransform Snapped(BoardTransform t, Millimetres tolerance)
{
    const double step = std::pow(10.0, std::floor(std::log10(std::max(tolerance.Value, 1e-6))));
    const auto snap = [step](Millimetres& length) { length = Millimetres(std::round(length.Value / step) * step); };
    snap(t.Dx);
    snap(t.Dy);
    snap(t.Axis);
    return t;
}

} // namespace

Point Apply(const BoardTransform& t, Point p)
{
    switch (t.Kind) {
    case TransformKind::Shift:
        return {p.X + t.Dx, p.Y + t.Dy};
    case TransformKind::MirrorX:
        return {t.Axis * 2 - p.X, p.Y + t.Dy};
    case TransformKind::MirrorY:
        return {p.X + t.Dx, t.Axis * 2 - p.Y};
    case TransformKind::Turn180:
        return {t.Dx - p.X, t.Dy - p.Y};
    case TransformKind::None:
        break;
    }
    return p;
}

std::string TransformText(const BoardTransform& t)
{
    std::string shift = "(";
    shift.append(Length(t.Dx, true)).append(", ").append(Length(t.Dy, true)).append(") mm");
    switch (t.Kind) {
    case TransformKind::Shift:
        return "B is A moved by " + shift;
    case TransformKind::MirrorX:
        return "B is A mirrored in X about x = " + Length(t.Axis, false) + " mm" +
               (Length(t.Dy, false) == "0" ? "" : ", and moved by " + shift);
    case TransformKind::MirrorY:
        return "B is A mirrored in Y about y = " + Length(t.Axis, false) + " mm" +
               (Length(t.Dx, false) == "0" ? "" : ", and moved by " + shift);
    case TransformKind::Turn180:
        return "B is A turned by 180 degrees about (" + Length(t.Dx / 2, false) + ", " + Length(t.Dy / 2, false) +
               ") mm";
    case TransformKind::None:
        break;
    }
    return "B is A in place";
}

BoardTransform FindTransform(const std::vector<Point>& a, const std::vector<Point>& b, Millimetres tolerance)
{
    const Millimetres radius = tolerance + Millimetres(1e-9);
    const PointsNear nearB(b, radius * 2);
    const std::size_t fewer = std::min(a.size(), b.size());
    const std::size_t inPlace = Landing(a, nearB, b, {}, radius);
    if (a.empty() || b.empty() || inPlace == fewer) {
        return {};
    }
    // Candidates are tried on a few thousand holes spread over A, the best
    // on all of them: a board of 200000 holes is decided in a second.
    constexpr std::size_t Tried = 2000;
    std::vector<Point> some;
    for (std::size_t k = 0; k < std::min(a.size(), Tried); ++k) {
        some.push_back(a[k * a.size() / std::min(a.size(), Tried)]);
    }
    BoardTransform best;
    std::size_t bestLanded = Landing(some, nearB, b, {}, radius);
    for (const TransformKind kind :
         {TransformKind::Shift, TransformKind::MirrorX, TransformKind::MirrorY, TransformKind::Turn180}) {
        for (const Point& offset : Votes(kind, a, b, std::max(2 * tolerance.Value, 1e-4))) {
            Point mean = offset;
            if (Landing(some, nearB, b, WithOffset(kind, offset), radius * 2, &mean) == 0) {
                continue;
            }
            const BoardTransform t = Snapped(WithOffset(kind, mean), tolerance);
            if (const std::size_t landed = Landing(some, nearB, b, t, radius); landed > bestLanded) {
                best = t;
                bestLanded = landed;
            }
        }
    }
    if (best.Kind == TransformKind::None) {
        return {};
    }
    // A whole board moved is said of three holes at least: one or two that
    // land are as like to be holes moved on their own.
    constexpr std::size_t FewestLanded = 3;
    const std::size_t landed = Landing(a, nearB, b, best, radius);
    return landed >= FewestLanded && landed > inPlace && landed * 2 > fewer ? best : BoardTransform{};
}

} // namespace tarvolk
