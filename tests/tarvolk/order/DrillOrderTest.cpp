#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/LowerBound.h"
#include "bench/PeerOrders.h"
#include "tools/tarvolk/order/DrillOrder.h"
#include "tools/tarvolk/order/ToolPaths.h"

namespace tarvolk::order {
namespace {

using Holes = std::vector<OrderHole>;

Holes Random(std::size_t count, int32_t side, int32_t tools, uint32_t seed)
{
    std::mt19937 random(seed);
    Holes holes;
    for (std::size_t i = 0; i < count; ++i) {
        const auto x = static_cast<int32_t>(random() % static_cast<uint32_t>(side));
        const auto y = static_cast<int32_t>(random() % static_cast<uint32_t>(side));
        holes.push_back({x, y, static_cast<int32_t>(random() % static_cast<uint32_t>(tools)) + 1});
    }
    return holes;
}

Holes Grid(int32_t columns, int32_t rows, int32_t pitch, int32_t tool)
{
    Holes holes;
    for (int32_t i = 0; i < columns * rows; ++i) {
        holes.push_back({(i * 7 % columns) * pitch, (i / columns) * pitch, tool}); // listed out of order
    }
    return holes;
}

struct Case {
    std::string Name;
    Holes Points;
};

std::vector<Case> Cases()
{
    Holes duplicates = Random(40, 2000, 2, 5);
    duplicates.insert(duplicates.end(), duplicates.begin(), duplicates.begin() + 20);
    Holes panel = Grid(12, 9, 254, 2);
    const Holes vias = Random(300, 8000, 1, 9);
    panel.insert(panel.end(), vias.begin(), vias.end());
    return {{"none", {}},
            {"one", {{500, -300, 4}}},
            {"all at one point", Holes(25, {1000, 1000, 1})},
            {"duplicates", duplicates},
            {"a line", Grid(50, 1, 100, 1)},
            {"tools listed descending", Random(200, 5000, 6, 1)},
            {"negative coordinates", Random(100, 4000, 1, 2)},
            {"rows and vias", panel},
            {"random", Random(3000, 50000, 3, 3)}};
}

std::vector<uint32_t> Finished(const OrderResult& result)
{
    EXPECT_FALSE(result.TimedOut);
    return result.Order;
}

// What the moves of the holes in this order cost by what the options
// minimise, from their start by their tool change to their park.
double CostOf(const Holes& holes, const std::vector<uint32_t>& order, const OrderOptions& options)
{
    return OrderCost(holes, order, FrameOf(options));
}

Position At(double x, double y) { return {Millimetres(x), Millimetres(y)}; }

// Every order: each hole exactly once, tools never going back, the same
// order on every run (the shortest given time enough to finish, as on a
// slow machine or under the sanitizers).
TEST(DrillOrder, EveryOrderIsAPermutationWithToolsAscendingAndRepeatable)
{
    const std::vector<std::pair<std::string, std::function<std::vector<uint32_t>(const Holes&)>>> orders = {
        {"shortest", [](const Holes& h) { return Finished(ShortestOrder(h, {.Seconds = 600})); }},
        {"shortest, rows kept",
         [](const Holes& h) { return Finished(ShortestOrder(h, {.Seconds = 600, .KeepRuns = true})); }},
        {"shortest, tools in groups",
         [](const Holes& h) { return Finished(ShortestOrder(h, {.Seconds = 600, .GroupHoles = 30})); }},
        {"shortest, in regions",
         [](const Holes& h) { return Finished(ShortestOrder(h, {.Seconds = 600, .RegionHoles = 20})); }},
        {"shortest, in regions, rows kept",
         [](const Holes& h) {
             return Finished(ShortestOrder(h, {.Seconds = 600, .KeepRuns = true, .RegionHoles = 20}));
         }},
        {"by-tool", [](const Holes& h) { return ByToolOrder(h); }},
        {"nearest neighbour", [](const Holes& h) { return NearestNeighbourOrder(h); }},
        {"2-opt", [](const Holes& h) { return TwoOptOrder(h); }}};
    for (const Case& c : Cases()) {
        for (const auto& [name, order] : orders) {
            SCOPED_TRACE(c.Name + ", " + name);
            const std::vector<uint32_t> first = order(c.Points);
            std::vector<uint32_t> sorted = first;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted.size(), c.Points.size());
            for (uint32_t i = 0; i < sorted.size(); ++i) {
                ASSERT_EQ(sorted[i], i);
            }
            for (std::size_t i = 1; i < first.size(); ++i) {
                ASSERT_LE(c.Points[first[i - 1]].Tool, c.Points[first[i]].Tool) << "at " << i;
            }
            EXPECT_EQ(order(c.Points), first);
        }
    }
}

TEST(DrillOrder, HolesAtOnePositionAreDrilledOneAfterAnother)
{
    Holes holes = Random(60, 3000, 1, 7);
    holes.push_back(holes[10]);
    holes.push_back(holes[10]);
    const std::vector<uint32_t> order = ShortestOrder(holes).Order;
    const auto at = std::find(order.begin(), order.end(), 10u) - order.begin();
    ASSERT_LE(at + 2, static_cast<std::ptrdiff_t>(order.size()) - 1);
    EXPECT_EQ(order[static_cast<std::size_t>(at + 1)], 60u);
    EXPECT_EQ(order[static_cast<std::size_t>(at + 2)], 61u);
}

// A grid whose first hole is at the origin: no path is shorter than one
// pitch per further hole, and a path through the rows achieves it.
TEST(DrillOrder, FindsTheKnownOptimumOfAGrid)
{
    for (const auto& [columns, rows] : {std::pair(10, 7), std::pair(3, 3), std::pair(25, 4), std::pair(9, 9)}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        const Holes grid = Grid(columns, rows, 254, 1);
        EXPECT_NEAR(PathLength(grid, ShortestOrder(grid, {.Minimise = Metric::Distance}).Order),
                    (columns * rows - 1) * 254.0, 1e-6);
    }
}

// A shortest path and a bound on every path can only meet from either side;
// on random holes they meet within a few per cent, in travel and in time,
// with the tool change and the park as well.
TEST(DrillOrder, ShortestComesCloseToTheLowerBoundAndBeatsItsPeers)
{
    OrderOptions distance{.Minimise = Metric::Distance};
    OrderOptions time;
    OrderOptions moving = time;
    moving.Machine.ToolChangeAt = At(0, 400);
    moving.Machine.Park = At(300, 0);
    for (const auto& [count, tools] : {std::pair(600, 1), std::pair(900, 3)}) {
        const Holes holes = Random(static_cast<std::size_t>(count), 30000, tools, 11);
        for (const auto& [name, options] : {std::pair("travel", distance), std::pair("time", time),
                                            std::pair("time, tool change and park", moving)}) {
            SCOPED_TRACE(std::to_string(count) + " holes, " + std::to_string(tools) + " tools, " + name);
            const double shortest = CostOf(holes, ShortestOrder(holes, options).Order, options);
            const double bound = JobLowerBound(holes, options).Cost;
            EXPECT_LE(bound, shortest);
            EXPECT_LT(shortest, 1.06 * bound);
            EXPECT_LT(shortest, CostOf(holes, TwoOptOrder(holes), options));
        }
        EXPECT_LT(PathLength(holes, TwoOptOrder(holes)), PathLength(holes, NearestNeighbourOrder(holes)));
    }
}

// The cheapest order of a small job, by trying every order of every tool.
double BestCost(const Holes& holes, const OrderOptions& options)
{
    std::vector<std::vector<uint32_t>> tools;
    for (uint32_t i : ByToolOrder(holes)) {
        if (tools.empty() || holes[tools.back().front()].Tool != holes[i].Tool) {
            tools.emplace_back();
        }
        tools.back().push_back(i);
    }
    double best = -1;
    std::vector<uint32_t> order;
    std::function<void(std::size_t)> next = [&](std::size_t t) {
        if (t == tools.size()) {
            const double cost = CostOf(holes, order, options);
            best = best < 0 || cost < best ? cost : best;
            return;
        }
        std::vector<uint32_t> tool = tools[t];
        do {
            order.insert(order.end(), tool.begin(), tool.end());
            next(t + 1);
            order.resize(order.size() - tool.size());
        } while (std::next_permutation(tool.begin(), tool.end()));
    };
    next(0);
    return best;
}

// On jobs small enough to try every order: the bound is never above the
// best order, and the shortest order is never below it (and seldom above).
TEST(DrillOrder, TheBoundIsNeverAboveTheBestOrder)
{
    OrderOptions moving;
    moving.Machine.ToolChangeAt = At(0, 100);
    moving.Machine.Park = At(100, 0);
    OrderOptions slowY;
    slowY.Machine.Y = {120, 900};
    int found = 0;
    for (uint32_t seed = 0; seed < 8; ++seed) {
        Holes holes = Random(12, 10000, 1, 100 + seed);
        for (std::size_t i = 0; i < holes.size(); ++i) {
            holes[i].Tool = static_cast<int32_t>(i % 3) + 1; // 3 tools of 4 holes
        }
        for (const OrderOptions& options :
             {OrderOptions{.Minimise = Metric::Distance}, OrderOptions{}, moving, slowY}) {
            const double best = BestCost(holes, options);
            const double shortest = CostOf(holes, ShortestOrder(holes, options).Order, options);
            EXPECT_LE(JobLowerBound(holes, options).Cost, best * (1 + 1e-12)) << "seed " << seed;
            EXPECT_GE(shortest, best * (1 - 1e-12)) << "seed " << seed;
            found += shortest <= best * (1 + 1e-9) ? 1 : 0;
        }
    }
    EXPECT_GE(found, 24) << "of 32 jobs the shortest order found the best in " << found;
}

// Minimising the machine's time and minimising travel are not the same:
// each order is the better by its own measure.
TEST(DrillOrder, EachMetricWinsByItsOwnMeasure)
{
    const Holes holes = Random(1500, 20000, 2, 31); // 200 mm square
    const OrderOptions time;
    const OrderOptions distance{.Minimise = Metric::Distance};
    const std::vector<uint32_t> byTime = ShortestOrder(holes, time).Order;
    const std::vector<uint32_t> byDistance = ShortestOrder(holes, distance).Order;
    EXPECT_LT(CostOf(holes, byTime, time), CostOf(holes, byDistance, time));
    EXPECT_LT(CostOf(holes, byDistance, distance), CostOf(holes, byTime, distance));
}

// A path that knows where the machine changes tools and parks ends each
// tool near there, and costs less than one that does not, counted with the
// moves there.
TEST(DrillOrder, PathsEndTowardsTheToolChangeAndThePark)
{
    const Holes holes = Random(1200, 30000, 4, 41);
    for (const auto& [changeAt, park] : {std::pair(std::optional(At(0, 300)), std::optional<Position>()),
                                         std::pair(std::optional<Position>(), std::optional(At(300, 300))),
                                         std::pair(std::optional(At(150, -20)), std::optional(At(0, 0)))}) {
        OrderOptions knowing;
        knowing.Machine.ToolChangeAt = changeAt;
        knowing.Machine.Park = park;
        const double aware = CostOf(holes, ShortestOrder(holes, knowing).Order, knowing);
        const double unaware = CostOf(holes, ShortestOrder(holes).Order, knowing);
        EXPECT_LT(aware, unaware) << (changeAt ? "tool change " : "") << (park ? "park" : "");
    }
}

// Groups of tools, the regions of a large tool and tools that change at a
// fixed position are solved at the same time: the order is the same on any
// number of threads.
TEST(DrillOrder, TheOrderIsTheSameOnAnyNumberOfThreads)
{
    // Time never cuts a run short (a sanitizer's build on a loaded machine is
    // slow): a run cut short would end where the clock said, not the moves.
    OrderOptions groups{.Seconds = 600, .GroupHoles = 500};
    OrderOptions regions{.Seconds = 600, .RegionHoles = 150};
    OrderOptions changing{.Seconds = 600};
    changing.Machine.ToolChangeAt = At(150, 0);
    changing.Machine.Park = At(0, 0);
    const std::pair<Holes, OrderOptions> cases[] = {{Random(4000, 30000, 8, 21), groups},
                                                    {Random(3000, 30000, 1, 22), regions},
                                                    {Random(3000, 30000, 6, 23), changing}};
    for (const auto& [holes, options] : cases) {
        OrderOptions one = options;
        one.Threads = 1;
        const std::vector<uint32_t> reference = Finished(ShortestOrder(holes, one));
        for (const unsigned threads : {2u, 3u, 8u}) {
            OrderOptions many = options;
            many.Threads = threads;
            EXPECT_EQ(Finished(ShortestOrder(holes, many)), reference) << threads << " threads";
        }
    }
}

int StepChanges(const Holes& holes, const std::vector<uint32_t>& order)
{
    int changes = 0;
    for (std::size_t i = 2; i < order.size(); ++i) {
        const OrderHole& a = holes[order[i - 2]];
        const OrderHole& b = holes[order[i - 1]];
        const OrderHole& c = holes[order[i]];
        changes += (c.X - b.X != b.X - a.X || c.Y - b.Y != b.Y - a.Y) ? 1 : 0;
    }
    return changes;
}

// Rows kept whole: a package's two rows, and a via array, are each drilled
// row by row (or column by column), so that a repeat line says each row;
// the array's path is still the shortest.
TEST(DrillOrder, RowsOfEqualPitchStayRunsWhenKept)
{
    Holes package;
    for (int32_t i = 0; i < 20; ++i) {
        package.push_back({5000 + ((i * 7) % 20) * 254, 2000, 1});
        package.push_back({5000 + ((i * 3) % 20) * 254, 3524, 1});
    }
    EXPECT_EQ(StepChanges(package, ShortestOrder(package, {.KeepRuns = true}).Order), 2);
    const Holes grid = Grid(16, 12, 127, 1);
    const std::vector<uint32_t> kept = ShortestOrder(grid, {.KeepRuns = true}).Order;
    const int changes = StepChanges(grid, kept); // two a row: one step over, and back
    EXPECT_TRUE(changes == 2 * (12 - 1) || changes == 2 * (16 - 1)) << changes;
    EXPECT_NEAR(PathLength(grid, kept), (16 * 12 - 1) * 127.0, 1e-6);
}

TEST(DrillOrder, ATimeLimitCutsTheWorkShortButStillOrdersEveryHole)
{
    const Holes holes = Random(20000, 100000, 2, 4);
    const OrderResult result = ShortestOrder(holes, {.Seconds = 1e-6});
    EXPECT_TRUE(result.TimedOut);
    std::vector<uint32_t> sorted = result.Order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), holes.size());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    EXPECT_FALSE(ShortestOrder(Random(300, 5000, 2, 4)).TimedOut);
}

} // namespace
} // namespace tarvolk::order
