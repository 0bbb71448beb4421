#include "tools/tarvolk/order/DrillOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/tarvolk/order/Construction.h"
#include "tools/tarvolk/order/Perturbation.h"
#include "tools/tarvolk/order/RepeatRuns.h"
#include "tools/tarvolk/order/ToolPaths.h"

namespace tarvolk::order {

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

// The nodes of the fixed row through v, from one end to the other.
std::vector<uint32_t> RowThrough(const PathProblem& problem, uint32_t v)
{
    auto walk = [&](uint32_t from, uint32_t previous, std::vector<uint32_t>& out) {
        while (from != PathProblem::None) {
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
// that keeps them whole, taken if it is longer by the allowance at most.
std::vector<uint32_t> ShortestPath(const PathProblem& problem, SearchBudget& budget, const OrderOptions& options)
{
    if (problem.Holes() <= ExactPathLimit) {
        return ExactPath(problem);
    }
    const NeighbourLists neighbours(problem.Points(), CandidateCount);
    std::vector<uint32_t> path = Optimise(problem, neighbours, budget, options, GreedyTour(problem, neighbours));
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
    if (Length(withRuns, fresh) < Length(withRuns, kept)) {
        kept = std::move(fresh);
    }
    return Length(withRuns, kept) <= Length(problem, path) * (1 + options.RunAllowance + 1e-12) ? kept : path;
}

} // namespace

OrderResult ShortestOrder(std::span<const OrderHole> holes, const OrderOptions& options)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(options.Seconds, 0.0)));
    return OrderToolByTool(holes, deadline, true, [&](const PathProblem& problem, SearchBudget& budget) {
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

} // namespace tarvolk::order
