// What the optimiser minimises for a move between two holes, in the holes'
// own units: the straight-line distance, or the machine's time for the
// move (see MachineModel.h).
#pragma once

#include <algorithm>
#include <cmath>

#include "tools/tarvolk/order/MachineModel.h"
#include "tools/tarvolk/order/Metric.h"

namespace tarvolk::order {

struct Point {
    double X;
    double Y;
};

inline double Distance(Point a, Point b)
{
    const double dx = a.X - b.X;
    const double dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

class MoveCost {
public:
    MoveCost() = default; // distance
    MoveCost(Metric metric, const MachineModel& machine, double millimetresPerUnit);

    double operator()(Point a, Point b) const
    {
        if (!time_) {
            return Distance(a, b);
        }
        const double dx = std::fabs(a.X - b.X);
        const double dy = std::fabs(a.Y - b.Y);
        if (sameAxes_) { // the time grows with the distance: one axis is enough
            return AxisSeconds(std::max(dx, dy), x_.Speed, x_.Acceleration);
        }
        return std::max(AxisSeconds(dx, x_.Speed, x_.Acceleration), AxisSeconds(dy, y_.Speed, y_.Acceleration));
    }
    // What a move costs at least that goes dx or more along X and dy or
    // more along Y: where the nearest-point search may stop looking.
    double AtLeast(double dx, double dy) const
    {
        if (!time_) {
            return std::sqrt(dx * dx + dy * dy);
        }
        return std::max(AxisSeconds(dx, x_.Speed, x_.Acceleration), AxisSeconds(dy, y_.Speed, y_.Acceleration));
    }
    // What a move costs at least that goes `distance` or more in a straight
    // line (its longer axis then goes at least distance / sqrt 2).
    double AtLeastOver(double distance) const
    {
        if (!time_) {
            return distance;
        }
        const double axis = distance / std::sqrt(2.0);
        return std::min(AtLeast(axis, 0.0), AtLeast(0.0, axis));
    }
    bool IsTime() const { return time_; }
    // Gains below this are rounding, not improvement: coordinates are
    // integers, and a hop of one unit takes well over a microsecond.
    double Tolerance() const { return time_ ? 1e-9 : 1e-7; }

private:
    bool time_ = false;
    bool sameAxes_ = true;
    AxisLimits x_; // in the holes' units
    AxisLimits y_;
};

} // namespace tarvolk::order
