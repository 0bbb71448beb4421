#include "bench/LowerBound.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

#include "tools/tarvolk/order/Neighbours.h"
#include "tools/tarvolk/order/ToolPaths.h"

namespace tarvolk::order {

namespace {

// Up to this many holes a tool's spanning trees are taken over every edge.
constexpr uint32_t CompleteGraphLimit = 4000;
// Up to this many, a Euclidean spanning tree joins the neighbour lists.
constexpr uint32_t SpanningTreeLimit = 50000;
constexpr uint32_t CandidateCount = 10;

using Edge = std::tuple<uint32_t, uint32_t, double>;

// Prim over every pair of the vertices 0..n-1 from start: n^2 steps, no edge
// list. join(v, from, cost) is told of each vertex as it joins the tree.
template <typename CostFn, typename JoinFn> void PrimOverEveryPair(uint32_t n, uint32_t start, CostFn cost, JoinFn join)
{
    std::vector<double> key(n, std::numeric_limits<double>::infinity());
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

// The holes 0..n-1 and the start n; the dummy closes the path: joined to the
// start and to the hole of least penalty.
class TreeGraph {
public:
    TreeGraph(std::span<const Point> points, const std::vector<double>& startCost);
    // The 1-tree's weight (penalties in, twice their sum out) and degrees.
    double Solve(const std::vector<double>& penalty, std::vector<int32_t>& degree) const;
    bool Complete() const { return edges_.empty(); }

private:
    double Cost(uint32_t a, uint32_t b) const
    {
        return b == holes_ ? startCost_[a] : (a == holes_ ? startCost_[b] : Distance(points_[a], points_[b]));
    }
    double SpanningComplete(const std::vector<double>& penalty, std::vector<int32_t>& degree) const;
    double SpanningCandidates(const std::vector<double>& penalty, std::vector<int32_t>& degree) const;
    void AddEuclideanTree();

    std::span<const Point> points_;
    const std::vector<double>& startCost_;
    uint32_t holes_;
    std::vector<Edge> edges_;
};

TreeGraph::TreeGraph(std::span<const Point> points, const std::vector<double>& startCost)
    : points_(points), startCost_(startCost), holes_(static_cast<uint32_t>(points.size()))
{
    if (holes_ <= CompleteGraphLimit) {
        return;
    }
    const NeighbourLists neighbours(points, CandidateCount);
    for (uint32_t v = 0; v < holes_; ++v) {
        for (uint32_t w : neighbours.Of(v)) {
            // cppcheck-suppress useStlAlgorithm
            edges_.emplace_back(std::min(v, w), std::max(v, w), Distance(points[v], points[w]));
        }
    }
    std::vector<uint32_t> nearStart(holes_);
    std::iota(nearStart.begin(), nearStart.end(), 0u);
    std::partial_sort(nearStart.begin(), nearStart.begin() + CandidateCount, nearStart.end(),
                      [&](uint32_t a, uint32_t b) { return std::pair(startCost[a], a) < std::pair(startCost[b], b); });
    for (uint32_t i = 0; i < CandidateCount; ++i) {
        edges_.emplace_back(nearStart[i], holes_, startCost[nearStart[i]]);
    }
    if (holes_ <= SpanningTreeLimit) {
        AddEuclideanTree();
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
}

// Prim over all pairs once: the lists alone may leave clusters apart.
void TreeGraph::AddEuclideanTree()
{
    PrimOverEveryPair(
        holes_, 0, [&](uint32_t v, uint32_t w) { return Distance(points_[v], points_[w]); },
        [&](uint32_t v, uint32_t from, double cost) {
            edges_.emplace_back(std::min(v, from), std::max(v, from), cost);
        });
}

double TreeGraph::Solve(const std::vector<double>& penalty, std::vector<int32_t>& degree) const
{
    degree.assign(holes_ + 1, 0);
    double weight = Complete() ? SpanningComplete(penalty, degree) : SpanningCandidates(penalty, degree);
    // The dummy's edges cost nothing but the penalties of their ends.
    uint32_t cheapest = 0;
    for (uint32_t v = 1; v < holes_; ++v) {
        cheapest = penalty[v] < penalty[cheapest] ? v : cheapest;
    }
    weight += penalty[cheapest] + penalty[holes_];
    ++degree[cheapest];
    ++degree[holes_];
    return weight - 2.0 * std::accumulate(penalty.begin(), penalty.end(), 0.0);
}

// The tree over every edge, penalties added to their ends.
double TreeGraph::SpanningComplete(const std::vector<double>& penalty, std::vector<int32_t>& degree) const
{
    double weight = 0.0;
    PrimOverEveryPair(
        holes_ + 1, holes_, [&](uint32_t v, uint32_t w) { return Cost(v, w) + penalty[v] + penalty[w]; },
        [&](uint32_t v, uint32_t from, double cost) {
            weight += cost;
            ++degree[v];
            ++degree[from];
        });
    return weight;
}

// Kruskal over the candidate edges.
double TreeGraph::SpanningCandidates(const std::vector<double>& penalty, std::vector<int32_t>& degree) const
{
    std::vector<std::pair<double, uint32_t>> order(edges_.size());
    for (uint32_t e = 0; e < edges_.size(); ++e) {
        const auto& [a, b, c] = edges_[e];
        order[e] = {c + penalty[a] + penalty[b], e};
    }
    std::sort(order.begin(), order.end());
    std::vector<uint32_t> root(holes_ + 1);
    std::iota(root.begin(), root.end(), 0u);
    auto find = [&](uint32_t v) {
        while (root[v] != v) {
            root[v] = root[root[v]];
            v = root[v];
        }
        return v;
    };
    double weight = 0.0;
    uint32_t joined = 1;
    for (const auto& [c, e] : order) {
        const auto& [a, b, length] = edges_[e];
        const uint32_t ra = find(a);
        const uint32_t rb = find(b);
        if (ra != rb) {
            root[ra] = rb;
            weight += c;
            ++degree[a];
            ++degree[b];
            ++joined;
        }
    }
    return joined == holes_ + 1 ? weight : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

Bound OpenPathBound(std::span<const Point> points, const std::vector<double>& startCost, double upper)
{
    Bound bound;
    if (points.size() <= 1) {
        bound.Length = points.empty() ? 0.0 : startCost[0];
        return bound;
    }
    const TreeGraph graph(points, startCost);
    bound.OverCandidates = !graph.Complete();
    const std::size_t n = points.size() + 1;
    std::vector<double> penalty(n, 0.0);
    std::vector<int32_t> degree;
    std::vector<int32_t> previous(n, 2);
    double best = -std::numeric_limits<double>::infinity();
    // Steps of scale * (upper - weight) / |g|^2, the scale halved whenever
    // the bound has not risen for a while.
    double scale = 0.5;
    uint32_t stale = 0;
    const bool small = points.size() <= CompleteGraphLimit;
    const uint32_t steps = small ? 600 : 250;
    const uint32_t patience = small ? 30 : 12;
    for (; bound.Steps < steps && scale > 1e-4; ++bound.Steps) {
        const double weight = graph.Solve(penalty, degree);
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
        for (std::size_t v = 0; v < n; ++v) {
            const double g = 0.7 * (degree[v] - 2) + 0.3 * (previous[v] - 2);
            norm += g * g;
        }
        if (norm == 0.0) {
            break; // the tree is a path: the bound is the optimum
        }
        const double step = scale * std::max(upper - weight, 1e-9 * upper) / norm;
        for (std::size_t v = 0; v < n; ++v) {
            penalty[v] += step * (0.7 * (degree[v] - 2) + 0.3 * (previous[v] - 2));
        }
        previous = degree;
    }
    bound.Length = best;
    return bound;
}

Bound JobLowerBound(std::span<const OrderHole> holes)
{
    // The shortest order's travel per tool scales the steps.
    const std::vector<uint32_t> order = ShortestOrder(holes, {}).Order;
    std::vector<double> upper;
    Point at{0.0, 0.0};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const OrderHole& h = holes[order[i]];
        if (i == 0 || h.Tool != holes[order[i - 1]].Tool) {
            upper.push_back(0.0);
        }
        const Point next{static_cast<double>(h.X), static_cast<double>(h.Y)};
        upper.back() += Distance(at, next);
        at = next;
    }
    Bound total;
    std::vector<Point> before{{0.0, 0.0}};
    std::size_t index = 0;
    for (const ToolPoints& tool : DistinctPointsByTool(holes)) {
        const std::vector<double> startCost = NearestDistances(tool.Points, before);
        const Bound bound = OpenPathBound(tool.Points, startCost, upper[index++]);
        total.Length += bound.Length;
        total.OverCandidates = total.OverCandidates || bound.OverCandidates;
        total.Steps += bound.Steps;
        before = tool.Points;
    }
    return total;
}

} // namespace tarvolk::order
