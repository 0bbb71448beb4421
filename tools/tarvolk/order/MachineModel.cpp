/*
 * Times a rapid move: the signs are dropped, each axis is timed from rest to rest, and the longer
 * time counts.
 */
#include "tools/tarvolk/order/MachineModel.h"

#include <algorithm>

namespace tarvolk::order {

double MoveSeconds(const MachineModel& machine, Millimetres dx, Millimetres dy)
{
    return std::max(AxisSeconds(std::fabs(dx.Value), machine.X.Speed, machine.X.Acceleration),
                    AxisSeconds(std::fabs(dy.Value), machine.Y.Speed, machine.Y.Acceleration));
}

} // namespace tarvolk::order
