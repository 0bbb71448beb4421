// The order in which a job's holes are drilled. The library writes holes as
// it is given them, so the order is the host's to choose: tools in
// ascending order, and each tool's holes as an open path that starts where
// the previous tool ended (the first at the start, or each at the
// tool-change position) and costs the machine as little time (or travel)
// as can be found.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "tools/tarvolk/lengths/Lengths.h"
#include "tools/tarvolk/order/MachineModel.h"
#include "tools/tarvolk/order/MoveCost.h"
#include "tools/tarvolk/order/SearchMoves.h"

namespace tarvolk::order {

// One hole in the library's integer units; a smaller Tool is drilled first
// (the command numbers its tools in ascending diameter).
struct OrderHole {
    int32_t X;
    int32_t Y;
    int32_t Tool;
};

struct OrderOptions {
    // What the order minimises: the machine's time by its model, or travel.
    Metric Minimise = Metric::Time;
    MachineModel Machine{};
    Resolution Units{}; // of the holes' coordinates
    // Wall-clock limit of the whole optimisation. Typical boards finish long
    // before it; only when it triggers can the result depend on the machine.
    double Seconds = 5.0;
    // Keep rows of equal pitch whole, in order, so that repeat codes can say
    // them in one line: worth it only when the program uses repeat codes.
    bool KeepRuns = false;
    // How much dearer (a fraction) a tool's path may become to keep them:
    // the cheapest path seldom follows whole rows, and a row broken in two
    // costs a line more, so a little time or travel buys many bytes.
    double RunAllowance = 0.02;
    // The moves of the local search.
    SearchMoves Moves{};
    // Kicks of the perturbation phase: so many per hole, at most MaxKicks a
    // tool. The work is bounded by this count, not by time, so the result
    // does not depend on the machine.
    uint32_t KicksPerHole = 20;
    uint32_t MaxKicks = 25000;
    // And at most so many for the whole job, shared by the tools as their
    // holes are: 200 tools of 1000 holes would take 4 million kicks, eight
    // times the time limit, and be cut short. Jobs of up to 5000 holes never
    // reach it.
    uint64_t MaxJobKicks = 100000;
    // Tools are solved in groups of at least this many holes at the same
    // time (see ToolPaths.h; 0: one after another), a tool of four times
    // RegionHoles or more in regions of about so many (Regions.h; 0: never),
    // on this many threads (0: the machine's cores). The order does not
    // depend on the threads.
    uint64_t GroupHoles = 5000;
    uint32_t RegionHoles = 20000;
    unsigned Threads = 0;
};

struct OrderResult {
    std::vector<uint32_t> Order; // indices into the holes, a permutation
    bool TimedOut = false;       // the time limit cut the optimisation short
};

// The order the command calls "shortest".
OrderResult ShortestOrder(std::span<const OrderHole> holes, const OrderOptions& options = {});

// The holes as listed.
std::vector<uint32_t> AsGivenOrder(std::span<const OrderHole> holes);

// Grouped by tool in ascending order, as listed within a tool: positions in
// `holes` of any kind of hole, toolOf(hole) telling its tool.
template <class Hole, class ToolOf> std::vector<uint32_t> ByToolOrder(std::span<const Hole> holes, ToolOf toolOf)
{
    std::vector<uint32_t> order(holes.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return toolOf(holes[a]) < toolOf(holes[b]); });
    return order;
}

std::vector<uint32_t> ByToolOrder(std::span<const OrderHole> holes);

// Travel from the origin through the holes in this order, in the holes' units.
double PathLength(std::span<const OrderHole> holes, std::span<const uint32_t> order);

} // namespace tarvolk::order
