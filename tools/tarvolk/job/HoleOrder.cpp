/*
 * Puts a job's holes in the chosen order by computing a list of indices, by tool or by shortest
 * path, and rebuilding the vector from it. AsGiven matches neither branch and leaves the holes
 * untouched.
 */
#include "tools/tarvolk/job/HoleOrder.h"

#include <utility>

#include "tools/tarvolk/order/DrillOrder.h"

namespace tarvolk {
namespace {

// order holds old positions in their new sequence: {2, 0, 1} puts the third hole first. An index
// missing from it would drop a hole, and one repeated would drill it twice.
void Reorder(std::vector<hostkit::JobHole>& holes, const std::vector<uint32_t>& order)
{
    std::vector<hostkit::JobHole> ordered;
    ordered.reserve(holes.size());
    for (uint32_t i : order) {
        ordered.push_back(holes[i]);
    }
    holes = std::move(ordered);
}

} // namespace

bool OrderHoles(const HoleOrderChoice& choice, std::vector<hostkit::JobHole>& holes)
{
    if (choice.Order == HoleOrder::ByTool) {
        Reorder(holes, order::ByToolOrder(std::span<const hostkit::JobHole>(holes),
                                          [](const hostkit::JobHole& h) { return h.Index; }));
    }
    if (choice.Order != HoleOrder::Shortest) {
        return true;
    }
    std::vector<order::OrderHole> points;
    points.reserve(holes.size());
    for (const hostkit::JobHole& h : holes) {
        points.push_back({h.X, h.Y, h.Index});
    }
    order::OrderOptions options;
    options.Minimise = choice.Metric;
    options.Machine = choice.Machine;
    options.Units = choice.Units;
    options.Seconds = choice.Seconds;
    options.KeepRuns = choice.KeepRows;
    const order::OrderResult result = order::ShortestOrder(points, options);
    Reorder(holes, result.Order);
    return !result.TimedOut;
}

} // namespace tarvolk
