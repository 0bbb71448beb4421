// The geometry of an arc that both maps draw: how far it turns, and the
// points of its circle it passes that bound it. Arcs are given relative to
// their centre, each caller in its own units.
#pragma once

#include <cmath>

namespace tarvolk {

constexpr double Pi = 3.14159265358979323846;

// How far an arc turns from its start to its end, in radians, in its own
// direction (0 to 2 pi; the same end as the start is the whole circle).
inline double ArcTurn(double fromDx, double fromDy, double toDx, double toDy, bool clockwise)
{
    double turn = std::atan2(toDy, toDx) - std::atan2(fromDy, fromDx);
    turn = clockwise ? -turn : turn;
    while (turn <= 1e-12) {
        turn += 2 * Pi;
    }
    return turn;
}

// Whether an arc that turns by turn is its whole circle, which SVG draws in
// two halves (an arc to its own start draws nothing).
inline bool WholeCircle(double turn) { return turn > 2 * Pi - 1e-9; }

// Each point of an arc's circle farthest along an axis that the arc passes
// (a quarter arc's extent is its own, not its circle's), as at(dx, dy)
// from the centre.
template <typename At> void EachArcExtreme(double fromDx, double fromDy, double turn, bool clockwise, At at)
{
    const double radius = std::hypot(fromDx, fromDy);
    const double start = std::atan2(fromDy, fromDx);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double angle = quarter * Pi / 2;
        const double from = clockwise ? start - angle : angle - start; // how far the arc turns to reach it
        if (std::fmod(from + 4 * Pi, 2 * Pi) <= turn + 1e-12) {
            at(quarter == 0 ? radius : quarter == 2 ? -radius : 0, quarter == 1 ? radius : quarter == 3 ? -radius : 0);
        }
    }
}

} // namespace tarvolk
