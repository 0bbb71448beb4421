#include "bench/PeerOrders.h"

#include "tools/tarvolk/order/Construction.h"
#include "tools/tarvolk/order/ToolPaths.h"

namespace tarvolk::order {

namespace {

std::vector<uint32_t> HolesOf(const PathProblem& problem, const Tour& tour)
{
    std::vector<uint32_t> path = tour.Walk(problem.Start(), problem.Dummy());
    return {path.begin() + 1, path.end() - 1};
}

auto Forever() { return std::chrono::steady_clock::time_point::max(); }

} // namespace

std::vector<uint32_t> NearestNeighbourOrder(std::span<const OrderHole> holes)
{
    return OrderToolByTool(holes, Forever(), false,
                           [](const PathProblem& problem, SearchBudget&) {
                               const Tour tour(NearestNeighbourTour(problem));
                               return HolesOf(problem, tour);
                           })
        .Order;
}

std::vector<uint32_t> TwoOptOrder(std::span<const OrderHole> holes)
{
    return OrderToolByTool(holes, Forever(), false,
                           [](const PathProblem& problem, SearchBudget& budget) {
                               Tour tour(NearestNeighbourTour(problem));
                               if (problem.Holes() >= 4) {
                                   const NeighbourLists neighbours(problem.Points(), 10);
                                   LocalSearch search(problem, neighbours, tour, false);
                                   budget.Visits = ~0ull;
                                   search.PushAll();
                                   search.Run(budget);
                               }
                               return HolesOf(problem, tour);
                           })
        .Order;
}

} // namespace tarvolk::order
