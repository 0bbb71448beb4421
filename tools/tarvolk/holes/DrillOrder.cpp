#include "tools/tarvolk/holes/DrillOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/tarvolk/holes/Construction.h"
#include "tools/tarvolk/holes/Perturbation.h"
#include "tools/tarvolk/holes/RepeatRuns.h"
#include "tools/tarvolk/holes/ToolPaths.h"

namespace tarvolk::holes {

namespace {

// Candidates per node: ten nearest, the usual choice for 2-opt and Or-opt.
constexpr uint32_t CandidateCount = 10;

// The ends of the tour's edges that leave both ends' candidates, with the
// start and the path's end: where clusters meet.
std::vector<uint32_t> LongEdgeEnds(const PathProblem& problem, const NeighbourLists& neighbours, const Tour& tour)
{
    auto reach = [&](uint32_t v) {
        const auto d = neighbours.DistancesOf(v);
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

// Greedy edge, then the descent, then the kicks.
std::vector<uint32_t> Optimise(const PathProblem& problem, const NeighbourLists& neighbours, SearchBudget& budget,
                               const OrderOptions& options)
{
    Tour tour(GreedyTour(problem, neighbours));
    NeighbourLists candidates = neighbours;
    candidates.Extend(problem.Points(), LongEdgeEnds(problem, neighbours, tour), 8);
    LocalSearch search(problem, candidates, tour, options.OrOpt);
    const uint64_t kicks = std::min<uint64_t>(uint64_t{options.KicksPerHole} * problem.Holes(), options.MaxKicks);
    // Far more than a descent and the kicks take on any input seen; there
    // only to bound the work on a pathological one.
    budget.Visits = 100ull * problem.Nodes() + 400ull * kicks + 10000;
    search.PushAll();
    search.Run(budget);
    Perturb(problem, search, tour, kicks, budget);
    std::vector<uint32_t> path = tour.Walk(problem.Start(), problem.Dummy());
    // The walk is start, the holes, dummy.
    return {path.begin() + 1, path.end() - 1};
}

double Length(const PathProblem& problem, const std::vector<uint32_t>& path)
{
    double length = 0.0;
    uint32_t at = problem.Start();
    for (uint32_t v : path) {
        length += problem.Cost(at, v);
        at = v;
    }
    return length + problem.Cost(at, problem.Dummy());
}

// The shortest path; then, where rows of equal pitch exist, the shortest
// that keeps them whole, taken if it is no longer.
std::vector<uint32_t> ShortestPath(const PathProblem& problem, SearchBudget& budget, const OrderOptions& options)
{
    if (problem.Holes() <= ExactPathLimit) {
        return ExactPath(problem);
    }
    const NeighbourLists neighbours(problem.Points(), CandidateCount);
    std::vector<uint32_t> path = Optimise(problem, neighbours, budget, options);
    if (!options.KeepRuns || budget.TimedOut) {
        return path;
    }
    PathProblem withRuns = problem;
    // Worth a second search only where rows are a part of the tool, not
    // where a few random holes happen to line up.
    if (KeepRepeatRuns(withRuns, neighbours, path) < std::max<uint32_t>(2, problem.Holes() / 100)) {
        return path;
    }
    std::vector<uint32_t> kept = Optimise(withRuns, neighbours, budget, options);
    return Length(withRuns, kept) <= Length(problem, path) * (1 + options.RunAllowance + 1e-12) ? kept : path;
}

} // namespace

OrderResult ShortestOrder(std::span<const OrderHole> holes, const OrderOptions& options)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(options.Seconds, 0.0)));
    return OrderToolByTool(holes, deadline, true, [&](const PathProblem& problem, SearchBudget& budget) {
        return ShortestPath(problem, budget, options);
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
    std::vector<uint32_t> order = AsGivenOrder(holes);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return holes[a].Tool < holes[b].Tool; });
    return order;
}

double PathLength(std::span<const OrderHole> holes, std::span<const uint32_t> order)
{
    double length = 0.0;
    Point at{0.0, 0.0};
    for (uint32_t i : order) {
        const Point next{static_cast<double>(holes[i].X), static_cast<double>(holes[i].Y)};
        length += Distance(at, next);
        at = next;
    }
    return length;
}

} // namespace tarvolk::holes
