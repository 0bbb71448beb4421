/*
 * Keeps a closed tour as an array of nodes with the place of each node beside it, so that steps
 * and reversals need no search. Both arrays must change together.
 */
#include "tools/tarvolk/order/Tour.h"

#include <utility>

namespace tarvolk::order {

Tour::Tour(std::vector<uint32_t> order) : order_(std::move(order)), pos_(order_.size())
{
    // Nodes index pos_, so the order must hold each of 0 .. Size()-1 once.
    for (uint32_t i = 0; i < Size(); ++i) {
        pos_[order_[i]] = i;
    }
}

void Tour::Move(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    static_cast<void>(d);
    if (Next(a) == b) {
        ReverseForward(b, c);
    } else {
        ReverseForward(c, b);
    }
}

// Reverses the nodes from `from` forward to `to`, or, when that is the
// longer part, the rest of the tour, which joins the same ends.
void Tour::ReverseForward(uint32_t from, uint32_t to)
{
    const uint32_t n = Size();
    uint32_t i = pos_[from];
    uint32_t j = pos_[to];
    uint32_t length = (j + n - i) % n + 1;
    // With ten nodes, reversing places 1 to 8 becomes one swap of places 9 and 0: the same cycle,
    // read the other way.
    if (2 * length > n) {
        const uint32_t ni = (j + 1) % n;
        j = (i + n - 1) % n;
        i = ni;
        length = n - length;
    }
    for (uint32_t k = 0; k < length / 2; ++k) {
        std::swap(order_[i], order_[j]);
        pos_[order_[i]] = i;
        pos_[order_[j]] = j;
        i = i + 1 == n ? 0 : i + 1;
        j = j == 0 ? n - 1 : j - 1;
    }
}

std::vector<uint32_t> Tour::Walk(uint32_t from, uint32_t behind) const
{
    // Walks away from `behind`, which therefore comes last, and Between can drop both ends.
    const bool forward = Prev(from) == behind;
    std::vector<uint32_t> walk;
    walk.reserve(Size());
    uint32_t v = from;
    for (uint32_t k = 0; k < Size(); ++k) {
        walk.push_back(v);
        v = Step(v, forward);
    }
    return walk;
}

std::vector<uint32_t> Tour::Between(uint32_t from, uint32_t behind) const
{
    std::vector<uint32_t> walk = Walk(from, behind);
    if (walk.size() < 2) {
        return {};
    }
    walk.pop_back();
    walk.erase(walk.begin());
    return walk;
}

} // namespace tarvolk::order
