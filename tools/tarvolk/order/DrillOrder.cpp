#include "tools/tarvolk/order/DrillOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/tarvolk/order/Construction.h"
#include "tools/tarvolk/order/Perturbation.h"
#include "tools/tarvolk/order/Regions.h"
#include "tools/tarvolk/order/RepeatRuns.h"
#include "tools/tarvolk/order/ToolPaths.h"
#include "tools/tarvolk/order/Workers.h"

namespace tarvolk::order {

namespace {

// Candidates per node: ten nearest, the usual choice for 2-opt and Or-opt.
constexpr uint32_t CandidateCount = 10;

// The ends of the tour's edges that leave both ends' candidates, with the
// start and the path's end: where clusters meet.
std::vector<uint32_t> LongEdgeEnds(const PathProblem& problem, const NeighbourLists& neighbours, const Tour& tour)
{
    auto reach = [&](uint32_t v) {
        const auto d = neighbours.CostsOf(v);
        return d.empty() ? 0.0 : d.back();
    };
    std::vector<char> chosen(problem.Nodes(), 0);
    for (uint32_t a = 0; a < problem.Holes(); ++a) {
        const uint32_t b = tour.Next(a);
        if (b < problem.Holes() && problem.Cost(a, b) > std::max(reach(a), reach(b))) {
            chosen[a] = chosen[b] = 1;
        }
    }
    chosen[problem.Start()] = 1;
    chosen[tour.Next(problem.Dummy()) == problem.Start() ? tour.Prev(problem.Dummy()) : tour.Next(problem.Dummy())] = 1;
    std::vector<uint32_t> ends;
    for (uint32_t v = 0; v <= problem.Holes(); ++v) {
        if (chosen[v] != 0) {
            ends.push_back(v);
        }
    }
    return ends;
}

// The holes of the fixed row through v, from one end to the other.
std::vector<uint32_t> RowThrough(const PathProblem& problem, uint32_t v)
{
    auto walk = [&](uint32_t from, uint32_t previous, std::vector<uint32_t>& out) {
        while (from < problem.Holes()) { // not the dummy's edge to a fixed end
            out.push_back(from);
            const auto& fixed = problem.FixedOf(from);
            const uint32_t next = fixed[0] != previous ? fixed[0] : fixed[1];
            previous = from;
            from = next == previous ? PathProblem::None : next;
        }
    };
    std::vector<uint32_t> row;
    walk(problem.FixedOf(v)[0], v, row);
    std::reverse(row.begin(), row.end());
    row.push_back(v);
    walk(problem.FixedOf(v)[1], v, row);
    return row;
}

// The free path with each kept row drilled whole where the path first
// meets it, from the end nearer to where the path then is: a first tour for
// the search that keeps the rows, and close to the shortest.
std::vector<uint32_t> SpliceRows(const PathProblem& rows, const std::vector<uint32_t>& path)
{
    std::vector<char> done(rows.Nodes(), 0);
    std::vector<uint32_t> tour{rows.Dummy(), rows.Start()};
    uint32_t at = rows.Start();
    for (uint32_t v : path) {
        if (done[v] != 0) {
            continue;
        }
        std::vector<uint32_t> row = RowThrough(rows, v);
        if (rows.Cost(at, row.back()) < rows.Cost(at, row.front())) {
            std::reverse(row.begin(), row.end());
        }
        for (uint32_t w : row) {
            done[w] = 1;
            tour.push_back(w);
        }
        at = row.back();
    }
    return tour;
}

// The descent from a first tour, then the kicks.
std::vector<uint32_t> Optimise(const PathProblem& problem, const NeighbourLists& neighbours, SearchBudget& budget,
                               const OrderOptions& options, std::vector<uint32_t> first)
{
    Tour tour(std::move(first));
    NeighbourLists candidates = neighbours;
    candidates.Extend(problem.Points(), LongEdgeEnds(problem, neighbours, tour), 8);
    LocalSearch search(problem, candidates, tour, options.Moves);
    const uint64_t kicks = std::min<uint64_t>(uint64_t{options.KicksPerHole} * problem.Holes(), options.MaxKicks);
    // Far more than a descent and the kicks take on any input seen; there
    // only to bound the work on a pathological one.
    budget.Visits = 100ull * problem.Nodes() + 400ull * kicks + 10000;
    search.PushAll();
    search.Run(budget);
    Perturb(problem, search, tour, kicks, budget);
    return tour.Between(problem.Start(), problem.Dummy());
}

// The path from the greedy tour; a very large tool region by region.
std::vector<uint32_t> FreePath(const PathProblem& problem, const NeighbourLists& neighbours, SearchBudget& budget,
                               const OrderOptions& options)
{
    if (!WorthCutting(problem.Holes(), options.RegionHoles)) {
        return Optimise(problem, neighbours, budget, options, GreedyTour(problem, neighbours));
    }
    return RegionPath(problem, options.RegionHoles, neighbours, options.Moves, budget,
                      [&](const PathProblem& region, SearchBudget& own, double share) {
                          OrderOptions part = options;
                          part.MaxKicks = static_cast<uint32_t>(std::floor(options.MaxKicks * share));
                          const NeighbourLists near(region.Points(), CandidateCount, region.CostOfMove());
                          return Optimise(region, near, own, part, GreedyTour(region, near));
                      });
}

// The cheapest path; then, where rows of equal pitch exist, the cheapest
// that keeps them whole, taken if it costs more by the allowance at most.
std::vector<uint32_t> ShortestPath(const PathProblem& problem, SearchBudget& budget, const OrderOptions& options)
{
    if (problem.Holes() <= ExactPathLimit) {
        return ExactPath(problem);
    }
    const NeighbourLists neighbours(problem.Points(), CandidateCount, problem.CostOfMove(), budget.Threads);
    std::vector<uint32_t> path = FreePath(problem, neighbours, budget, options);
    if (!options.KeepRuns || budget.TimedOut) {
        return path;
    }
    PathProblem withRuns = problem;
    // Worth a second search only where rows are a part of the tool, not
    // where a few random holes happen to line up.
    if (KeepRepeatRuns(withRuns, neighbours, path) < std::max<uint32_t>(2, problem.Holes() / 100)) {
        return path;
    }
    // From the free path with its rows made whole, and afresh: neither start
    // is the better on every board.
    std::vector<uint32_t> kept = Optimise(withRuns, neighbours, budget, options, SpliceRows(withRuns, path));
    std::vector<uint32_t> fresh = Optimise(withRuns, neighbours, budget, options, GreedyTour(withRuns, neighbours));
    if (withRuns.PathCost(fresh) < withRuns.PathCost(kept)) {
        kept = std::move(fresh);
    }
    return withRuns.PathCost(kept) <= problem.PathCost(path) * (1 + options.RunAllowance + 1e-12) ? kept : path;
}

} // namespace

JobFrame FrameOf(const OrderOptions& options)
{
    const double unit = options.Units.MillimetresPerUnit;
    auto point = [&](const Position& p) { return Point{p.X.Value / unit, p.Y.Value / unit}; };
    JobFrame frame;
    frame.Cost = MoveCost(options.Minimise, options.Machine, unit);
    frame.Ends.Start = point(options.Machine.Start);
    if (options.Machine.ToolChangeAt) {
        frame.Ends.ToolChangeAt = point(*options.Machine.ToolChangeAt);
    }
    if (options.Machine.Park) {
        frame.Ends.Park = point(*options.Machine.Park);
    }
    frame.LookAhead = true;
    frame.GroupHoles = options.GroupHoles;
    frame.Threads = options.Threads == 0 ? UsableThreads(64) : options.Threads;
    frame.Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(options.Seconds, 0.0)));
    return frame;
}

OrderResult ShortestOrder(std::span<const OrderHole> holes, const OrderOptions& options)
{
    return OrderToolByTool(holes, FrameOf(options), [&](const PathProblem& problem, SearchBudget& budget) {
        OrderOptions tool = options;
        const uint64_t share = options.MaxJobKicks * problem.Holes() / std::max<std::size_t>(holes.size(), 1);
        tool.MaxKicks = static_cast<uint32_t>(std::min<uint64_t>(options.MaxKicks, share));
        return ShortestPath(problem, budget, tool);
    });
}

std::vector<uint32_t> AsGivenOrder(std::span<const OrderHole> holes)
{
    std::vector<uint32_t> order(holes.size());
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

std::vector<uint32_t> ByToolOrder(std::span<const OrderHole> holes)
{
    return ByToolOrder(holes, [](const OrderHole& h) { return h.Tool; });
}

double PathLength(std::span<const OrderHole> holes, std::span<const uint32_t> order)
{
    return OrderCost(holes, order, JobFrame{});
}

} // namespace tarvolk::order
