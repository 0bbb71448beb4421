// Each point's nearest other points, nearest first (ties by index), found
// with a k-d tree. Moves are only tried towards these candidates.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/tarvolk/order/PathProblem.h"

namespace tarvolk::order {

// The `count` nearest of `ids` to each of `ids` (itself left out), as ids.
std::vector<std::vector<uint32_t>> NearestAmong(std::span<const Point> points, std::span<const uint32_t> ids,
                                                uint32_t count);

class NeighbourLists {
public:
    NeighbourLists(std::span<const Point> points, uint32_t count);

    std::span<const uint32_t> Of(uint32_t v) const
    {
        if (v + 1 >= begin_.size()) {
            return {};
        }
        return {list_.data() + begin_[v], list_.data() + begin_[v + 1]};
    }
    // The distances to them, in the same order.
    std::span<const double> DistancesOf(uint32_t v) const
    {
        if (v + 1 >= begin_.size()) {
            return {};
        }
        return {distance_.data() + begin_[v], distance_.data() + begin_[v + 1]};
    }
    // Gives each of `ids` its `count` nearest among `ids` as well: points
    // far apart (the ends of the long edges between clusters) become each
    // other's candidates.
    void Extend(std::span<const Point> points, std::span<const uint32_t> ids, uint32_t count);

private:
    void Build(std::span<const Point> points, const std::vector<std::vector<uint32_t>>& lists);
    std::vector<uint32_t> begin_;
    std::vector<uint32_t> list_;
    std::vector<double> distance_;
};

} // namespace tarvolk::order
