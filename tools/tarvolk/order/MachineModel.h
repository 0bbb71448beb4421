// The machine as the order and the job-cost report see it: what a rapid
// move, a hit and a tool change take, and where the machine starts, changes
// tools and parks.
//
// A rapid move drives both axes at once and ends when the slower is there.
// Each axis accelerates at its limit to its rapid speed, runs at it, and
// brakes at the same rate (a trapezoid); a move too short to reach the
// speed accelerates half way and brakes the rest (a triangle). On the short
// hops between the holes of a board the acceleration, not the speed, sets
// the time.
#pragma once

#include <cmath>
#include <optional>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk::order {

struct AxisLimits {
    double Speed = 250;         // mm/s: 15 m/min
    double Acceleration = 2000; // mm/s^2: about 0.2 g
};

struct Position {
    Millimetres X;
    Millimetres Y;
};

// Typical values for a small PCB drilling machine, not any particular
// one's: set the machine's own.
struct MachineModel {
    AxisLimits X;
    AxisLimits Y;
    double HitTime = 0.15;                // s: down, drill, up
    double ToolChangeTime = 30;           // s: the time of some 200 hits
    Position Start;                       // where the first tool begins; the program's origin
    std::optional<Position> ToolChangeAt; // where every tool change is made, when fixed
    std::optional<Position> Park;         // where the machine goes after the last hole
};

// Seconds for one axis to travel `distance` (not negative) from rest to
// rest: a trapezoid, or a triangle where the speed is never reached. Any
// unit of length, the same in all three.
inline double AxisSeconds(double distance, double speed, double acceleration)
{
    if (distance * acceleration >= speed * speed) {
        return distance / speed + speed / acceleration;
    }
    return 2.0 * std::sqrt(distance / acceleration);
}

// A rapid move: both axes at once, the slower one sets the time.
double MoveSeconds(const MachineModel& machine, Millimetres dx, Millimetres dy);

} // namespace tarvolk::order
