/*
 * Compares two lists of holes by position and diameter, and sums up the differences by size.
 * CompareHoles moves A's points by a transform, then pairs them with B's in three passes: same
 * place and diameter, same place only, and farther off. The passes share one Pairing whose taken
 * flags carry over, so a hole paired early is out of reach later and the order of the passes
 * decides how it is classed. Holes left over are missing from B or extra in it. AcrossSizes,
 * CountSizes and GroupResized then work on that result and need the same hole lists, as its pairs
 * are indices into them.
 */
#include "tools/tarvolk/report/HoleCompare.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "tools/tarvolk/report/PointsNear.h"

namespace tarvolk {
namespace {

// A tolerance as a comparison takes it: a length read from text may miss
// it by the last bits of a conversion.
Millimetres Slack(Millimetres tolerance) { return tolerance + Millimetres(1e-9); }

// A possible pair, with A and B as indices into the point lists of the Pairing.
struct Candidate {
    double Distance;
    std::size_t A;
    std::size_t B;
};

// Refers to the point lists, which must outlive it, but owns its flags. TakenA and TakenB need one
// entry per point, since they are indexed without a check.
struct Pairing {
    const std::vector<Point>& A;
    const std::vector<Point>& B;
    std::vector<bool> TakenA, TakenB;
};

// Pairs the holes of A and B not yet taken that are within radius and
// that fits, nearest first (ties: file order), each hole once.
template <class Fits> std::vector<HolePair> PairNearest(Pairing& p, Millimetres radius, Fits fits)
{
    // Holds B's points whether taken or not, so taken ones are filtered out in the loop below.
    const PointsNear near(p.B, radius);
    std::vector<Candidate> candidates;
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < p.A.size(); ++i) {
        if (p.TakenA[i]) {
            continue;
        }
        near.Within(p.A[i], radius, found);
        for (const std::size_t j : found) {
            if (!p.TakenB[j] && fits(i, j)) {
                candidates.push_back({std::hypot((p.B[j].X - p.A[i].X).Value, (p.B[j].Y - p.A[i].Y).Value), i, j});
            }
        }
    }
    // The indices break ties, so equal distances give the same pairs on every run.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        return std::tie(x.Distance, x.A, x.B) < std::tie(y.Distance, y.A, y.B);
    });
    std::vector<HolePair> pairs;
    // Takes the shortest distances first, skipping a pair once either hole is gone. With A holes
    // at 0 and 0.3 and a B hole at 0.2, the second A hole wins at 0.1 and the first stays free for
    // a later pass.
    for (const Candidate& c : candidates) {
        if (!p.TakenA[c.A] && !p.TakenB[c.B]) {
            p.TakenA[c.A] = p.TakenB[c.B] = true;
            pairs.push_back({c.A, c.B});
        }
    }
    // Back from distance order to A's file order; an A index occurs at most once, so there are no
    // ties.
    std::sort(pairs.begin(), pairs.end(), [](const HolePair& x, const HolePair& y) { return x.A < y.A; });
    return pairs;
}

std::vector<Point> PointsOf(const std::vector<CompareHole>& holes, const BoardTransform& transform)
{
    std::vector<Point> points(holes.size());
    std::transform(holes.begin(), holes.end(), points.begin(), [&](const CompareHole& hole) {
        return Apply(transform, {hole.X, hole.Y});
    });
    return points;
}

// A diameter to the micrometre, as sizes are grouped.
int64_t Micrometre(Millimetres diameter) { return std::llround(diameter.Value * 1000); }

} // namespace

// Finds the transform from the holes themselves, then compares with no hole claimed beforehand.
HoleComparison CompareHoles(const std::vector<CompareHole>& a, const std::vector<CompareHole>& b,
                            const CompareTolerances& tolerances)
{
    return CompareHoles(a, b, tolerances, FindTransform(PointsOf(a, {}), PointsOf(b, {}), tolerances.Position),
                        std::vector<bool>(a.size()), std::vector<bool>(b.size()));
}

// Claimed holes start out as taken, so they appear in none of the result's lists, not even as
// missing or extra. The flags are copied into the Pairing and the caller's stay as they were.
HoleComparison CompareHoles(const std::vector<CompareHole>& a, const std::vector<CompareHole>& b,
                            const CompareTolerances& tolerances, const BoardTransform& transform,
                            const std::vector<bool>& claimedA, const std::vector<bool>& claimedB)
{
    HoleComparison result;
    result.Transform = transform;
    const std::vector<Point> pointsA = PointsOf(a, result.Transform);
    const std::vector<Point> pointsB = PointsOf(b, {});
    Pairing pairing{pointsA, pointsB, claimedA, claimedB};
    const Millimetres position = Slack(tolerances.Position);
    const Millimetres diameter = Slack(tolerances.Diameter);
    result.Matches = PairNearest(pairing, position, [&](std::size_t i, std::size_t j) {
        return Abs(a[i].Diameter - b[j].Diameter) <= diameter;
    });
    result.Matched = result.Matches.size();
    // The diameter needs no test: two free holes this close with fitting diameters would already
    // have been paired by the first pass.
    result.Resized = PairNearest(pairing, position, [](std::size_t, std::size_t) { return true; });
    // The radius is never below the position tolerance. Diameters are not looked at, so a moved
    // hole may have another size as well.
    result.Moved = PairNearest(pairing, std::max(Slack(tolerances.MovedWithin), position),
                               [](std::size_t, std::size_t) { return true; });
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!pairing.TakenA[i]) {
            result.Missing.push_back({i, HolePair::None});
        }
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (!pairing.TakenB[j]) {
            result.Extra.push_back({HolePair::None, j});
        }
    }
    return result;
}

// Lists sizes from small to large. A size differs when its surplus in A is not accounted for by
// the pairs in same. Ten holes of 0.800 in A matched to ten of 0.801 in B give surpluses of 10 and
// -10, both explained, so neither differs; with only nine in B, 0.800 has 10 against 9 explained
// and does.
std::vector<SizeCount> CountSizes(const std::vector<CompareHole>& a, const std::vector<CompareHole>& b,
                                  const std::vector<SameAcross>& same)
{
    std::map<int64_t, SizeCount> sizes;   // by micrometres
    std::map<int64_t, int64_t> explained; // A's count less B's, by the pairs across sizes
    // The first diameter seen stands for its whole micrometre group, A's before B's.
    const auto size = [&](Millimetres diameter) -> SizeCount& {
        return sizes.try_emplace(Micrometre(diameter), SizeCount{diameter}).first->second;
    };
    for (const CompareHole& hole : a) {
        ++size(hole.Diameter).A;
    }
    for (const CompareHole& hole : b) {
        ++size(hole.Diameter).B;
    }
    for (const SameAcross& pair : same) {
        ++explained[Micrometre(pair.A)];
        --explained[Micrometre(pair.B)];
    }
    std::vector<SizeCount> result;
    result.reserve(sizes.size());
    for (auto& [micrometres, count] : sizes) {
        // Made signed before subtracting, as a size with more holes in B gives a negative number.
        const auto left = static_cast<int64_t>(count.A) - static_cast<int64_t>(count.B);
        count.Differs = left != explained[micrometres];
        result.push_back(count);
    }
    return result;
}

// Matched pairs can still fall under different sizes, because the diameter tolerance may be wider
// than a micrometre. These are the pairs CountSizes needs to explain its counts.
std::vector<SameAcross> AcrossSizes(const HoleComparison& comparison, const std::vector<CompareHole>& a,
                                    const std::vector<CompareHole>& b)
{
    std::vector<SameAcross> across;
    for (const HolePair& pair : comparison.Matches) {
        if (Micrometre(a[pair.A].Diameter) != Micrometre(b[pair.B].Diameter)) {
            across.push_back({a[pair.A].Diameter, b[pair.B].Diameter});
        }
    }
    return across;
}

// Groups come out by the old size, then the new one.
std::vector<ResizeGroup> GroupResized(const HoleComparison& comparison, const std::vector<CompareHole>& a,
                                      const std::vector<CompareHole>& b)
{
    std::map<std::pair<int64_t, int64_t>, ResizeGroup> groups;
    for (std::size_t k = 0; k < comparison.Resized.size(); ++k) {
        const Millimetres from = a[comparison.Resized[k].A].Diameter;
        const Millimetres to = b[comparison.Resized[k].B].Diameter;
        ResizeGroup& group =
            groups.try_emplace({Micrometre(from), Micrometre(to)}, ResizeGroup{from, to, {}}).first->second;
        // An index into comparison.Resized, not a hole's index, so a group is only of use beside
        // the comparison it came from.
        group.Pairs.push_back(k);
    }
    std::vector<ResizeGroup> result;
    result.reserve(groups.size());
    for (auto& [key, group] : groups) {
        result.push_back(std::move(group));
    }
    return result;
}

} // namespace tarvolk
