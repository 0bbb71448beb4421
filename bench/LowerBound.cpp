#include "bench/LowerBound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>
#include <vector>

#include "tools/tarvolk/order/DisjointSets.h"
#include "tools/tarvolk/order/Neighbours.h"
#include "tools/tarvolk/order/ToolPaths.h"
#include "tools/tarvolk/order/Workers.h"

namespace tarvolk::order {

namespace {

// Up to this many holes a tool's spanning trees are taken over every edge.
constexpr uint32_t CompleteGraphLimit = 4000;
// Up to this many, a spanning tree of all its holes joins the neighbour lists.
constexpr uint32_t SpanningTreeLimit = 50000;
constexpr uint32_t CandidateCount = 10;
// The holes of the other tool a move between tools is taken from.
constexpr uint32_t JunctionCandidates = 8;
constexpr uint32_t Position = PathProblem::None; // a move from a position, not a hole
constexpr double Infinity = std::numeric_limits<double>::infinity();

using Edge = std::tuple<uint32_t, uint32_t, double>;

// Prim over every pair of the vertices 0..n-1 from start: n^2 steps, no edge
// list. join(v, from, cost) is told of each vertex as it joins the tree.
template <typename CostFn, typename JoinFn> void PrimOverEveryPair(uint32_t n, uint32_t start, CostFn cost, JoinFn join)
{
    std::vector<double> key(n, Infinity);
    std::vector<uint32_t> from(n, 0);
    std::vector<char> inTree(n, 0);
    uint32_t v = start;
    inTree[v] = 1;
    for (uint32_t added = 1; added < n; ++added) {
        uint32_t best = n;
        for (uint32_t w = 0; w < n; ++w) {
            if (inTree[w] != 0) {
                continue;
            }
            const double c = cost(v, w);
            if (c < key[w]) {
                key[w] = c;
                from[w] = v;
            }
            if (best == n || key[w] < key[best]) {
                best = w;
            }
        }
        inTree[best] = 1;
        join(best, from[best], key[best]);
        v = best;
    }
}

// One tool's spanning tree under the penalties of its holes (which begin
// at `first` in the job's numbering).
class ToolTree {
public:
    ToolTree(std::span<const Point> points, const MoveCost& cost, uint32_t first);
    bool Complete() const { return edges_.empty(); }
    // The tree's weight, penalties in, its degrees added; NaN when the
    // candidate edges do not connect the holes.
    double Solve(const std::vector<double>& penalty, std::vector<int32_t>& degree) const;

private:
    std::span<const Point> points_;
    MoveCost cost_;
    uint32_t first_;
    std::vector<Edge> edges_; // local numbering
};

ToolTree::ToolTree(std::span<const Point> points, const MoveCost& cost, uint32_t first)
    : points_(points), cost_(cost), first_(first)
{
    const auto n = static_cast<uint32_t>(points.size());
    if (n <= CompleteGraphLimit) {
        return;
    }
    const NeighbourLists neighbours(points, CandidateCount, cost);
    for (uint32_t v = 0; v < n; ++v) {
        const auto near = neighbours.Of(v);
        const auto nearCost = neighbours.CostsOf(v);
        for (std::size_t i = 0; i < near.size(); ++i) {
            edges_.emplace_back(std::min(v, near[i]), std::max(v, near[i]), nearCost[i]);
        }
    }
    // The lists alone may leave clusters apart.
    if (n <= SpanningTreeLimit) {
        PrimOverEveryPair(
            n, 0, [&](uint32_t v, uint32_t w) { return cost_(points_[v], points_[w]); },
            [&](uint32_t v, uint32_t from, double c) { edges_.emplace_back(std::min(v, from), std::max(v, from), c); });
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
}

double ToolTree::Solve(const std::vector<double>& penalty, std::vector<int32_t>& degree) const
{
    const auto n = static_cast<uint32_t>(points_.size());
    const double* pi = penalty.data() + first_;
    int32_t* deg = degree.data() + first_;
    double weight = 0.0;
    if (Complete()) {
        if (n > 1) {
            PrimOverEveryPair(
                n, 0, [&](uint32_t v, uint32_t w) { return cost_(points_[v], points_[w]) + pi[v] + pi[w]; },
                [&](uint32_t v, uint32_t from, double c) {
                    weight += c;
                    ++deg[v];
                    ++deg[from];
                });
        }
        return weight;
    }
    std::vector<std::pair<double, uint32_t>> order(edges_.size());
    for (uint32_t e = 0; e < edges_.size(); ++e) {
        const auto& [a, b, c] = edges_[e];
        order[e] = {c + pi[a] + pi[b], e};
    }
    std::sort(order.begin(), order.end());
    DisjointSets trees(n);
    uint32_t joined = 1;
    for (const auto& [c, e] : order) {
        const auto& [a, b, cost] = edges_[e];
        if (trees.Join(a, b)) {
            weight += c;
            ++deg[a];
            ++deg[b];
            ++joined;
        }
    }
    return joined == n ? weight : std::numeric_limits<double>::quiet_NaN();
}

// A move that joins one tool to what comes before or after it: for each of
// the tool's holes, the holes (or the position) it may be joined to, with
// their costs; a hole of the other side not listed costs at least Floor.
struct Junction {
    uint32_t First = 0; // the tool's holes, in the job's numbering
    uint32_t Count = 0;
    uint32_t OtherFirst = 0; // the other side's holes; none for a position
    uint32_t OtherCount = 0;
    std::vector<uint32_t> Begin; // per hole, where its candidates begin; one more at the end
    std::vector<uint32_t> Other;
    std::vector<double> Cost;
    std::vector<double> Floor;
};

// The cheapest join, penalties in; its two ends get a degree each.
double SolveJunction(const Junction& j, const std::vector<double>& penalty, std::vector<int32_t>& degree)
{
    uint32_t cheapestOther = Position;
    for (uint32_t u = j.OtherFirst; u < j.OtherFirst + j.OtherCount; ++u) {
        cheapestOther = cheapestOther == Position || penalty[u] < penalty[cheapestOther] ? u : cheapestOther;
    }
    const double otherPenalty = cheapestOther == Position ? 0.0 : penalty[cheapestOther];
    double best = Infinity;
    uint32_t bestHole = j.First;
    uint32_t bestOther = Position;
    for (uint32_t v = 0; v < j.Count; ++v) {
        const double own = penalty[j.First + v];
        for (uint32_t k = j.Begin[v]; k < j.Begin[v + 1]; ++k) {
            const double c = j.Cost[k] + own + (j.Other[k] == Position ? 0.0 : penalty[j.Other[k]]);
            if (c < best) {
                std::tie(best, bestHole, bestOther) = std::tuple(c, j.First + v, j.Other[k]);
            }
        }
        if (j.Floor[v] + otherPenalty + own < best) {
            std::tie(best, bestHole, bestOther) =
                std::tuple(j.Floor[v] + otherPenalty + own, j.First + v, cheapestOther);
        }
    }
    ++degree[bestHole];
    if (bestOther != Position) {
        ++degree[bestOther];
    }
    return best;
}

} // namespace

namespace {

// Joins each of a tool's holes (from `first` on) to a position at the given costs.
Junction WithPosition(uint32_t first, const std::vector<double>& cost)
{
    Junction j;
    j.First = first;
    j.Count = static_cast<uint32_t>(cost.size());
    j.Begin.push_back(0);
    for (const double c : cost) {
        j.Other.push_back(Position);
        j.Cost.push_back(c);
        j.Floor.push_back(Infinity);
        j.Begin.push_back(static_cast<uint32_t>(j.Other.size()));
    }
    return j;
}

// Joins each hole of `to` to its nearest holes of `from`, the tool before.
Junction BetweenTools(const std::vector<Point>& from, uint32_t fromFirst, const std::vector<Point>& to,
                      uint32_t toFirst, const MoveCost& cost)
{
    Junction j;
    j.First = toFirst;
    j.Count = static_cast<uint32_t>(to.size());
    j.OtherFirst = fromFirst;
    j.OtherCount = static_cast<uint32_t>(from.size());
    j.Begin.push_back(0);
    const auto near = NearestTo(from, to, JunctionCandidates);
    for (uint32_t v = 0; v < to.size(); ++v) {
        double farthest = 0.0;
        for (const uint32_t u : near.Of(v)) {
            j.Other.push_back(fromFirst + u);
            j.Cost.push_back(cost(from[u], to[v]));
            farthest = Distance(from[u], to[v]); // nearest first: the last is the farthest
        }
        // A hole not listed is at least as far.
        const bool all = near.Of(v).size() == from.size();
        j.Floor.push_back(all ? Infinity : cost.AtLeastOver(farthest));
        j.Begin.push_back(static_cast<uint32_t>(j.Other.size()));
    }
    return j;
}

struct JobGraph {
    std::vector<ToolTree> Trees;
    std::vector<Junction> Junctions;
    std::vector<std::size_t> LargestFirst; // trees, for the threads
    uint32_t Holes = 0;
    bool OverCandidates = false;
};

JobGraph MakeGraph(const std::vector<ToolPoints>& tools, const JobFrame& frame)
{
    JobGraph graph;
    std::vector<uint32_t> first;
    for (const ToolPoints& tool : tools) {
        first.push_back(graph.Holes);
        graph.Trees.emplace_back(tool.Points, frame.Cost, graph.Holes);
        graph.OverCandidates = graph.OverCandidates || !graph.Trees.back().Complete();
        graph.Holes += static_cast<uint32_t>(tool.Points.size());
    }
    const auto& ends = frame.Ends;
    graph.Junctions.push_back(WithPosition(0, MovesTo(tools[0].Points, ends.Start, frame.Cost)));
    for (std::size_t t = 1; t < tools.size(); ++t) {
        if (ends.ToolChangeAt) {
            graph.Junctions.push_back(
                WithPosition(first[t - 1], MovesTo(tools[t - 1].Points, *ends.ToolChangeAt, frame.Cost)));
            graph.Junctions.push_back(WithPosition(first[t], MovesTo(tools[t].Points, *ends.ToolChangeAt, frame.Cost)));
        } else {
            graph.Junctions.push_back(
                BetweenTools(tools[t - 1].Points, first[t - 1], tools[t].Points, first[t], frame.Cost));
        }
    }
    const std::vector<Point>& last = tools.back().Points;
    graph.Junctions.push_back(WithPosition(first.back(), ends.Park ? MovesTo(last, *ends.Park, frame.Cost)
                                                                   : std::vector<double>(last.size(), 0.0)));
    graph.LargestFirst.resize(tools.size());
    std::iota(graph.LargestFirst.begin(), graph.LargestFirst.end(), std::size_t{0});
    std::stable_sort(graph.LargestFirst.begin(), graph.LargestFirst.end(),
                     [&](std::size_t a, std::size_t b) { return tools[a].Points.size() > tools[b].Points.size(); });
    return graph;
}

// The relaxation's value for these penalties, and every hole's degree in it.
double Relaxed(const JobGraph& graph, const std::vector<double>& penalty, std::vector<int32_t>& degree,
               unsigned threads)
{
    degree.assign(graph.Holes, 0);
    std::vector<double> weight(graph.Trees.size(), 0.0);
    // Each tree counts the degrees of its own holes only.
    RunTasks(graph.LargestFirst, threads, [&](std::size_t t) { weight[t] = graph.Trees[t].Solve(penalty, degree); });
    const double joins =
        std::accumulate(graph.Junctions.begin(), graph.Junctions.end(), 0.0,
                        [&](double sum, const Junction& j) { return sum + SolveJunction(j, penalty, degree); });
    return std::accumulate(weight.begin(), weight.end(), 0.0) + joins -
           2.0 * std::accumulate(penalty.begin(), penalty.end(), 0.0);
}

} // namespace

Bound JobLowerBound(std::span<const OrderHole> holes, const OrderOptions& options)
{
    Bound bound;
    const JobFrame frame = FrameOf(options);
    const std::vector<ToolPoints> tools = DistinctPointsByTool(holes);
    if (tools.empty()) {
        return bound;
    }
    // What the order the bound is measured against costs: the steps' scale.
    const double upper = OrderCost(holes, ShortestOrder(holes, options).Order, frame);
    const JobGraph graph = MakeGraph(tools, frame);
    bound.OverCandidates = graph.OverCandidates;
    const unsigned threads = graph.Holes >= 20000 ? UsableThreads(64) : 1;
    std::vector<double> penalty(graph.Holes, 0.0);
    std::vector<int32_t> degree;
    std::vector<int32_t> previous(graph.Holes, 2);
    double best = -Infinity;
    // Steps of scale * (upper - weight) / |g|^2, the scale halved whenever
    // the bound has not risen for a while.
    double scale = 0.5;
    uint32_t stale = 0;
    const uint32_t steps = graph.OverCandidates ? 250 : 600;
    const uint32_t patience = graph.OverCandidates ? 12 : 30;
    for (; bound.Steps < steps && scale > 1e-4; ++bound.Steps) {
        const double weight = Relaxed(graph, penalty, degree, threads);
        if (weight != weight) {
            best = weight; // the neighbour lists do not connect the holes
            break;
        }
        if (weight > best) {
            best = weight;
            stale = 0;
        } else if (++stale >= patience) {
            scale /= 2.0;
            stale = 0;
        }
        double norm = 0.0;
        for (uint32_t v = 0; v < graph.Holes; ++v) {
            const double g = 0.7 * (degree[v] - 2) + 0.3 * (previous[v] - 2);
            norm += g * g;
        }
        if (norm == 0.0) {
            break; // the relaxation is a path: the bound is the optimum
        }
        const double step = scale * std::max(upper - weight, 1e-9 * upper) / norm;
        for (uint32_t v = 0; v < graph.Holes; ++v) {
            penalty[v] += step * (0.7 * (degree[v] - 2) + 0.3 * (previous[v] - 2));
        }
        previous = degree;
    }
    bound.Cost = best;
    return bound;
}

} // namespace tarvolk::order
