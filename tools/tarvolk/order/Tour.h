// A tour as an array of nodes and each node's position in it. A 2-opt move
// reverses the shorter of the two paths it joins, so a move costs at most
// half the tour; which way round the tour then runs does not matter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarvolk::order {

class Tour {
public:
    explicit Tour(std::vector<uint32_t> order);

    uint32_t Size() const { return static_cast<uint32_t>(order_.size()); }
    uint32_t Next(uint32_t v) const { return order_[pos_[v] + 1 == Size() ? 0 : pos_[v] + 1]; }
    uint32_t Prev(uint32_t v) const { return order_[pos_[v] == 0 ? Size() - 1 : pos_[v] - 1]; }
    uint32_t Step(uint32_t v, bool forward) const { return forward ? Next(v) : Prev(v); }
    // b follows a and d follows c, both in the same direction: the edges
    // (a,b) and (c,d) become (a,c) and (b,d).
    void Move(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // How many nodes there are from a to b inclusive, walking one way.
    uint32_t Span(uint32_t a, uint32_t b, bool forward) const
    {
        const uint32_t from = forward ? pos_[a] : pos_[b];
        const uint32_t to = forward ? pos_[b] : pos_[a];
        return (to >= from ? to - from : to + Size() - from) + 1;
    }
    // Whether b lies on the way from a to c, walking one way (a and c included).
    bool InOrder(uint32_t a, uint32_t b, uint32_t c, bool forward) const
    {
        return Span(a, b, forward) <= Span(a, c, forward);
    }
    // What reversing `nodes` consecutive nodes costs: the shorter side is reversed.
    uint32_t ReversalOf(uint32_t nodes) const { return 2 * nodes > Size() ? Size() - nodes : nodes; }
    // How many nodes Move(a, b, c, d) would reverse.
    uint32_t MoveCost(uint32_t a, uint32_t b, uint32_t c) const { return ReversalOf(Span(b, c, Next(a) == b)); }
    // The nodes in tour order from `from`, walking away from `behind`.
    std::vector<uint32_t> Walk(uint32_t from, uint32_t behind) const;
    // The same without `from` and `behind`, its first and last: the holes of
    // a path from its start (from) to the dummy (behind).
    std::vector<uint32_t> Between(uint32_t from, uint32_t behind) const;

private:
    void ReverseForward(uint32_t from, uint32_t to);
    std::vector<uint32_t> order_;
    std::vector<uint32_t> pos_;
};

} // namespace tarvolk::order
