// The order in which a job's holes are drilled. The library writes holes as
// it is given them, so the order is the host's to choose: tools in
// ascending order, and each tool's holes as a short open path that starts
// where the previous tool ended (the first at the origin).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarvolk::order {

// One hole in the library's integer units; a smaller Tool is drilled first
// (the command numbers its tools in ascending diameter).
struct OrderHole {
    int32_t X;
    int32_t Y;
    int32_t Tool;
};

struct OrderOptions {
    // Wall-clock limit of the whole optimisation. Typical boards finish long
    // before it; only when it triggers can the result depend on the machine.
    double Seconds = 2.0;
    // Keep rows of equal pitch whole, in order, so that repeat codes can say
    // them in one line: worth it only when the program uses repeat codes.
    bool KeepRuns = false;
    // How much longer (a fraction) a tool's path may become to keep them:
    // the shortest path seldom follows whole rows, and a row broken in two
    // costs a line more, so a little travel buys many bytes.
    double RunAllowance = 0.02;
    // Improve with Or-opt as well as 2-opt.
    bool OrOpt = true;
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
};

struct OrderResult {
    std::vector<uint32_t> Order; // indices into the holes, a permutation
    bool TimedOut = false;       // the time limit cut the optimisation short
};

// The order the command calls "shortest".
OrderResult ShortestOrder(std::span<const OrderHole> holes, const OrderOptions& options = {});

// The holes as listed.
std::vector<uint32_t> AsGivenOrder(std::span<const OrderHole> holes);

// Grouped by tool in ascending order, as listed within a tool.
std::vector<uint32_t> ByToolOrder(std::span<const OrderHole> holes);

// Travel from the origin through the holes in this order, in the holes' units.
double PathLength(std::span<const OrderHole> holes, std::span<const uint32_t> order);

} // namespace tarvolk::order
