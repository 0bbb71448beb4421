#include "tools/tarvolk/order/LocalSearch.h"

#include <algorithm>

namespace tarvolk::order {

LocalSearch::LocalSearch(const PathProblem& problem, const NeighbourLists& neighbours, Tour& tour, SearchMoves moves)
    : problem_(problem), neighbours_(neighbours), tour_(tour), moves_(moves),
      tolerance_(problem.CostOfMove().Tolerance()), queued_(problem.Nodes(), 0)
{
}

void LocalSearch::Push(uint32_t v)
{
    if (queued_[v] == 0) {
        queued_[v] = 1;
        queue_.push_back(v);
    }
}

void LocalSearch::PushAll()
{
    for (uint32_t v : tour_.Walk(problem_.Start(), problem_.Dummy())) {
        Push(v);
    }
}

double LocalSearch::Run(SearchBudget& budget)
{
    const double before = gained_;
    uint32_t sinceClock = 0;
    while (!queue_.empty() && !budget.Spent()) {
        if (++sinceClock == 256) {
            sinceClock = 0;
            budget.TimedOut = std::chrono::steady_clock::now() > budget.Deadline;
        }
        --budget.Visits;
        const uint32_t v = queue_.front();
        queue_.pop_front();
        queued_[v] = 0;
        const bool moved = moves_.ThreeOpt ? TryThreeOpt(v) : TryTwoOpt(v);
        if (moved || (moves_.OrOpt && TryOrOpt(v))) {
            Push(v);
        }
    }
    return gained_ - before;
}

void LocalSearch::StartRecording()
{
    recording_ = true;
    record_.clear();
}

// Each recorded move joined (a,c) and (b,d); undoing it restores (a,b) and (c,d).
void LocalSearch::TakeBack()
{
    recording_ = false;
    for (auto it = record_.rbegin(); it != record_.rend(); ++it) {
        tour_.Move((*it)[0], (*it)[2], (*it)[1], (*it)[3]);
    }
    record_.clear();
}

void LocalSearch::Move(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    tour_.Move(a, b, c, d);
    if (recording_) {
        record_.push_back({a, b, c, d});
    }
    for (uint32_t v : {a, b, c, d}) {
        Push(v);
    }
}

// Drops (t1,t2) and (t3,t4) for (t1,t3) and (t2,t4), t3 being near t1.
bool LocalSearch::TryTwoOpt(uint32_t t1)
{
    for (const bool forward : {true, false}) {
        const uint32_t t2 = tour_.Step(t1, forward);
        if (Fixed(t1, t2)) {
            continue;
        }
        const bool moved = WhileGaining(t1, Cost(t1, t2), [&](uint32_t t3, double g1) {
            const uint32_t t4 = tour_.Step(t3, forward);
            if (t3 == t2 || t4 == t1) {
                return false;
            }
            const double gain = g1 + Cost(t3, t4) - Cost(t2, t4);
            if (gain <= tolerance_ || Fixed(t3, t4) || tour_.MoveCost(t1, t2, t3) > longest_) {
                return false;
            }
            gained_ += gain;
            Move(t1, t2, t3, t4);
            return true;
        });
        if (moved) {
            return true;
        }
    }
    return false;
}

// Takes out the segment of one to three nodes that begins at s1 and tries to
// put it back, either way round, between two nodes near one of its ends.
bool LocalSearch::TryOrOpt(uint32_t s1)
{
    for (const bool forward : {true, false}) {
        std::array<uint32_t, 3> segment{s1, s1, s1};
        const uint32_t p = tour_.Step(s1, !forward);
        for (uint32_t length = 1; length <= 3; ++length) {
            if (length > 1) {
                segment[length - 1] = tour_.Step(segment[length - 2], forward);
            }
            const uint32_t s2 = segment[length - 1];
            const uint32_t n = tour_.Step(s2, forward);
            if (n == p || s2 == p || Fixed(p, s1)) {
                break;
            }
            if (Fixed(s2, n)) {
                continue; // a longer segment may take the fixed edge along
            }
            const double removed = Cost(p, s1) + Cost(s2, n) - Cost(p, n);
            if (removed > tolerance_ && TryInsert(forward, segment, length, removed)) {
                return true;
            }
        }
    }
    return false;
}

bool LocalSearch::TryInsert(bool forward, const std::array<uint32_t, 3>& segment, uint32_t length, double removed)
{
    const uint32_t s1 = segment[0];
    const uint32_t s2 = segment[length - 1];
    auto inSegment = [&](uint32_t v) {
        return std::find(segment.begin(), segment.begin() + length, v) != segment.begin() + length;
    };
    for (const uint32_t x : {s1, s2}) {
        const uint32_t y = x == s1 ? s2 : s1;
        const auto near = neighbours_.Of(x);
        const auto nearCost = neighbours_.CostsOf(x);
        for (std::size_t i = 0; i < near.size(); ++i) {
            const uint32_t c = near[i];
            const double cx = nearCost[i];
            if (cx >= removed) {
                break;
            }
            if (inSegment(c)) {
                continue;
            }
            for (const bool side : {true, false}) {
                const uint32_t d = tour_.Step(c, side);
                if (inSegment(d)) {
                    continue;
                }
                const double gain = removed - (cx + Cost(y, d) - Cost(c, d));
                if (gain > tolerance_ && !Fixed(c, d) && tour_.MoveCost(tour_.Step(s1, !forward), s1, c) <= longest_) {
                    // As u..v in the walking direction: does u meet s1?
                    const bool cFirst = side == forward;
                    const uint32_t u = cFirst ? c : d;
                    const uint32_t v = cFirst ? d : c;
                    gained_ += gain;
                    MoveSegment(forward, s1, s2, u, v, (cFirst ? x : y) == s1);
                    return true;
                }
            }
        }
        if (length == 1) {
            break;
        }
    }
    return false;
}

// Walking `forward`: p s1..s2 n ... u v becomes p n ... u s1..s2 v (same) or
// p n ... u s2..s1 v, by two or three 2-opt moves.
void LocalSearch::MoveSegment(bool forward, uint32_t s1, uint32_t s2, uint32_t u, uint32_t v, bool same)
{
    uint32_t p = tour_.Step(s1, !forward);
    uint32_t n = tour_.Step(s2, forward);
    if (v == p) {
        // Just before p: the same move seen walking the other way.
        std::swap(s1, s2);
        std::swap(p, n);
        v = u;
        u = n;
    }
    Move(p, s1, u, v);
    Move(p, u, n, s2);
    if (same && s1 != s2) {
        Move(u, s2, s1, v);
    }
}

} // namespace tarvolk::order
