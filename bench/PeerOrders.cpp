/*
 * Both orders go through OrderToolByTool, which calls the given callback with a path problem; the
 * callback answers with the visiting order read between Start and Dummy. They differ only in
 * whether a local search reworks the nearest neighbour tour before it is read.
 */
#include "bench/PeerOrders.h"

#include "tools/tarvolk/order/Construction.h"
#include "tools/tarvolk/order/ToolPaths.h"

namespace tarvolk::order {

std::vector<uint32_t> NearestNeighbourOrder(std::span<const OrderHole> holes)
{
    return OrderToolByTool(holes, {},
                           [](const PathProblem& problem, SearchBudget&) {
                               const Tour tour(NearestNeighbourTour(problem));
                               return tour.Between(problem.Start(), problem.Dummy());
                           })
        .Order;
}

std::vector<uint32_t> TwoOptOrder(std::span<const OrderHole> holes)
{
    return OrderToolByTool(holes, {},
                           [](const PathProblem& problem, SearchBudget& budget) {
                               Tour tour(NearestNeighbourTour(problem));
                               // With three holes or fewer the nearest neighbour tour is returned
                               // as built, with no neighbour lists or search.
                               if (problem.Holes() >= 4) {
                                   const NeighbourLists neighbours(problem.Points(), 10);
                                   LocalSearch search(problem, neighbours, tour, {.OrOpt = false, .ThreeOpt = false});
                                   // Overwrites the budget handed in with the largest unsigned
                                   // value, so the visit count does not cut Run short.
                                   budget.Visits = ~0ull;
                                   search.PushAll();
                                   search.Run(budget);
                               }
                               return tour.Between(problem.Start(), problem.Dummy());
                           })
        .Order;
}

} // namespace tarvolk::order
