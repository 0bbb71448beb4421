#include "tools/tarvolk/order/RepeatRuns.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace tarvolk::order {

namespace {

using Edge = std::pair<uint32_t, uint32_t>;

// Runs along one axis: holes sorted across it then along it, consecutive
// free edges of one step, at least two of them in a row.
void AddRuns(const PathProblem& problem, const std::vector<double>& nearest, bool alongX,
             std::vector<std::vector<Edge>>& runs)
{
    const auto& pts = problem.Points();
    auto across = [&](uint32_t v) { return alongX ? pts[v].Y : pts[v].X; };
    auto along = [&](uint32_t v) { return alongX ? pts[v].X : pts[v].Y; };
    std::vector<uint32_t> sorted(problem.Holes());
    std::iota(sorted.begin(), sorted.end(), 0u);
    std::sort(sorted.begin(), sorted.end(),
              [&](uint32_t a, uint32_t b) { return std::pair(across(a), along(a)) < std::pair(across(b), along(b)); });
    std::vector<Edge> run;
    double step = 0.0;
    auto close = [&] {
        if (run.size() >= 2) {
            runs.push_back(run);
        }
        run.clear();
    };
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const uint32_t a = sorted[i - 1];
        const uint32_t b = sorted[i];
        const double s = along(b) - along(a);
        const double cost = problem.Cost(a, b);
        const bool free =
            across(a) == across(b) && cost <= nearest[a] * (1 + 1e-12) && cost <= nearest[b] * (1 + 1e-12);
        if (!free || (!run.empty() && s != step)) {
            close();
        }
        if (free) {
            step = s;
            run.emplace_back(a, b);
        }
    }
    close();
}

} // namespace

uint32_t KeepRepeatRuns(PathProblem& problem, const NeighbourLists& neighbours, const std::vector<uint32_t>& path)
{
    std::vector<double> nearest(problem.Holes(), 0.0);
    for (uint32_t v = 0; v < problem.Holes(); ++v) {
        const auto d = neighbours.CostsOf(v);
        nearest[v] = d.empty() ? 0.0 : d[0];
    }
    std::vector<std::vector<Edge>> alongX;
    std::vector<std::vector<Edge>> alongY;
    AddRuns(problem, nearest, true, alongX);
    AddRuns(problem, nearest, false, alongY);
    // How much of each run the path already follows.
    std::vector<uint32_t> next(problem.Holes(), PathProblem::None);
    for (std::size_t i = 1; i < path.size(); ++i) {
        next[path[i - 1]] = path[i];
    }
    auto followed = [&](const std::vector<Edge>& run) {
        std::size_t count = 0;
        for (const auto& [a, b] : run) {
            count += (next[a] == b || next[b] == a) ? 1 : 0;
        }
        return static_cast<double>(count) / static_cast<double>(run.size());
    };
    // Rows of one axis, the one the path follows more: rows and columns
    // mixed make a path that turns at every border between them.
    auto total = [&](const std::vector<std::vector<Edge>>& runs) {
        double sum = 0.0;
        for (const auto& run : runs) {
            sum += followed(run) * static_cast<double>(run.size());
        }
        return sum;
    };
    const bool yFirst = total(alongY) > total(alongX);
    std::vector<std::vector<Edge>> runs = yFirst ? alongY : alongX;
    const std::size_t first = runs.size();
    const auto& other = yFirst ? alongX : alongY;
    runs.insert(runs.end(), other.begin(), other.end());
    std::vector<std::pair<double, std::size_t>> ranked;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        ranked.emplace_back((r < first ? 0.0 : 2.0) - followed(runs[r]) - 1e-6 * static_cast<double>(runs[r].size()),
                            r);
    }
    std::sort(ranked.begin(), ranked.end());
    // A run is kept only through holes no kept run touches, so that fixed
    // edges never close a cycle or cross, and never through the hole the
    // path must end at.
    std::vector<char> taken(problem.Holes(), 0);
    if (problem.FixedEnd() != PathProblem::None) {
        taken[problem.FixedEnd()] = 1;
    }
    uint32_t fixed = 0;
    for (const auto& [score, r] : ranked) {
        const bool fresh = std::all_of(runs[r].begin(), runs[r].end(),
                                       [&](const Edge& e) { return taken[e.first] == 0 && taken[e.second] == 0; });
        if (!fresh) {
            continue;
        }
        for (const auto& [a, b] : runs[r]) {
            fixed += problem.Fix(a, b) ? 1 : 0;
            taken[a] = taken[b] = 1;
        }
    }
    return fixed;
}

} // namespace tarvolk::order
