/*
 * Counts a job's holes, tools and changes in one pass over the list, then adds up travel and
 * moving time in a second, where the shared job walk supplies each move. Both passes take the
 * holes in the order given, so the same holes regrouped by tool can cost differently. The time is
 * a plain sum in seconds, put into words separately.
 */
#include "tools/tarvolk/report/JobCost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "tools/tarvolk/order/DrillOrder.h"
#include "tools/tarvolk/order/JobWalk.h"

namespace tarvolk {

JobCost CostOf(std::span<const CostHole> holes, const MachineSettings& machine)
{
    JobCost cost;
    cost.Holes = holes.size();
    std::set<int32_t> tools;
    // The tools last inserted, each in the slot of its low bits: tools mixed
    // hole by hole change at nearly every hole, and a set insert is slow.
    std::array<int32_t, 64> inserted{};
    // A slot left at zero would pass tool 0 off as already inserted. Slot 0 starts at 1 and slot
    // 63 at 64, numbers whose own slots are 1 and 0.
    for (std::size_t slot = 0; slot < inserted.size(); ++slot) {
        inserted[slot] = static_cast<int32_t>(slot + 1); // in no slot of its own
    }
    for (std::size_t i = 0; i < holes.size(); ++i) {
        // Tools 1, 1, 2, 1 give two changes but two tools: going back to a tool is a change again.
        if (i == 0 || holes[i].Tool != holes[i - 1].Tool) {
            cost.ToolChanges += i > 0 ? 1 : 0;
            // The cast keeps the index in range for a negative tool. Tools 1 and 65 share slot 1
            // and push each other out; the set ignores the repeated insert, so the count stays
            // right.
            int32_t& last = inserted[static_cast<uint32_t>(holes[i].Tool) % inserted.size()];
            if (last != holes[i].Tool) {
                tools.insert(holes[i].Tool);
                last = holes[i].Tool;
            }
        }
    }
    cost.Tools = tools.size();
    double moving = 0;
    order::WalkJob(
        holes.size(), order::WalkEnds<order::Position>{machine.Start, machine.ToolChangeAt, machine.Park},
        [&](std::size_t i) {
            return order::Position{holes[i].X, holes[i].Y};
        },
        [&](std::size_t i) { return holes[i].Tool; },
        [&](const order::Position& from, const order::Position& to, std::size_t) {
            const Millimetres dx = to.X - from.X;
            const Millimetres dy = to.Y - from.Y;
            cost.Travel += std::hypot(dx.Value, dy.Value); // millimetres: no overflow to guard against
            moving += order::MoveSeconds(machine, dx, dy);
        });
    cost.Seconds = moving + static_cast<double>(cost.Holes) * machine.HitTime +
                   static_cast<double>(cost.ToolChanges) * machine.ToolChangeTime;
    return cost;
}

std::vector<CostHole> GroupedByTool(std::span<const CostHole> holes)
{
    const std::vector<uint32_t> order = order::ByToolOrder(holes, [](const CostHole& h) { return h.Tool; });
    std::vector<CostHole> grouped(order.size());
    std::transform(order.begin(), order.end(), grouped.begin(), [&](uint32_t i) { return holes[i]; });
    return grouped;
}

std::string Duration(double seconds)
{
    // Rounded before the unit is chosen, so 59.6 reads as 1 min 00 s. A negative time gives 0 s,
    // and so does NaN, since max keeps its first argument when the comparison fails.
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    char text[48];
    if (whole < 60) {
        std::snprintf(text, sizeof text, "%lld s", whole);
    } else if (whole < 3600) {
        std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
    } else {
        // Rounded to minutes before the hours are split off: 7170 s becomes 120 minutes and reads
        // 2 h 00 min, not 1 h 60 min.
        const long long minutes = (whole + 30) / 60;
        std::snprintf(text, sizeof text, "%lld h %02lld min", minutes / 60, minutes % 60);
    }
    return text;
}

} // namespace tarvolk
