/*
 * Splits a job's holes into distinct positions per tool and cuts the row of tools into groups that
 * can be solved at the same time. The hole at which a group must end is chosen before any path is
 * solved, so the next group knows its start without waiting. Within a group the tools are solved
 * in turn, each from where the path before it ended. The finished paths are joined in tool order,
 * and each position is spread back into the input indices of its holes.
 */
#include "tools/tarvolk/order/ToolPaths.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "tools/tarvolk/order/Neighbours.h"
#include "tools/tarvolk/order/Workers.h"

namespace tarvolk::order {

namespace {

constexpr uint32_t None = PathProblem::None;

// The first tool of each group.
std::vector<std::size_t> GroupStarts(const std::vector<ToolPoints>& tools, const JobFrame& frame)
{
    // Group 0 exists even when there are no tools, so the number of groups is never zero and
    // GroupWork can divide by it.
    std::vector<std::size_t> starts{0};
    uint64_t holes = 0;
    // The last tool is left out, since a group opened after it would be empty. With GroupHoles 100
    // and tools of 60, 50 and 30 positions, the sum reaches 110 after the second, which gives
    // starts {0, 2}.
    for (std::size_t t = 0; t + 1 < tools.size(); ++t) {
        holes += tools[t].Points.size();
        if (frame.Ends.ToolChangeAt || (frame.GroupHoles > 0 && holes >= frame.GroupHoles)) {
            starts.push_back(t + 1);
            holes = 0;
        }
    }
    return starts;
}

// One past the last tool of group g.
std::size_t GroupEnd(const std::vector<std::size_t>& starts, std::size_t g, std::size_t tools)
{
    return g + 1 < starts.size() ? starts[g + 1] : tools;
}

// Where the path of the tool before each group ends (by group; None for
// the first and wherever tools change at a fixed position).
std::vector<uint32_t> GroupJunctions(const std::vector<ToolPoints>& tools, const std::vector<std::size_t>& starts,
                                     const JobFrame& frame)
{
    std::vector<uint32_t> ends(starts.size(), None);
    Point began = frame.Ends.Start;
    // Each junction is measured from the one before it, where the group begins, because the start
    // of the group's last tool is not known until the tools before it are solved.
    for (std::size_t g = 1; g < starts.size() && !frame.Ends.ToolChangeAt; ++g) {
        const std::vector<Point>& last = tools[starts[g] - 1].Points;
        ends[g] = EndTowards(last, tools[starts[g]].Points, began, frame.Cost);
        began = last[ends[g]];
    }
    return ends;
}

PathProblem ToolProblem(const std::vector<ToolPoints>& tools, std::size_t t, Point start, const JobFrame& frame,
                        uint32_t fixedEnd)
{
    const std::vector<Point>& points = tools[t].Points;
    PathProblem problem(points, start, frame.Cost);
    const bool last = t + 1 == tools.size();
    // A fixed end takes the place of an end cost, as the way on from a junction is already
    // settled. With a tool-change position there are no junctions, so every tool comes to the
    // branches below.
    if (fixedEnd != None) {
        problem.FixEnd(fixedEnd);
    } else if (frame.LookAhead && !last) {
        problem.SetEndCost(frame.Ends.ToolChangeAt ? MovesTo(points, *frame.Ends.ToolChangeAt, frame.Cost)
                                                   : CheapestMoves(points, tools[t + 1].Points, frame.Cost));
    } else if (frame.LookAhead && frame.Ends.Park) {
        problem.SetEndCost(MovesTo(points, *frame.Ends.Park, frame.Cost));
    }
    return problem;
}

// One object serves all groups at once. Only Paths and TimedOut are written, and a group touches
// just the slots of its own tools and its own number, so no lock is needed. TimedOut holds char
// because vector<bool> packs its elements together, and two groups writing neighbouring flags
// would race.
struct GroupWork {
    const std::vector<ToolPoints>& Tools;
    const std::vector<std::size_t>& Starts;
    const std::vector<uint32_t>& Junctions;
    const JobFrame& Frame;
    const PathSolver& Solve;
    std::vector<std::vector<uint32_t>>& Paths; // by tool
    std::vector<char>& TimedOut;               // by group

    // The tools of group g one after another, each from where the previous ended.
    void operator()(std::size_t g) const
    {
        const std::size_t end = GroupEnd(Starts, g, Tools.size());
        Point at = Frame.Ends.Start;
        if (g > 0) {
            // The previous group may still be running, so its end is read from the junction, not
            // from its path. The two agree only if the solver keeps to the fixed end.
            at = Frame.Ends.ToolChangeAt ? *Frame.Ends.ToolChangeAt : Tools[Starts[g] - 1].Points[Junctions[g]];
        }
        for (std::size_t t = Starts[g]; t < end; ++t) {
            const uint32_t fixedEnd = t + 1 == end && g + 1 < Starts.size() ? Junctions[g + 1] : None;
            const PathProblem problem = ToolProblem(Tools, t, at, Frame, fixedEnd);
            SearchBudget budget;
            budget.Deadline = Frame.Deadline;
            // Threads are shared out among the groups that can run together: 8 threads and 3
            // groups give 2 each, 4 threads and 10 groups give 1, and a setting of 0 still gives
            // 1.
            budget.Threads = std::max(1u, Frame.Threads / static_cast<unsigned>(std::min<std::size_t>(
                                                              Starts.size(), std::max(Frame.Threads, 1u))));
            Paths[t] = Solve(problem, budget);
            TimedOut[g] = static_cast<char>(TimedOut[g] != 0 || budget.TimedOut);
            if (Frame.Ends.ToolChangeAt) {
                at = *Frame.Ends.ToolChangeAt;
            } else if (!Paths[t].empty()) {
                at = Tools[t].Points[Paths[t].back()];
            }
        }
    }
};

} // namespace

std::vector<ToolPoints> DistinctPointsByTool(std::span<const OrderHole> holes)
{
    std::vector<uint32_t> sorted(holes.size());
    std::iota(sorted.begin(), sorted.end(), 0u);
    // The index as last key keeps holes at one position in input order and makes the result
    // unique. Holes 0 at (5,5), 1 at (3,3) and 2 at (5,5) of one tool give the points (3,3), (5,5)
    // with the holes {1}, {0, 2}.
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

std::vector<double> CheapestMoves(std::span<const Point> from, std::span<const Point> to, const MoveCost& cost)
{
    // The nearest in a straight line is the cheapest for travel; for time
    // near enough among the few nearest.
    const IdLists nearest = NearestTo(to, from, cost.IsTime() ? 8 : 1);
    std::vector<double> cheapest(from.size(), 0.0);
    for (std::size_t i = 0; i < from.size(); ++i) {
        const auto near = nearest.Of(i);
        // Starts from a real move, as the initial zero would win every minimum. This is why `to`
        // must not be empty.
        cheapest[i] = cost(from[i], to[near[0]]);
        for (const uint32_t w : near) {
            cheapest[i] = std::min(cheapest[i], cost(from[i], to[w]));
        }
    }
    return cheapest;
}

std::vector<double> MovesTo(std::span<const Point> from, Point to, const MoveCost& cost)
{
    std::vector<double> costs(from.size());
    std::transform(from.begin(), from.end(), costs.begin(), [&](const Point& p) { return cost(p, to); });
    return costs;
}

uint32_t EndTowards(std::span<const Point> from, std::span<const Point> to, Point began, const MoveCost& cost)
{
    const std::vector<double> cheapest = CheapestMoves(from, to, cost);
    const double least = *std::min_element(cheapest.begin(), cheapest.end());
    uint32_t best = None;
    for (uint32_t v = 0; v < cheapest.size(); ++v) {
        // Exact comparison works here because `least` is one of these very values. With costs {4,
        // 2, 2} and distances {1, 5, 9} from `began`, point 1 is taken first and point 2 then
        // replaces it; on a full tie the lower index stays.
        if (cheapest[v] == least && (best == None || cost(began, from[v]) > cost(began, from[best]))) {
            best = v;
        }
    }
    return best;
}

OrderResult OrderToolByTool(std::span<const OrderHole> holes, const JobFrame& frame, const PathSolver& solve)
{
    const std::vector<ToolPoints> tools = DistinctPointsByTool(holes);
    const std::vector<std::size_t> starts = GroupStarts(tools, frame);
    const std::vector<uint32_t> junctions = GroupJunctions(tools, starts, frame);
    // Both vectors get their full size before the threads start, so no slot moves while a group
    // writes to it.
    std::vector<std::vector<uint32_t>> paths(tools.size());
    std::vector<char> timedOut(starts.size(), 0);
    // The largest groups first; which thread takes which changes nothing.
    std::vector<uint64_t> size(starts.size(), 0);
    for (std::size_t g = 0; g < starts.size(); ++g) {
        for (std::size_t t = starts[g]; t < GroupEnd(starts, g, tools.size()); ++t) {
            size[g] += tools[t].Points.size();
        }
    }
    std::vector<std::size_t> order(starts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return size[a] > size[b]; });
    RunTasks(order, frame.Threads, GroupWork{tools, starts, junctions, frame, solve, paths, timedOut});
    OrderResult result;
    result.Order.reserve(holes.size());
    // Joined by tool number, whatever order the groups finished in.
    for (std::size_t t = 0; t < tools.size(); ++t) {
        for (uint32_t p : paths[t]) {
            result.Order.insert(result.Order.end(), tools[t].Holes[p].begin(), tools[t].Holes[p].end());
        }
    }
    result.TimedOut = std::find(timedOut.begin(), timedOut.end(), 1) != timedOut.end();
    return result;
}

double OrderCost(std::span<const OrderHole> holes, std::span<const uint32_t> order, const JobFrame& frame)
{
    double cost = 0.0;
    WalkJob(
        order.size(), frame.Ends,
        [&](std::size_t i) {
            return Point{static_cast<double>(holes[order[i]].X), static_cast<double>(holes[order[i]].Y)};
        },
        [&](std::size_t i) { return holes[order[i]].Tool; },
        [&](Point from, Point to, std::size_t) { cost += frame.Cost(from, to); });
    return cost;
}

std::vector<uint32_t> ExactPath(const PathProblem& problem)
{
    std::vector<uint32_t> order(problem.Holes());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<uint32_t> best = order;
    double bestCost = -1.0;
    do {
        // In a do-while loop `continue` goes to the condition, so the next permutation is still
        // made.
        if (problem.FixedEnd() != None && order.back() != problem.FixedEnd()) {
            continue;
        }
        const double cost = problem.PathCost(order);
        // The negative start value means that no order has been costed yet. The small margin keeps
        // rounding from replacing an equally cheap earlier order.
        if (bestCost < 0.0 || cost < bestCost - 1e-9) {
            bestCost = cost;
            best = order;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

} // namespace tarvolk::order
