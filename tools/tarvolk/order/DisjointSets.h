// Which set each of n elements is in, sets joined two at a time (union-find
// with path halving): the fragments of the greedy tour, the trees of the
// lower bound's Kruskal.
#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

namespace tarvolk::order {

class DisjointSets {
public:
    explicit DisjointSets(uint32_t n) : root_(n) { std::iota(root_.begin(), root_.end(), 0u); }
    uint32_t Find(uint32_t v)
    {
        while (root_[v] != v) {
            root_[v] = root_[root_[v]];
            v = root_[v];
        }
        return v;
    }
    // Joins the sets of a and b; false when they were one already.
    bool Join(uint32_t a, uint32_t b)
    {
        const uint32_t ra = Find(a);
        const uint32_t rb = Find(b);
        if (ra == rb) {
            return false;
        }
        root_[ra] = rb;
        return true;
    }

private:
    std::vector<uint32_t> root_;
};

} // namespace tarvolk::order
