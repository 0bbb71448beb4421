// Sequential 3-opt for LocalSearch. Walking from t1 to t2 (either way
// round), the tour reads t2 ... t1. The move takes out (t1, t2), joins t2 to
// t3 near it and takes out (t3, t4), t4 being either of t3's neighbours:
// - t4 before t3: the tour is one path from t4 to t1, which (t4, t1) closes
//   (2-opt), or which a third step reshapes: join t4 to t5 near it, take out
//   the edge from t5 towards t4 along the path, and close at its end t6;
// - t4 after t3: t2 ... t3 became a loop, which the third step opens: join
//   t4 to t5 on the loop, take out an edge of the loop at t5, close at t6.
// Each step goes on only while what it took out outweighs what it put in;
// the positions in the tour say which case applies, so no move is tried on
// the tour before it is known to gain.
#include <algorithm>

#include "tools/tarvolk/order/LocalSearch.h"

namespace tarvolk::order {

bool LocalSearch::TryThreeOpt(uint32_t t1)
{
    for (const bool forward : {true, false}) {
        const uint32_t t2 = tour_.Step(t1, forward);
        if (Fixed(t1, t2)) {
            continue;
        }
        const bool moved = WhileGaining(t2, Cost(t1, t2), [&](uint32_t t3, double g1) {
            if (t3 == t1 || t3 == tour_.Step(t2, forward)) {
                return false;
            }
            for (const bool before : {true, false}) {
                const uint32_t t4 = tour_.Step(t3, before != forward);
                if (Fixed(t3, t4)) {
                    continue;
                }
                const double g2 = g1 + Cost(t3, t4);
                if (before && g2 - Cost(t4, t1) > tolerance_ &&
                    tour_.ReversalOf(tour_.Span(t2, t4, forward)) <= longest_) {
                    gained_ += g2 - Cost(t4, t1);
                    Move(t1, t2, t4, t3);
                    return true;
                }
                if (TryThirdStep(forward, {t1, t2, t3, t4}, g2)) {
                    return true;
                }
            }
            return false;
        });
        if (moved) {
            return true;
        }
    }
    return false;
}

bool LocalSearch::TryThirdStep(bool forward, const std::array<uint32_t, 4>& t, double gain)
{
    const uint32_t t1 = t[0];
    const uint32_t t2 = t[1];
    const uint32_t t3 = t[2];
    const uint32_t t4 = t[3];
    const bool path = t4 == tour_.Step(t3, !forward); // t4 before t3
    return WhileGaining(t4, gain, [&](uint32_t t5, double g3) {
        std::array<uint32_t, 2> sixth{PathProblem::None, PathProblem::None};
        if (path && tour_.InOrder(t2, t5, t4, forward)) {
            sixth[0] = tour_.Step(t5, forward); // the path runs t4 ... t2 here
        } else if (path && t5 != t3 && t5 != t1) {
            sixth[0] = tour_.Step(t5, !forward); // and t3 ... t1 here
        } else if (!path && tour_.InOrder(t2, t5, t3, forward)) {
            sixth[0] = t5 != t3 ? tour_.Step(t5, forward) : PathProblem::None;
            sixth[1] = t5 != t2 ? tour_.Step(t5, !forward) : PathProblem::None;
        }
        for (const uint32_t t6 : sixth) {
            if (t6 == PathProblem::None || t6 == t4 || Fixed(t5, t6)) {
                continue;
            }
            const double total = g3 + Cost(t5, t6) - Cost(t6, t1);
            const std::array<uint32_t, 6> move{t1, t2, t3, t4, t5, t6};
            if (total > tolerance_ && ThreeOptReversal(forward, move) <= longest_) {
                gained_ += total;
                MakeThreeOpt(forward, move);
                return true;
            }
        }
        return false;
    });
}

// The longest reversal of the 2-opt moves MakeThreeOpt makes.
uint32_t LocalSearch::ThreeOptReversal(bool forward, const std::array<uint32_t, 6>& t) const
{
    const auto [t1, t2, t3, t4, t5, t6] = t;
    auto span = [&](uint32_t a, uint32_t b) { return tour_.Span(a, b, forward); };
    auto cost = [&](uint32_t nodes) { return tour_.ReversalOf(nodes); };
    if (t4 == tour_.Step(t3, !forward)) {
        const uint32_t first = span(t2, t4);
        const uint32_t second = tour_.InOrder(t2, t5, t4, forward) ? span(t6, t4) : first + span(t3, t6);
        return std::max(cost(first), cost(second));
    }
    if (t6 == tour_.Step(t5, forward)) {
        return std::max({cost(span(t2, t5)), cost(span(t2, t5) + span(t6, t3)), cost(span(t6, t3))});
    }
    return std::max(cost(span(t2, t6)), cost(span(t5, t3)));
}

// As 2-opt moves: Move(a, b, c, d) needs b after a and d after c walking
// one way, whichever; each line below says how the tour then reads from t1.
void LocalSearch::MakeThreeOpt(bool forward, const std::array<uint32_t, 6>& t)
{
    const auto [t1, t2, t3, t4, t5, t6] = t;
    if (t4 == tour_.Step(t3, !forward)) {       // t1 | t2 .. t4 t3 .. , t5 on either side
        Move(t1, t2, t4, t3);                   // t1 t4 .. t2 t3 ..
        Move(t1, t4, t6, t5);                   // t1 t6 .. t4 t5 ..
    } else if (t6 == tour_.Step(t5, forward)) { // t1 | t2 .. t5 t6 .. t3 t4 ..
        Move(t1, t2, t5, t6);                   // t1 t5 .. t2 t6 .. t3 t4
        Move(t1, t5, t3, t4);                   // t1 t3 .. t6 t2 .. t5 t4
        Move(t1, t3, t6, t2);                   // t1 t6 .. t3 t2 .. t5 t4
    } else {                                    // t1 | t2 .. t6 t5 .. t3 t4 ..
        Move(t1, t2, t6, t5);                   // t1 t6 .. t2 t5 .. t3 t4
        Move(t2, t5, t3, t4);                   // t1 t6 .. t2 t3 .. t5 t4
    }
}

} // namespace tarvolk::order
