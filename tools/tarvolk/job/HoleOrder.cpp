#include "tools/tarvolk/job/HoleOrder.h"

#include <algorithm>

#include "tools/tarvolk/order/DrillOrder.h"

namespace tarvolk {

bool OrderHoles(const HoleOrderChoice& choice, std::vector<hostkit::JobHole>& holes)
{
    if (choice.Order == "by-tool") {
        std::stable_sort(holes.begin(), holes.end(),
                         [](const hostkit::JobHole& a, const hostkit::JobHole& b) { return a.Index < b.Index; });
    }
    if (choice.Order != "shortest") {
        return true;
    }
    std::vector<order::OrderHole> points;
    points.reserve(holes.size());
    for (const hostkit::JobHole& h : holes) {
        points.push_back({h.X, h.Y, h.Index});
    }
    order::OrderOptions options;
    options.Seconds = choice.Seconds;
    options.KeepRuns = choice.KeepRows;
    const order::OrderResult result = order::ShortestOrder(points, options);
    std::vector<hostkit::JobHole> ordered;
    ordered.reserve(holes.size());
    for (uint32_t i : result.Order) {
        ordered.push_back(holes[i]);
    }
    holes = std::move(ordered);
    return !result.TimedOut;
}

} // namespace tarvolk
