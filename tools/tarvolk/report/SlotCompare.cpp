#include "tools/tarvolk/report/SlotCompare.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tools/tarvolk/job/Slots.h"
#include "tools/tarvolk/report/SlotPaths.h"

namespace tarvolk {
namespace {

constexpr std::size_t MovesTried = 32; // the nearest hits a moved slot's start is tried on

Millimetres Slack(Millimetres tolerance) { return tolerance + Millimetres(1e-9); }

bool Fits(Millimetres a, Millimetres b, const CompareTolerances& t) { return Abs(a - b) <= Slack(t.Diameter); }

// What a side's slot, in B's frame, is held to: the other side's holes.
struct Holding {
    const std::vector<CompareHole>& Holes;
    const HitsNear& Near; // their places in B's frame
    std::vector<bool>& Taken;
    const CompareTolerances& T;
};

bool OneSize(const std::vector<std::size_t>& hits, const Holding& h)
{
    const auto [smallest, largest] = std::minmax_element(hits.begin(), hits.end(), [&](std::size_t i, std::size_t j) {
        return h.Holes[i].Diameter < h.Holes[j].Diameter;
    });
    return !hits.empty() && Fits(h.Holes[*smallest].Diameter, h.Holes[*largest].Diameter, h.T);
}

// The row of the other side's hits along path: of the slot's size, the
// same where it drills the slot as the rule does, else gapped (short ones
// only where asked: one end reached, two hits or more); of one other size
// with both ends, resized.
std::optional<SlotMatch> RowAt(const SlotPath& path, Millimetres diameter, const Holding& h, bool shortRows)
{
    const PathRow same = h.Near.RowAlong(
        path, [&](std::size_t i) { return !h.Taken[i] && Fits(h.Holes[i].Diameter, diameter, h.T); },
        shortRows ? RowNeeds::AnEnd : RowNeeds::EveryEnd);
    SlotMatch match;
    if (same.Ends || (shortRows && same.SomeEnd && same.Hits.size() >= 2)) {
        match.Hits = same.Hits;
        match.OtherDiameter = h.Holes[same.Hits.front()].Diameter;
        match.Step = SlotStep(match.OtherDiameter, h.T.SlotCusp);
        // Each hit rounded to the program's unit may stand that far off.
        const bool cut = same.Ends && same.WidestGap <= match.Step + Slack(h.T.Position) * 2;
        match.Verdict = cut ? SlotVerdict::Same : SlotVerdict::Gapped;
        match.Gap = same.Ends ? same.WidestGap : Millimetres(0);
        match.Where = same.Ends ? same.Gap : *same.EndMissed;
        return match;
    }
    const PathRow any = h.Near.RowAlong(
        path, [&](std::size_t i) { return !h.Taken[i]; }, RowNeeds::EveryEnd);
    if (!any.Ends || !OneSize(any.Hits, h)) {
        return std::nullopt;
    }
    match.Hits = any.Hits;
    match.OtherDiameter = h.Holes[any.Hits.front()].Diameter;
    match.Verdict = SlotVerdict::Resized;
    return match;
}

// The row whole elsewhere: its first hit one of the nearest to the path's start.
std::optional<SlotMatch> MovedRow(const SlotPath& path, Millimetres diameter, const Holding& h)
{
    const Point start{path.front().From.X, path.front().From.Y};
    std::size_t tried = 0;
    for (const std::size_t i : h.Near.Nearest(start)) {
        const Point at = h.Near.Points()[i];
        const Point offset{at.X - start.X, at.Y - start.Y};
        if (h.Taken[i] || std::hypot(offset.X.Value, offset.Y.Value) <= Slack(h.T.Position).Value) {
            continue;
        }
        if (std::optional<SlotMatch> match = RowAt(PathIn(path, {}, offset), diameter, h, false);
            match && match->Verdict != SlotVerdict::Gapped) {
            match->Resized = match->Verdict == SlotVerdict::Resized;
            match->Verdict = SlotVerdict::Moved;
            match->Offset = offset;
            return match;
        }
        if (++tried == MovesTried) {
            break;
        }
    }
    return std::nullopt;
}

// A slot held to the other side's hits: in place, moved, a short row, or missing.
SlotMatch HeldToRow(const SlotPath& path, Millimetres diameter, const Holding& h)
{
    std::optional<SlotMatch> match = RowAt(path, diameter, h, false);
    if (!match) {
        match = MovedRow(path, diameter, h);
    }
    if (!match) {
        match = RowAt(path, diameter, h, true);
    }
    if (!match) {
        return {};
    }
    for (const std::size_t i : match->Hits) {
        h.Taken[i] = true;
    }
    return *match;
}

struct SlotPaths {
    std::vector<SlotPath> A, B; // in B's frame
};

Point Start(const SlotPath& path) { return {path.front().From.X, path.front().From.Y}; }
Point Finish(const SlotPath& path) { return {path.back().To.X, path.back().To.Y}; }

// The slots of B that may be a slot of A, the same, resized or moved: those
// that start, or (the other way round) finish, near its start or finish.
class SlotsNear {
public:
    SlotsNear(const std::vector<SlotPath>& b, const CompareTolerances& t)
        : Reach_(std::max(t.MovedWithin, t.Position) + Millimetres(1e-9)), Starts_(Ends(b, Start)),
          Finishes_(Ends(b, Finish)), NearStarts_(Starts_, Reach_), NearFinishes_(Finishes_, Reach_)
    {
    }
    // In B's order, each once.
    std::vector<std::size_t> Of(const SlotPath& a) const
    {
        std::vector<std::size_t> all, found;
        for (const auto& [near, at] : {std::pair{&NearStarts_, Start(a)}, std::pair{&NearStarts_, Finish(a)},
                                       std::pair{&NearFinishes_, Start(a)}}) {
            near->Within(at, Reach_, found);
            all.insert(all.end(), found.begin(), found.end());
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }

private:
    static std::vector<Point> Ends(const std::vector<SlotPath>& paths, Point (*end)(const SlotPath&))
    {
        std::vector<Point> ends(paths.size());
        std::transform(paths.begin(), paths.end(), ends.begin(), end);
        return ends;
    }
    Millimetres Reach_;
    std::vector<Point> Starts_, Finishes_;
    PointsNear NearStarts_, NearFinishes_;
};

// A's slots against B's, the same first, then resized, then moved (the
// nearest, of any size: a size changed as well is kept); each slot of B once.
void SlotToSlot(SlotSide a, SlotSide b, const SlotPaths& paths, const CompareTolerances& t,
                std::vector<std::optional<SlotMatch>>& ofA, std::vector<bool>& pairedB)
{
    const SlotsNear near(paths.B, t);
    std::vector<std::vector<std::size_t>> candidates(a.Slots.size());
    for (std::size_t i = 0; i < a.Slots.size(); ++i) {
        candidates[i] = near.Of(paths.A[i]);
    }
    for (const SlotVerdict verdict : {SlotVerdict::Same, SlotVerdict::Resized, SlotVerdict::Moved}) {
        for (std::size_t i = 0; i < a.Slots.size(); ++i) {
            if (ofA[i]) {
                continue;
            }
            std::optional<SlotMatch> best;
            double nearest = 0;
            for (const std::size_t j : candidates[i]) {
                const bool fits = Fits(a.Slots[i].Diameter, b.Slots[j].Diameter, t);
                std::optional<Point> offset;
                if (verdict == SlotVerdict::Moved) {
                    offset = PathOffset(paths.A[i], paths.B[j], t.Position, t.MovedWithin);
                } else if ((verdict == SlotVerdict::Same) == fits && SamePath(paths.A[i], paths.B[j], t.Position)) {
                    offset = Point{};
                }
                const double distance = offset ? std::hypot(offset->X.Value, offset->Y.Value) : 0;
                if (!pairedB[j] && offset && (!best || distance < nearest)) {
                    best = SlotMatch{verdict, true, i, j, {}, *offset, b.Slots[j].Diameter, {}, {}, {}, {}};
                    best->Resized = verdict == SlotVerdict::Moved && !fits;
                    nearest = distance;
                }
            }
            if (best) {
                pairedB[best->OtherSlot] = true;
                ofA[i] = best;
            }
        }
    }
}

} // namespace

std::size_t SlotComparison::Count(SlotVerdict verdict) const
{
    return static_cast<std::size_t>(
        std::count_if(Matches.begin(), Matches.end(), [&](const SlotMatch& m) { return m.Verdict == verdict; }));
}

std::vector<Point> SlotEnds(const std::vector<CompareSlot>& slots)
{
    std::vector<Point> ends;
    for (const CompareSlot& slot : slots) {
        for (const excellon::RouteSegment& s : slot.Segments) {
            ends.push_back({s.From.X, s.From.Y});
            ends.push_back({s.To.X, s.To.Y});
        }
    }
    return ends;
}

SlotComparison CompareSlots(SlotSide a, SlotSide b, const BoardTransform& transform, const CompareTolerances& t)
{
    SlotComparison result;
    result.ClaimedA.assign(a.Holes.size(), false);
    result.ClaimedB.assign(b.Holes.size(), false);
    if (a.Slots.empty() && b.Slots.empty()) {
        return result; // no grids of the holes for nothing
    }
    SlotPaths paths;
    for (const CompareSlot& slot : a.Slots) {
        paths.A.push_back(PathIn(slot.Segments, transform));
    }
    for (const CompareSlot& slot : b.Slots) {
        paths.B.push_back(PathIn(slot.Segments, {}));
    }
    std::vector<std::optional<SlotMatch>> ofA(a.Slots.size());
    std::vector<bool> pairedB(b.Slots.size());
    SlotToSlot(a, b, paths, t, ofA, pairedB);
    std::vector<Point> pointsA(a.Holes.size()), pointsB(b.Holes.size());
    std::transform(a.Holes.begin(), a.Holes.end(), pointsA.begin(), [&](const CompareHole& hole) {
        return Apply(transform, {hole.X, hole.Y});
    });
    std::transform(b.Holes.begin(), b.Holes.end(), pointsB.begin(), [](const CompareHole& hole) {
        return Point{hole.X, hole.Y};
    });
    const HitsNear nearA(pointsA, t.Position, t.MovedWithin);
    const HitsNear nearB(pointsB, t.Position, t.MovedWithin);
    const Holding inA{a.Holes, nearA, result.ClaimedA, t};
    const Holding inB{b.Holes, nearB, result.ClaimedB, t};
    for (std::size_t i = 0; i < a.Slots.size(); ++i) {
        SlotMatch match = ofA[i] ? *ofA[i] : HeldToRow(paths.A[i], a.Slots[i].Diameter, inB);
        match.OfA = true;
        match.Slot = i;
        result.Matches.push_back(std::move(match));
    }
    for (std::size_t j = 0; j < b.Slots.size(); ++j) {
        if (pairedB[j]) {
            continue;
        }
        SlotMatch match = HeldToRow(paths.B[j], b.Slots[j].Diameter, inA);
        match.OfA = false;
        match.Slot = j;
        match.Offset = {-match.Offset.X, -match.Offset.Y}; // B less A
        match.Verdict = match.Verdict == SlotVerdict::Missing ? SlotVerdict::Extra : match.Verdict;
        result.Matches.push_back(std::move(match));
    }
    return result;
}

} // namespace tarvolk
