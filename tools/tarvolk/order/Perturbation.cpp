/*
 * Each kick draws a spot on the tour, swaps two short neighbouring segments there through the
 * local search's own moves, and lets the search repair the damage. Recording begins before the
 * swap, so one TakeBack undoes swap and repair together.
 */
#include "tools/tarvolk/order/Perturbation.h"

#include <algorithm>

namespace tarvolk::order {

namespace {

// splitmix64: small, fast, and the same sequence everywhere.
class Random {
public:
    uint32_t Below(uint32_t bound)
    {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<uint32_t>(z % bound);
    }

private:
    uint64_t state_ = 0x5EED5EED5EED5EEDull;
};

uint32_t Advance(const Tour& tour, uint32_t v, uint32_t steps)
{
    for (uint32_t i = 0; i < steps; ++i) {
        v = tour.Next(v);
    }
    return v;
}

} // namespace

void Perturb(const PathProblem& problem, LocalSearch& search, const Tour& tour, uint64_t kicks, SearchBudget& budget)
{
    const uint32_t n = tour.Size();
    // Keeps a, both segments and d1 from overlapping, which takes up to 2 * longest + 2 nodes: n =
    // 5 gives 1 and uses 4 nodes, n = 4 gives 0 and no kick.
    const uint32_t longest = std::min<uint32_t>(10, (n - 2) / 3);
    if (longest < 1) {
        return;
    }
    Random random;
    search.LimitReversals(1000);
    for (uint64_t k = 0; k < kicks && !budget.Spent(); ++k) {
        const uint32_t a = random.Below(n);
        const uint32_t b1 = tour.Next(a);
        const uint32_t bl = Advance(tour, b1, random.Below(longest));
        const uint32_t c1 = tour.Next(bl);
        const uint32_t cl = Advance(tour, c1, random.Below(longest));
        const uint32_t d1 = tour.Next(cl);
        if (problem.IsFixed(a, b1) || problem.IsFixed(bl, c1) || problem.IsFixed(cl, d1)) {
            continue;
        }
        const double added = problem.Cost(a, c1) + problem.Cost(cl, b1) + problem.Cost(bl, d1) - problem.Cost(a, b1) -
                             problem.Cost(bl, c1) - problem.Cost(cl, d1);
        search.StartRecording();
        // Reversing both segments as one swaps them but turns each round; the next two moves turn
        // them back.
        search.Move(a, b1, cl, d1);  // a cl..c1 bl..b1 d1
        search.Move(a, cl, c1, bl);  // a c1..cl bl..b1 d1
        search.Move(cl, bl, b1, d1); // a c1..cl b1..bl d1
        const double gained = search.Run(budget);
        // If the swap added 5 and the search gained 7, the tour is 2 shorter and stays.
        if (gained - added > problem.CostOfMove().Tolerance()) {
            search.StartRecording(); // keep it
        } else {
            search.TakeBack();
        }
        // The kick itself costs a visit too; the test keeps the count from going below 0.
        budget.Visits -= budget.Visits > 0 ? 1 : 0;
    }
}

} // namespace tarvolk::order
