/*
 * Converts the machine's limits once, so that moves can be priced straight from hole coordinates:
 * 250 mm/s with 0.001 mm to the unit becomes 250000 units/s.
 */
#include "tools/tarvolk/order/MoveCost.h"

namespace tarvolk::order {

MoveCost::MoveCost(Metric metric, const MachineModel& machine, double millimetresPerUnit)
    : time_(metric == Metric::Time),
      sameAxes_(machine.X.Speed == machine.Y.Speed && machine.X.Acceleration == machine.Y.Acceleration),
      x_{machine.X.Speed / millimetresPerUnit, machine.X.Acceleration / millimetresPerUnit},
      y_{machine.Y.Speed / millimetresPerUnit, machine.Y.Acceleration / millimetresPerUnit}
{
}

} // namespace tarvolk::order
