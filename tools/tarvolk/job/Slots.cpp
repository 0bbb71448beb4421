/*
 * Carries out the user's choice for a file's slots and routes: an error, a note, or rows of hits
 * added to the job's. ApplySlots takes the choice; for drilling, DrillSlotHits looks up the slot's
 * tool, SlotStep turns its diameter and the cusp into a spacing, and HitsAlong places the centres
 * segment by segment. New hits go after those already in hits, which count towards HoleLimit too.
 * When drilling fails, hits may already hold those of earlier slots, so it should not be used
 * after a false return.
 */
#include "tools/tarvolk/job/Slots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/job/OptionNumber.h"

namespace tarvolk {
namespace {

using excellon::DrillSlot;
using excellon::Position;

// "line 7", "lines 7, 12".
std::string Lines(const std::vector<DrillSlot>& slots)
{
    std::string text = slots.size() == 1 ? "line " : "lines ";
    for (const DrillSlot& slot : slots) {
        text += (&slot == &slots.front() ? "" : ", ") + std::to_string(slot.Line);
    }
    return text;
}

std::string Kinds(const std::vector<DrillSlot>& slots)
{
    // Whatever is not routed counts as a G85 slot: three entries with one routed read "2 slots
    // (G85) and 1 route".
    const auto routes = std::count_if(slots.begin(), slots.end(), [](const DrillSlot& s) { return s.Routed; });
    const auto slotCount = static_cast<std::ptrdiff_t>(slots.size()) - routes;
    std::string text;
    if (slotCount > 0) {
        text = std::to_string(slotCount) + (slotCount == 1 ? " slot (G85)" : " slots (G85)");
    }
    if (routes > 0) {
        text += (text.empty() ? "" : " and ") + std::to_string(routes) + (routes == 1 ? " route" : " routes");
    }
    return text;
}

// The hits of one slot, each with its tool and line.
bool DrillSlotHits(const DrillSlot& slot, const excellon::DrillFile& file, const std::string& name,
                   const SlotOptions& options, std::vector<excellon::DrillHit>& hits, std::string& error)
{
    const std::string where = name + ":" + std::to_string(slot.Line) + ": ";
    // Looked for before any segment is drilled, so a slot with a curve adds no hits at all; the
    // message gives the arc's own line rather than the slot's.
    if (const excellon::RouteSegment* arc = slot.FirstArc(); arc != nullptr) {
        error = name + ":" + std::to_string(arc->Line) +
                ": a curved route (G02, G03) cannot be drilled as a row of hits; --slots skip leaves it out";
        return false;
    }
    const auto tool = file.Tools.find(slot.Tool);
    if (tool == file.Tools.end() || !tool->second.Diameter.has_value()) {
        error = where + "tool T" + std::to_string(slot.Tool) + " of the slot has no diameter in the file";
        return false;
    }
    const Millimetres step = SlotStep(*tool->second.Diameter, options.Cusp);
    for (const excellon::RouteSegment& segment : slot.Segments) {
        std::vector<Position> along = HitsAlong(segment, step);
        // Two joined segments share a point, which would otherwise be drilled twice. The line is
        // compared as well, so that a hit from another line at the same place does not cost this
        // slot its first one.
        if (!hits.empty() && !along.empty() && along.front().X == hits.back().At.X &&
            along.front().Y == hits.back().At.Y && hits.back().Line == slot.Line) {
            along.erase(along.begin()); // where the last segment ended
        }
        // Tested before the segment's hits are added, so hits never grows past the limit here.
        if (static_cast<int64_t>(hits.size()) + static_cast<int64_t>(along.size()) > HoleLimit) {
            error =
                where + "the slots make more than " + std::to_string(HoleLimit) + " holes, the most a job can drill";
            return false;
        }
        for (const Position& at : along) {
            hits.push_back({at, slot.Tool, slot.Line});
        }
    }
    return true;
}

} // namespace

bool ParseSlotChoice(const std::string& text, SlotChoice& choice, std::string& error)
{
    if (text == "refuse" || text == "drill" || text == "skip") {
        choice = text == "drill" ? SlotChoice::Drill : text == "skip" ? SlotChoice::Skip : SlotChoice::Refuse;
        return true;
    }
    error = "--slots takes refuse, drill or skip, not '" + text + "'";
    return false;
}

bool ParseSlotCusp(const std::string& text, Millimetres& cusp, std::string& error)
{
    double value = 0;
    // No unit is asked for, so nothing may follow the number: "0.01mm" is refused.
    if (!ParseOptionNumber(text, NumberFloor::AboveZero, value)) {
        error = "--slot-cusp takes millimetres above 0, not '" + text + "'";
        return false;
    }
    cusp = Millimetres(value);
    return true;
}

Millimetres SlotStep(Millimetres diameter, Millimetres cusp)
{
    const double r = diameter.Value / 2;
    // A cusp above the radius is cut to it; beyond the diameter the term under the root below
    // would turn negative.
    const double c = std::min(cusp.Value, r);
    // Circles of radius r set s apart cross at a height of sqrt(r^2 - (s/2)^2), and the ridge c is
    // r less that height; solved for s this is the formula. A 1 mm tool with a cusp of 0.01 gives
    // 2 * sqrt(0.01 - 0.0001), about 0.199 mm.
    return Millimetres(std::min(r, 2 * std::sqrt(2 * r * c - c * c)));
}

std::vector<Position> HitsAlong(const excellon::RouteSegment& segment, Millimetres step)
{
    const double dx = segment.To.X.Value - segment.From.X.Value;
    const double dy = segment.To.Y.Value - segment.From.Y.Value;
    const double length = std::hypot(dx, dy);
    // Rounding up keeps the spacing at or below step, which must be above 0: a length of 1 at
    // 0.199 is 5.03 steps, so 6 gaps and 7 hits. The 1e-9 keeps a rounding error just over a whole
    // number from adding a gap.
    const auto gaps = static_cast<std::size_t>(std::ceil(length / step.Value - 1e-9));
    std::vector<Position> hits;
    hits.reserve(gaps + 1);
    for (std::size_t i = 0; i <= gaps; ++i) {
        // A segment of no length has no gaps and gives one hit; t is set to 0 there to avoid
        // dividing 0 by 0.
        const double t = gaps == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(gaps);
        hits.push_back({Millimetres(segment.From.X.Value + t * dx), Millimetres(segment.From.Y.Value + t * dy)});
    }
    return hits;
}

bool ApplySlots(const excellon::DrillFile& file, const std::string& name, const SlotOptions& options,
                std::vector<excellon::DrillHit>& hits, std::vector<std::string>& notes, std::string& error)
{
    const std::vector<DrillSlot>& slots = file.Slots;
    if (slots.empty()) {
        return true;
    }
    switch (options.Choice) {
    case SlotChoice::Refuse:
        error = name + ": " + Kinds(slots) + " at " + Lines(slots) +
                (slots.size() == 1 ? ", which is no hole" : ", which are no holes") +
                ": --slots drill drills each straight one as a row of hits, --slots skip leaves them out";
        return false;
    case SlotChoice::Skip:
        notes.push_back(name + ": left out " + Kinds(slots) + " (--slots skip), at " + Lines(slots));
        return true;
    case SlotChoice::Drill:
        break;
    }
    // hits may hold the file's plain holes already, and the note below counts only what the slots
    // added.
    const std::size_t before = hits.size();
    for (const DrillSlot& slot : slots) {
        if (!DrillSlotHits(slot, file, name, options, hits, error)) {
            return false;
        }
    }
    char cusp[32];
    // %g writes 0.01 as "0.01", where std::to_string would give "0.010000".
    std::snprintf(cusp, sizeof cusp, "%g", options.Cusp.Value);
    notes.push_back(name + ": " + Kinds(slots) + " drilled as " + std::to_string(hits.size() - before) +
                    " hits, each two leaving at most " + cusp + " mm of ridge on the wall (--slot-cusp)");
    return true;
}

} // namespace tarvolk
