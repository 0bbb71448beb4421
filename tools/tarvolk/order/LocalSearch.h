// Local search over neighbour lists with don't-look bits (only nodes whose
// edges changed are looked at again), first improvement, by three kinds of
// move: 2-opt; Or-opt, a segment of up to three holes moved, either way
// round, between two others; and sequential 3-opt, the first three steps of
// Lin-Kernighan: take out an edge at t1, join its other end t2 to a near
// t3, take out an edge at t3 and join its end t4 to a near t5, take out an
// edge at t5 and close the tour, each step while the edges taken out still
// outweigh those put in. Moves never break a fixed edge.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "tools/tarvolk/order/Neighbours.h"
#include "tools/tarvolk/order/PathProblem.h"
#include "tools/tarvolk/order/SearchMoves.h"
#include "tools/tarvolk/order/Tour.h"

namespace tarvolk::order {

// The work allowed: node visits (deterministic) and a wall-clock deadline
// (looked at every few hundred visits).
struct SearchBudget {
    uint64_t Visits = 0;
    unsigned Threads = 1; // what the solver may use, beside the search, to find neighbours
    std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
    bool TimedOut = false;
    bool Spent() const { return Visits == 0 || TimedOut; }
};

class LocalSearch {
public:
    LocalSearch(const PathProblem& problem, const NeighbourLists& neighbours, Tour& tour, SearchMoves moves);

    // Moves that would reverse more than this many nodes are not tried
    // (the kicks' repairs are local; a long reversal there costs more than
    // it finds).
    void LimitReversals(uint32_t nodes) { longest_ = nodes; }
    void Push(uint32_t v);
    void PushAll();
    // Improves until no looked-at node has a move or the budget is spent;
    // returns how much shorter the tour became.
    double Run(SearchBudget& budget);

    // Every move from now on is recorded, so that it can be taken back.
    void StartRecording();
    void TakeBack();
    void Move(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

private:
    // attempt(w, g) for v's candidates w, cheapest first, while what is left
    // of `gain` once the edge to w is paid, g, exceeds the tolerance; true as
    // soon as an attempt is.
    template <class Attempt> bool WhileGaining(uint32_t v, double gain, Attempt attempt)
    {
        const auto near = neighbours_.Of(v);
        const auto cost = neighbours_.CostsOf(v);
        for (std::size_t i = 0; i < near.size(); ++i) {
            if (gain - cost[i] <= tolerance_) {
                return false;
            }
            if (attempt(near[i], gain - cost[i])) {
                return true;
            }
        }
        return false;
    }
    bool TryTwoOpt(uint32_t t1);
    bool TryThreeOpt(uint32_t t1);
    bool TryThirdStep(bool forward, const std::array<uint32_t, 4>& t, double gain);
    uint32_t ThreeOptReversal(bool forward, const std::array<uint32_t, 6>& t) const;
    void MakeThreeOpt(bool forward, const std::array<uint32_t, 6>& t);
    bool TryOrOpt(uint32_t s1);
    bool TryInsert(bool forward, const std::array<uint32_t, 3>& segment, uint32_t length, double removed);
    void MoveSegment(bool forward, uint32_t s1, uint32_t s2, uint32_t u, uint32_t v, bool same);
    bool Fixed(uint32_t a, uint32_t b) const { return problem_.IsFixed(a, b); }
    double Cost(uint32_t a, uint32_t b) const { return problem_.Cost(a, b); }

    const PathProblem& problem_;
    const NeighbourLists& neighbours_;
    Tour& tour_;
    SearchMoves moves_;
    double tolerance_;
    uint32_t longest_ = 0xFFFFFFFFu;
    double gained_ = 0.0;
    std::deque<uint32_t> queue_;
    std::vector<char> queued_;
    bool recording_ = false;
    std::vector<std::array<uint32_t, 4>> record_;
};

} // namespace tarvolk::order
