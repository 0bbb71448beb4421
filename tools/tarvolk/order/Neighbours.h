// Each point's nearest other points, found by distance with a k-d tree and
// kept cheapest move first (ties by index), with the cost of each move.
// Moves are only tried towards these candidates. The queries are shared out
// to threads; what they find does not depend on how many.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/tarvolk/order/MoveCost.h"

namespace tarvolk::order {

// Lists of ids, one after another: list i is Ids[Begin[i] .. Begin[i + 1]).
struct IdLists {
    std::vector<uint32_t> Begin{0};
    std::vector<uint32_t> Ids;
    std::span<const uint32_t> Of(std::size_t i) const { return {Ids.data() + Begin[i], Ids.data() + Begin[i + 1]}; }
    std::size_t Count() const { return Begin.size() - 1; }
};

// The `count` nearest of `ids` to each of `ids` (itself left out), as ids,
// nearest first.
IdLists NearestAmong(std::span<const Point> points, std::span<const uint32_t> ids, uint32_t count,
                     unsigned threads = 1);

// The `count` nearest of `points` to each of `queries`, nearest first, as
// indices into `points`.
IdLists NearestTo(std::span<const Point> points, std::span<const Point> queries, uint32_t count, unsigned threads = 1);

class NeighbourLists {
public:
    NeighbourLists(std::span<const Point> points, uint32_t count, const MoveCost& cost = {}, unsigned threads = 1);

    std::span<const uint32_t> Of(uint32_t v) const
    {
        if (v + 1 >= begin_.size()) {
            return {};
        }
        return {list_.data() + begin_[v], list_.data() + begin_[v + 1]};
    }
    // The costs of the moves to them, in the same order.
    std::span<const double> CostsOf(uint32_t v) const
    {
        if (v + 1 >= begin_.size()) {
            return {};
        }
        return {cost_.data() + begin_[v], cost_.data() + begin_[v + 1]};
    }
    // Gives each of `ids` its `count` nearest among `ids` as well: points
    // far apart (the ends of the long edges between clusters) become each
    // other's candidates.
    void Extend(std::span<const Point> points, std::span<const uint32_t> ids, uint32_t count);

private:
    void Build(std::span<const Point> points, IdLists lists);
    MoveCost move_;
    unsigned threads_;
    std::vector<uint32_t> begin_;
    std::vector<uint32_t> list_;
    std::vector<double> cost_;
};

} // namespace tarvolk::order
