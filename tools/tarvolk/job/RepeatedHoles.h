// Holes of one tool on one spot in the driver's units, found in one pass
// over the holes with a table of the spots seen: a copy of an input, a hole
// list and a drill file that both hold a hole, slot hits closer than a unit.
#pragma once

#include <cstddef>
#include <span>

#include "hostkit/Job.h"

namespace tarvolk {

struct RepeatedHoles {
    std::size_t Count = 0;    // holes on the spot of an earlier one of their tool
    std::size_t First = 0;    // the first of them, in the holes' order
    std::size_t Original = 0; // the earliest hole on First's spot
};

RepeatedHoles FindRepeatedHoles(std::span<const hostkit::JobHole> holes);

} // namespace tarvolk
