// Kicks that take the tour out of its local optimum: a double bridge over
// two short consecutive segments (a b c d -> a c b d), repaired by the local
// search and kept only if the tour became shorter. The kicks come from a
// fixed-seed generator, so the same tour gets the same kicks.
#pragma once

#include <cstdint>

#include "tools/tarvolk/order/LocalSearch.h"

namespace tarvolk::order {

void Perturb(const PathProblem& problem, LocalSearch& search, const Tour& tour, uint64_t kicks, SearchBudget& budget);

} // namespace tarvolk::order
