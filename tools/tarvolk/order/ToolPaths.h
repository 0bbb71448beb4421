// The frame every order shares: tools in ascending order, each tool's
// distinct positions handed to a path solver as one open path from where
// the previous tool ended, holes at the same position drilled together.
#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <vector>

#include "tools/tarvolk/order/DrillOrder.h"
#include "tools/tarvolk/order/LocalSearch.h"
#include "tools/tarvolk/order/PathProblem.h"

namespace tarvolk::order {

// Returns the holes of the problem (0 .. Holes-1) in path order.
using PathSolver = std::function<std::vector<uint32_t>(const PathProblem&, SearchBudget&)>;

// With lookAhead, ending a tool's path costs the distance from its last hole
// to the next tool's nearest hole, so that the path ends where the next begins.
OrderResult OrderToolByTool(std::span<const OrderHole> holes, std::chrono::steady_clock::time_point deadline,
                            bool lookAhead, const PathSolver& solve);

// One tool's distinct positions, each with the holes (input indices) there.
struct ToolPoints {
    int32_t Tool = 0;
    std::vector<Point> Points;
    std::vector<std::vector<uint32_t>> Holes;
};

std::vector<ToolPoints> DistinctPointsByTool(std::span<const OrderHole> holes);

// For each point of `from`, the distance to the nearest of `to` (not empty).
std::vector<double> NearestDistances(const std::vector<Point>& from, const std::vector<Point>& to);

// The shortest path through at most a few holes, by trying every order.
std::vector<uint32_t> ExactPath(const PathProblem& problem);
constexpr uint32_t ExactPathLimit = 7;

} // namespace tarvolk::order
