/*
 * Splits a tool's holes into a square grid of regions with nearly equal counts, orders them in a
 * snake, and solves each as a path problem of its own. The regions' ends are chosen first, one
 * after another, because each region starts where the one before it ends; after that they no
 * longer depend on each other and can run as parallel tasks. The paths are joined in snake order,
 * and Polish then searches across the borders on the whole problem.
 */
#include "tools/tarvolk/order/Regions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <tuple>

#include "tools/tarvolk/order/ToolPaths.h"
#include "tools/tarvolk/order/Tour.h"
#include "tools/tarvolk/order/Workers.h"

namespace tarvolk::order {

namespace {

// `ids` sorted along one axis (the other, then the id, breaking ties) and
// cut into `parts` runs of equal counts.
std::vector<std::vector<uint32_t>> Cut(const std::vector<Point>& points, std::vector<uint32_t> ids, bool alongX,
                                       std::size_t parts)
{
    std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) {
        const Point& p = points[a];
        const Point& q = points[b];
        return alongX ? std::tie(p.X, p.Y, a) < std::tie(q.X, q.Y, b) : std::tie(p.Y, p.X, a) < std::tie(q.Y, q.X, b);
    });
    std::vector<std::vector<uint32_t>> runs(parts);
    for (std::size_t k = 0; k < parts; ++k) {
        // Multiplying before dividing makes the runs meet without gap or overlap, with counts that
        // differ by one at most: 10 ids in 3 parts give 3, 3 and 4.
        runs[k].assign(ids.begin() + static_cast<std::ptrdiff_t>(k * ids.size() / parts),
                       ids.begin() + static_cast<std::ptrdiff_t>((k + 1) * ids.size() / parts));
    }
    return runs;
}

Point Centre(const std::vector<Point>& points, const std::vector<uint32_t>& ids)
{
    Point sum{0.0, 0.0};
    for (const uint32_t v : ids) {
        sum.X += points[v].X;
        sum.Y += points[v].Y;
    }
    return {sum.X / static_cast<double>(ids.size()), sum.Y / static_cast<double>(ids.size())};
}

// The regions in the order they are drilled.
std::vector<std::vector<uint32_t>> Regions(const PathProblem& problem, uint32_t regionHoles)
{
    const std::vector<Point>& points = problem.Points();
    const uint32_t n = problem.Holes();
    // Rounded up, so a region averages no more than regionHoles: 10000 holes at 1500 give 2.58,
    // hence 3 by 3 regions of about 1111. There must be at least one hole, as snake divides by
    // side.
    const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(n) / regionHoles)));
    double minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY;
    for (uint32_t v = 0; v < n; ++v) {
        minX = std::min(minX, points[v].X);
        maxX = std::max(maxX, points[v].X);
        minY = std::min(minY, points[v].Y);
        maxY = std::max(maxY, points[v].Y);
    }
    const bool columnsAlongX = maxX - minX >= maxY - minY;
    std::vector<uint32_t> all(n);
    std::iota(all.begin(), all.end(), 0u);
    std::vector<std::vector<uint32_t>> columns = Cut(points, all, columnsAlongX, side);
    std::vector<std::vector<std::vector<uint32_t>>> grid(side); // [column][row]
    std::transform(columns.begin(), columns.end(), grid.begin(),
                   [&](std::vector<uint32_t>& column) { return Cut(points, std::move(column), !columnsAlongX, side); });
    // The snake from one corner: along the columns, up and down in turn.
    auto snake = [&](bool backwards, bool flipped, std::size_t k) -> const std::vector<uint32_t>& {
        const std::size_t column = backwards ? side - 1 - k / side : k / side;
        // The direction turns with each column, so the path need not run back between columns:
        // with side 3 and nothing flipped, the rows go 0, 1, 2, then 2, 1, 0.
        const bool up = (k / side % 2 == 0) != flipped;
        return grid[column][up ? k % side : side - 1 - k % side];
    };
    // From the corner nearest the start.
    const Point start = points[problem.Start()];
    bool backwards = false;
    bool flipped = false;
    double nearest = -1.0;
    for (const bool b : {false, true}) {
        for (const bool f : {false, true}) {
            const double d = Distance(start, Centre(points, snake(b, f, 0)));
            if (nearest < 0.0 || d < nearest) {
                std::tie(nearest, backwards, flipped) = std::tuple(d, b, f);
            }
        }
    }
    std::vector<std::vector<uint32_t>> ordered;
    for (std::size_t k = 0; k < side * side; ++k) {
        ordered.push_back(snake(backwards, flipped, k));
    }
    return ordered;
}

// Position i here becomes hole i of the region's own problem, which is how its path is turned back
// into the tool's ids.
std::vector<Point> PointsOf(const PathProblem& problem, const std::vector<uint32_t>& ids)
{
    std::vector<Point> points(ids.size());
    std::transform(ids.begin(), ids.end(), points.begin(), [&](uint32_t v) { return problem.Points()[v]; });
    return points;
}

// The joined path searched again, from the holes with a neighbour in
// another region and the regions' ends.
std::vector<uint32_t> Polish(const PathProblem& problem, const NeighbourLists& neighbours, SearchMoves moves,
                             SearchBudget& budget, const std::vector<std::vector<uint32_t>>& regions,
                             std::vector<uint32_t> path)
{
    // The start, the dummy and a fixed end belong to no region and keep None, so a hole with the
    // end among its neighbours is searched too.
    std::vector<uint32_t> regionOf(problem.Nodes(), PathProblem::None);
    for (uint32_t r = 0; r < regions.size(); ++r) {
        for (const uint32_t v : regions[r]) {
            regionOf[v] = r;
        }
    }
    path.insert(path.begin(), {problem.Dummy(), problem.Start()});
    Tour tour(std::move(path));
    LocalSearch search(problem, neighbours, tour, moves);
    search.Push(problem.Start());
    for (uint32_t v = 0; v < problem.Holes(); ++v) {
        const auto near = neighbours.Of(v);
        if (std::any_of(near.begin(), near.end(), [&](uint32_t w) { return regionOf[w] != regionOf[v]; })) {
            search.Push(v);
        }
    }
    // Replaces whatever count the budget came with: 10000 holes allow 1010200 visits. The deadline
    // stays.
    budget.Visits = 100ull * problem.Nodes() + 10000;
    search.Run(budget);
    return tour.Between(problem.Start(), problem.Dummy());
}

} // namespace

std::vector<uint32_t> RegionPath(const PathProblem& problem, uint32_t regionHoles, const NeighbourLists& neighbours,
                                 SearchMoves moves, SearchBudget& budget, const RegionSolver& solve)
{
    std::vector<std::vector<uint32_t>> regions = Regions(problem, regionHoles);
    // A hole the tool's path must end at is drilled last, after the last
    // region, which ends as near it as it can.
    const uint32_t end = problem.FixedEnd();
    // Without a fixed end this looks for None, which no hole has, and removes nothing.
    for (auto& region : regions) {
        region.erase(std::remove(region.begin(), region.end(), end), region.end());
    }
    // A region can be empty when holes are few or once the end hole is out, and choosing an end
    // needs a hole to choose.
    regions.erase(std::remove_if(regions.begin(), regions.end(), [](const auto& r) { return r.empty(); }),
                  regions.end());
    const MoveCost& cost = problem.CostOfMove();
    std::vector<uint32_t> ends(regions.size(), PathProblem::None); // within each region
    std::vector<Point> starts{problem.Points()[problem.Start()]};
    // Written as r + 1 because size() - 1 would wrap with no region left. The last region gets no
    // end here; costs decide it below.
    for (std::size_t r = 0; r + 1 < regions.size(); ++r) {
        const std::vector<Point> here = PointsOf(problem, regions[r]);
        ends[r] = EndTowards(here, PointsOf(problem, regions[r + 1]), starts.back(), cost);
        starts.push_back(here[ends[r]]);
    }
    std::vector<std::vector<uint32_t>> paths(regions.size());
    // Not bool: tasks set neighbouring elements at once, and a vector of bool packs those into
    // shared words.
    std::vector<char> timedOut(regions.size(), 0);
    std::vector<std::size_t> order(regions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Several calls of solve may run at once, so it must not change shared state unguarded; each
    // task writes only its own elements of paths and timedOut.
    RunTasks(order, budget.Threads, [&](std::size_t r) {
        PathProblem region(PointsOf(problem, regions[r]), starts[r], cost);
        // A region before the last must stop at its chosen hole, since the next one starts there.
        // The last pays for the move to the tool's fixed end or, without one, what the whole
        // problem charges for ending at each hole.
        if (ends[r] != PathProblem::None) {
            region.FixEnd(ends[r]);
        } else if (end != PathProblem::None) {
            region.SetEndCost(MovesTo(region.Points(), problem.Points()[end], cost));
        } else {
            std::vector<double> endCost(regions[r].size());
            std::transform(regions[r].begin(), regions[r].end(), endCost.begin(),
                           [&](uint32_t v) { return problem.Cost(v, problem.Dummy()); });
            region.SetEndCost(std::move(endCost));
        }
        // Each task has a budget of its own, as counting down a shared one would race; only the
        // deadline is common.
        SearchBudget own;
        own.Deadline = budget.Deadline;
        const auto local = solve(region, own, static_cast<double>(regions[r].size()) / problem.Holes());
        std::transform(local.begin(), local.end(), std::back_inserter(paths[r]),
                       [&](uint32_t v) { return regions[r][v]; });
        timedOut[r] = static_cast<char>(own.TimedOut);
    });
    budget.TimedOut = budget.TimedOut || std::find(timedOut.begin(), timedOut.end(), 1) != timedOut.end();
    std::vector<uint32_t> path;
    for (const auto& p : paths) {
        path.insert(path.end(), p.begin(), p.end());
    }
    // Taken out of its region above, the end hole comes back as the last, where its fixed edge to
    // the dummy needs it when Polish closes the tour.
    if (end != PathProblem::None) {
        path.push_back(end);
    }
    return Polish(problem, neighbours, moves, budget, regions, std::move(path));
}

} // namespace tarvolk::order
