#include "tools/tarvolk/report/JobCost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace tarvolk {

JobCost CostOf(std::span<const CostHole> holes, const MachineSettings& machine)
{
    JobCost cost;
    cost.Holes = holes.size();
    std::set<int32_t> tools;
    double x = machine.StartX;
    double y = machine.StartY;
    double axisTravel = 0; // the longer axis of every move
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const CostHole& h = holes[i];
        const double dx = std::fabs(h.X - x);
        const double dy = std::fabs(h.Y - y);
        cost.Travel += std::sqrt(dx * dx + dy * dy); // millimetres: no overflow to guard against
        axisTravel += std::max(dx, dy);
        if (i == 0 || h.Tool != holes[i - 1].Tool) {
            cost.ToolChanges += i > 0 ? 1 : 0;
            tools.insert(h.Tool); // only where the tool changes: a set insert per hole is slow
        }
        x = h.X;
        y = h.Y;
    }
    cost.Tools = tools.size();
    cost.Seconds = axisTravel / machine.RapidSpeed + static_cast<double>(cost.Holes) * machine.HitTime +
                   static_cast<double>(cost.ToolChanges) * machine.ToolChangeTime;
    return cost;
}

std::vector<CostHole> GroupedByTool(std::span<const CostHole> holes)
{
    std::vector<CostHole> grouped(holes.begin(), holes.end());
    std::stable_sort(grouped.begin(), grouped.end(),
                     [](const CostHole& a, const CostHole& b) { return a.Tool < b.Tool; });
    return grouped;
}

std::string Duration(double seconds)
{
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    char text[48];
    if (whole < 60) {
        std::snprintf(text, sizeof text, "%lld s", whole);
    } else if (whole < 3600) {
        std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
    } else {
        const long long minutes = (whole + 30) / 60;
        std::snprintf(text, sizeof text, "%lld h %02lld min", minutes / 60, minutes % 60);
    }
    return text;
}

} // namespace tarvolk
