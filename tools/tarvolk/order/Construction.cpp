#include "tools/tarvolk/order/Construction.h"

#include <algorithm>
#include <array>

#include "tools/tarvolk/order/DisjointSets.h"
#include "tools/tarvolk/order/PointGrid.h"

namespace tarvolk::order {

namespace {

constexpr uint32_t None = PathProblem::None;

// Paths being built: two partners a node, and which fragment it is in.
class Fragments {
public:
    explicit Fragments(uint32_t nodes) : adj_(nodes, {None, None}), sets_(nodes) {}
    uint32_t Degree(uint32_t v) const { return (adj_[v][0] != None ? 1u : 0u) + (adj_[v][1] != None ? 1u : 0u); }
    uint32_t Find(uint32_t v) { return sets_.Find(v); }
    bool Link(uint32_t a, uint32_t b)
    {
        if (Degree(a) >= 2 || Degree(b) >= 2 || !sets_.Join(a, b)) {
            return false;
        }
        adj_[a][adj_[a][0] == None ? 0 : 1] = b;
        adj_[b][adj_[b][0] == None ? 0 : 1] = a;
        return true;
    }
    // The end of v's fragment reached from v by leaving through `first`.
    uint32_t EndFrom(uint32_t v, uint32_t first) const
    {
        uint32_t previous = v;
        while (first != None) {
            const uint32_t next = adj_[first][0] != previous ? adj_[first][0] : adj_[first][1];
            previous = first;
            first = next == previous ? None : next;
        }
        return previous;
    }
    // Appends the fragment from its end `from` and returns its other end.
    uint32_t Walk(uint32_t from, std::vector<uint32_t>& out) const
    {
        uint32_t previous = None;
        uint32_t v = from;
        while (true) {
            out.push_back(v);
            const uint32_t next = adj_[v][0] != previous ? adj_[v][0] : adj_[v][1];
            if (next == None || next == previous) {
                return v;
            }
            previous = v;
            v = next;
        }
    }

private:
    std::vector<std::array<uint32_t, 2>> adj_;
    DisjointSets sets_;
};

// The dummy's fragment from its end beyond the dummy (the dummy itself
// unless the path's end is fixed) through the start, then from each end the
// nearest end of a fragment not yet joined.
std::vector<uint32_t> JoinFragments(const PathProblem& problem, Fragments& fragments)
{
    std::vector<uint32_t> tour;
    tour.reserve(problem.Nodes());
    const uint32_t first = fragments.EndFrom(problem.Dummy(), problem.FixedEnd());
    uint32_t end = fragments.Walk(first, tour);
    const uint32_t joined = fragments.Find(problem.Dummy());
    std::vector<uint32_t> ends;
    for (uint32_t v = 0; v < problem.Holes(); ++v) {
        if (fragments.Degree(v) < 2 && fragments.Find(v) != joined) {
            ends.push_back(v);
        }
    }
    PointGrid grid(problem.Points(), ends);
    while (true) {
        const uint32_t next = grid.Nearest(problem.Points()[end]);
        if (next == PointGrid::None) {
            return tour;
        }
        grid.Remove(next);
        end = fragments.Walk(next, tour);
        if (end != next) {
            grid.Remove(end);
        }
    }
}

} // namespace

std::vector<uint32_t> GreedyTour(const PathProblem& problem, const NeighbourLists& neighbours)
{
    Fragments fragments(problem.Nodes());
    for (uint32_t v = 0; v < problem.Nodes(); ++v) {
        for (uint32_t w : problem.FixedOf(v)) {
            if (w != None && v < w) {
                fragments.Link(v, w);
            }
        }
    }
    // Each candidate edge once (from its smaller end, or from the larger when
    // the smaller does not list it), cheapest first, ties by their ends.
    std::vector<std::pair<double, uint64_t>> edges;
    for (uint32_t v = 0; v <= problem.Holes(); ++v) {
        const auto near = neighbours.Of(v);
        const auto cost = neighbours.CostsOf(v);
        for (std::size_t i = 0; i < near.size(); ++i) {
            const uint32_t w = near[i];
            const auto back = neighbours.Of(w);
            if (v < w || std::find(back.begin(), back.end(), v) == back.end()) {
                edges.emplace_back(cost[i], uint64_t{std::min(v, w)} << 32 | std::max(v, w));
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    for (const auto& [cost, ends] : edges) {
        fragments.Link(static_cast<uint32_t>(ends >> 32), static_cast<uint32_t>(ends));
    }
    return JoinFragments(problem, fragments);
}

std::vector<uint32_t> NearestNeighbourTour(const PathProblem& problem)
{
    std::vector<uint32_t> ids(problem.Holes());
    std::iota(ids.begin(), ids.end(), 0u);
    PointGrid grid(problem.Points(), ids);
    std::vector<uint32_t> tour{problem.Dummy(), problem.Start()};
    tour.reserve(problem.Nodes());
    uint32_t at = problem.Start();
    while (true) {
        const uint32_t next = grid.Nearest(problem.Points()[at]);
        if (next == PointGrid::None) {
            return tour;
        }
        grid.Remove(next);
        tour.push_back(next);
        at = next;
    }
}

} // namespace tarvolk::order
