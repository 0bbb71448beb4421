#include "tools/tarvolk/order/ToolPaths.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "tools/tarvolk/order/PointGrid.h"

namespace tarvolk::order {

std::vector<ToolPoints> DistinctPointsByTool(std::span<const OrderHole> holes)
{
    std::vector<uint32_t> sorted(holes.size());
    std::iota(sorted.begin(), sorted.end(), 0u);
    std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
        return std::tie(holes[a].Tool, holes[a].X, holes[a].Y, a) < std::tie(holes[b].Tool, holes[b].X, holes[b].Y, b);
    });
    std::vector<ToolPoints> tools;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const OrderHole& h = holes[sorted[i]];
        if (tools.empty() || tools.back().Tool != h.Tool) {
            tools.push_back({h.Tool, {}, {}});
        }
        ToolPoints& tool = tools.back();
        const OrderHole* last = i == 0 ? nullptr : &holes[sorted[i - 1]];
        if (last == nullptr || last->Tool != h.Tool || last->X != h.X || last->Y != h.Y) {
            tool.Points.push_back({static_cast<double>(h.X), static_cast<double>(h.Y)});
            tool.Holes.emplace_back();
        }
        tool.Holes.back().push_back(sorted[i]);
    }
    return tools;
}

std::vector<double> NearestDistances(const std::vector<Point>& from, const std::vector<Point>& to)
{
    std::vector<uint32_t> ids(to.size());
    std::iota(ids.begin(), ids.end(), 0u);
    const PointGrid grid(to, ids);
    std::vector<double> distances(from.size());
    std::transform(from.begin(), from.end(), distances.begin(),
                   [&](const Point& p) { return Distance(p, to[grid.Nearest(p)]); });
    return distances;
}

OrderResult OrderToolByTool(std::span<const OrderHole> holes, std::chrono::steady_clock::time_point deadline,
                            bool lookAhead, const PathSolver& solve)
{
    OrderResult result;
    result.Order.reserve(holes.size());
    Point at{0.0, 0.0};
    std::vector<ToolPoints> tools = DistinctPointsByTool(holes);
    for (std::size_t t = 0; t < tools.size(); ++t) {
        ToolPoints& tool = tools[t];
        PathProblem problem(tool.Points, at);
        if (lookAhead && t + 1 < tools.size()) {
            problem.SetEndCost(NearestDistances(tool.Points, tools[t + 1].Points));
        }
        SearchBudget budget;
        budget.Deadline = deadline;
        const std::vector<uint32_t> path = solve(problem, budget);
        result.TimedOut = result.TimedOut || budget.TimedOut;
        for (uint32_t p : path) {
            result.Order.insert(result.Order.end(), tool.Holes[p].begin(), tool.Holes[p].end());
        }
        if (!path.empty()) {
            at = tool.Points[path.back()];
        }
    }
    return result;
}

std::vector<uint32_t> ExactPath(const PathProblem& problem)
{
    std::vector<uint32_t> order(problem.Holes());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<uint32_t> best = order;
    double bestLength = -1.0;
    do {
        double length = 0.0;
        uint32_t at = problem.Start();
        for (uint32_t v : order) {
            length += problem.Cost(at, v);
            at = v;
        }
        length += problem.Cost(at, problem.Dummy());
        if (bestLength < 0.0 || length < bestLength - 1e-9) {
            bestLength = length;
            best = order;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

} // namespace tarvolk::order
