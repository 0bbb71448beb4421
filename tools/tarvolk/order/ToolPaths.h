// The frame every order shares: tools in ascending order, each tool's
// distinct positions handed to a path solver as one open path, holes at the
// same position drilled together.
//
// A tool's path begins where the previous one ended, or at the tool-change
// position where there is one. Tools are solved in groups of consecutive
// tools that run at the same time on several threads: the last tool of a
// group ends at the hole chosen for it beforehand (the one from which the
// next tool's nearest hole is cheapest to reach), and the next group begins
// there. Groups are made by hole counts alone, so the order does not depend
// on the number of threads; where the machine changes tools at a fixed
// position every tool is a group of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "tools/tarvolk/order/DrillOrder.h"
#include "tools/tarvolk/order/JobWalk.h"
#include "tools/tarvolk/order/LocalSearch.h"
#include "tools/tarvolk/order/PathProblem.h"

namespace tarvolk::order {

// Returns the holes of the problem (0 .. Holes-1) in path order.
using PathSolver = std::function<std::vector<uint32_t>(const PathProblem&, SearchBudget&)>;

struct JobFrame {
    MoveCost Cost;
    WalkEnds<Point> Ends{{0.0, 0.0}, {}, {}};
    // Ending a tool's path costs the way on: to the next tool's nearest
    // hole, the tool-change position or the park. Without it paths end
    // anywhere.
    bool LookAhead = false;
    // A group is closed once it has this many holes (0: the job is one group).
    uint64_t GroupHoles = 0;
    unsigned Threads = 1;
    std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
};

// The frame of a shortest order for these options, in the holes' units.
JobFrame FrameOf(const OrderOptions& options);

OrderResult OrderToolByTool(std::span<const OrderHole> holes, const JobFrame& frame, const PathSolver& solve);

// What the moves of the holes in this order cost by the frame: from its
// start, by its tool change, to its park.
double OrderCost(std::span<const OrderHole> holes, std::span<const uint32_t> order, const JobFrame& frame);

// One tool's distinct positions, each with the holes (input indices) there.
struct ToolPoints {
    int32_t Tool = 0;
    std::vector<Point> Points;
    std::vector<std::vector<uint32_t>> Holes;
};

std::vector<ToolPoints> DistinctPointsByTool(std::span<const OrderHole> holes);

// For each point of `from`, the cost of the cheapest move to one of `to`
// (not empty): exact for travel, among the eight nearest for time.
std::vector<double> CheapestMoves(std::span<const Point> from, std::span<const Point> to, const MoveCost& cost);

// For each point of `from`, the cost of the move to `to`.
std::vector<double> MovesTo(std::span<const Point> from, Point to, const MoveCost& cost);

// The point of `from` to end a path at that is to go on into `to`: the one
// from which `to` is cheapest to reach; of several such (a panel of like
// boards), the one farthest from where the path began.
uint32_t EndTowards(std::span<const Point> from, std::span<const Point> to, Point began, const MoveCost& cost);

// The cheapest path through at most a few holes, by trying every order.
std::vector<uint32_t> ExactPath(const PathProblem& problem);
constexpr uint32_t ExactPathLimit = 7;

} // namespace tarvolk::order
