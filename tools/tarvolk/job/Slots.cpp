/*
 * Turns the slots and routes of a drill file into rows of overlapping round hits, or refuses,
 * skips or keeps them, as the user chose. ApplySlots is the way in for a file: under Drill it
 * works out the hits of each slot in turn, gathers them in one SlotHits, and only when every slot
 * has succeeded merges them with the file's own holes. The geometry is shared: SlotStep turns the
 * allowed ridge into a spacing, GapsAlong and HitsAlong lay hits at that spacing, and RidgeBetween
 * measures what they really leave. KeptSlots serves the Keep choice instead and makes no hits.
 */
#include "tools/tarvolk/job/Slots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/job/OptionNumber.h"
#include "tools/tarvolk/job/ToolFitting.h"

namespace tarvolk {
namespace {

using excellon::DrillSlot;
using excellon::Position;

// "line 7", "lines 7, 12".
std::string Lines(const std::vector<DrillSlot>& slots)
{
    std::string text = slots.size() == 1 ? "line " : "lines ";
    for (const DrillSlot& slot : slots) {
        // The first slot is told by its address, so the loop must go by reference; a copy would
        // never match front().
        text += (&slot == &slots.front() ? "" : ", ") + std::to_string(slot.Line);
    }
    return text;
}

std::string Kinds(const std::vector<DrillSlot>& slots)
{
    // G85 slots and routes are counted apart and a kind with none is left out: "2 slots (G85) and
    // 1 route", or just "1 route".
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

// What drilling the slots makes: their hits in the file's order, and the
// highest ridge two neighbouring hits leave.
struct SlotHits {
    std::vector<excellon::DrillHit> Made;
    // One entry per slot, in the slots' order. With Ends {4, 9} the second slot owns hits 4 to 8
    // of Made; DrillSlotHits also uses the last entry to tell where the current slot began.
    std::vector<std::size_t> Ends; // where each slot's hits end in Made
    Millimetres Ridge = Millimetres(0);
};

// Whether a segment starts where the one before it in the slot ended: its
// first hit is that one's last.
bool Continues(const DrillSlot& slot, std::size_t k)
{
    // Exact comparison of doubles: segments that miss each other by the least amount count as
    // apart, and both end hits are then made.
    return k > 0 && slot.Segments[k].From.X == slot.Segments[k - 1].To.X &&
           slot.Segments[k].From.Y == slot.Segments[k - 1].To.Y;
}

// How many hits a slot makes at this step, counted without making them.
double HitCount(const DrillSlot& slot, Millimetres step)
{
    // Kept as a double so that an endless or huge count can still be compared with the limit. Two
    // joined segments of 3 and 2 gaps make 4 + 2 = 6 hits, since the shared point counts once;
    // this must agree with the hits DrillSlotHits skips.
    double count = 0;
    for (std::size_t k = 0; k < slot.Segments.size(); ++k) {
        count += GapsAlong(slot.Segments[k], step) + (Continues(slot, k) ? 0 : 1);
    }
    return count;
}

// The diameter of a slot's tool, checked as a hole's is.
bool SlotDiameter(const DrillSlot& slot, const excellon::DrillFile& file, const std::string& name,
                  Millimetres& diameter, std::string& error)
{
    const auto tool = file.Tools.find(slot.Tool);
    if (tool == file.Tools.end() || !tool->second.Diameter.has_value()) {
        error = name + ":" + std::to_string(slot.Line) + ": tool T" + std::to_string(slot.Tool) +
                " of the slot has no diameter in the file";
        return false;
    }
    if (!CheckDiameter(*tool->second.Diameter, error)) { // before a step is made of it
        error = name + ":" + std::to_string(tool->second.Line) + ": " + error;
        return false;
    }
    diameter = *tool->second.Diameter;
    return true;
}

// The hits of one slot, each with its tool and line, the step following
// the drill that cuts it; counted first against the driver's limit.
bool DrillSlotHits(const DrillSlot& slot, const excellon::DrillFile& file, const std::string& name,
                   const SlotOptions& options, std::size_t holesBefore, SlotHits& out, std::string& error)
{
    const std::string where = name + ":" + std::to_string(slot.Line) + ": ";
    // One arc anywhere in the route fails the whole slot, at the arc's own line rather than the
    // slot's.
    if (const excellon::RouteSegment* arc = slot.FirstArc(); arc != nullptr) {
        error = name + ":" + std::to_string(arc->Line) +
                ": a curved route (G02, G03) cannot be drilled as a row of hits; --slots skip leaves it out";
        return false;
    }
    Millimetres diameter(0);
    if (!SlotDiameter(slot, file, name, diameter, error)) {
        return false;
    }
    // The step must suit the drill that really cuts: a smaller one than the file names leaves
    // higher ridges at the same spacing.
    const Millimetres cutter = options.Cutter ? options.Cutter(diameter) : diameter;
    const Millimetres step = SlotStep(cutter, options.Cusp);
    const double count = HitCount(slot, step);
    // Written as a negated "at most" so that a count that is not a number fails too. The sum takes
    // in the file's own holes and the hits of the slots before this one.
    if (!(static_cast<double>(holesBefore + out.Made.size()) + count <= static_cast<double>(HoleLimit))) {
        error = where + "the slots make more than " + std::to_string(HoleLimit) +
                " holes, the most a job can drill (a larger --slot-cusp takes fewer hits)";
        return false;
    }
    for (std::size_t k = 0; k < slot.Segments.size(); ++k) {
        const std::vector<Position> along = HitsAlong(slot.Segments[k], step);
        // A joined segment starts at its second hit, because its first is already in Made as the
        // end of the segment before.
        for (std::size_t i = Continues(slot, k) ? 1 : 0; i < along.size(); ++i) {
            if (out.Made.size() > (out.Ends.empty() ? 0 : out.Ends.back())) { // the hit before, of this slot
                const Position& before = out.Made.back().At;
                const Millimetres spacing(
                    std::hypot(along[i].X.Value - before.X.Value, along[i].Y.Value - before.Y.Value));
                out.Ridge = std::max(out.Ridge, RidgeBetween(cutter, spacing));
            }
            out.Made.push_back({along[i], slot.Tool, slot.Line});
        }
    }
    // Recorded after the last segment, as the ridge check above reads Ends.back() as the start of
    // this slot's hits.
    out.Ends.push_back(out.Made.size());
    return true;
}

// The file's holes with each slot's hits where the file drills the slot.
std::vector<excellon::DrillHit> InFileOrder(const std::vector<excellon::DrillHit>& hits,
                                            const std::vector<DrillSlot>& slots, const SlotHits& made)
{
    std::vector<excellon::DrillHit> merged;
    merged.reserve(hits.size() + made.Made.size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // HitsBefore says how many of the file's holes come ahead of the slot; it is held to the
        // size of hits so that the copy cannot run past the end. next only moves forward, so slots
        // are expected in the file's order.
        const std::size_t before = std::min(slots[k].HitsBefore, hits.size());
        for (; next < before; ++next) {
            merged.push_back(hits[next]);
        }
        const auto begin = static_cast<std::ptrdiff_t>(k == 0 ? 0 : made.Ends[k - 1]);
        const auto end = static_cast<std::ptrdiff_t>(made.Ends[k]);
        merged.insert(merged.end(), made.Made.begin() + begin, made.Made.begin() + end);
    }
    // Holes drilled after the last slot.
    merged.insert(merged.end(), hits.begin() + static_cast<std::ptrdiff_t>(next), hits.end());
    return merged;
}

// A length as a figure never below it: 3 significant digits, rounded up.
std::string AtMost(Millimetres length)
{
    double shown = length.Value;
    if (shown > 0) {
        // The unit of the third significant digit. For 0.01234 the logarithm's floor is -2, the
        // unit 0.0001, and 123.4 units round up to 124: "0.0124". Zero is kept out because it has
        // no logarithm.
        const double unit = std::pow(10.0, std::floor(std::log10(shown)) - 2);
        shown = std::ceil(shown / unit) * unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", shown);
    return text;
}

} // namespace

bool ParseSlotChoice(const std::string& text, SlotChoice& choice, std::string& error)
{
    // Keep is not offered as a word here, so a user's text never selects it. On failure choice
    // stays as it was.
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
    // Past the radius a higher cusp means nothing more, and the root below would shrink again and
    // at last be taken of a negative number.
    const double c = std::min(cusp.Value, r);
    // From the right triangle of radius r, height r - c and half the spacing. A 1 mm drill with
    // cusp 0.01 gives 2 sqrt(0.0099), about 0.199 mm; a 0.1 mm drill would give 0.06, so its
    // radius of 0.05 is taken.
    return Millimetres(std::min(r, 2 * std::sqrt(2 * r * c - c * c)));
}

double GapsAlong(const excellon::RouteSegment& segment, Millimetres step)
{
    const double length =
        std::hypot(segment.To.X.Value - segment.From.X.Value, segment.To.Y.Value - segment.From.Y.Value);
    // A segment of no length is answered before the division, so it makes one hit even at a step
    // of 0. The small subtraction keeps a quotient a hair above a whole number, by rounding, from
    // adding a gap.
    return length == 0 ? 0 : std::ceil(length / step.Value - 1e-9);
}

std::vector<Position> HitsAlong(const excellon::RouteSegment& segment, Millimetres step)
{
    const double gapCount = GapsAlong(segment, step);
    // Checked before the conversion to an integer, which is undefined for an infinite or too large
    // double.
    if (!(gapCount <= static_cast<double>(HoleLimit))) {
        return {};
    }
    const double dx = segment.To.X.Value - segment.From.X.Value;
    const double dy = segment.To.Y.Value - segment.From.Y.Value;
    const auto gaps = static_cast<std::size_t>(gapCount);
    std::vector<Position> hits;
    hits.reserve(gaps + 1);
    for (std::size_t i = 0; i < gaps; ++i) {
        // Each place is worked out from the start, not by adding steps, so rounding does not build
        // up. A length of 1.05 at step 0.2 takes 6 gaps, hence 7 hits 0.175 apart.
        const double t = static_cast<double>(i) / static_cast<double>(gaps);
        hits.push_back({Millimetres(segment.From.X.Value + t * dx), Millimetres(segment.From.Y.Value + t * dy)});
    }
    hits.push_back(segment.To); // exactly: the next segment starts there
    return hits;
}

Millimetres RidgeBetween(Millimetres diameter, Millimetres spacing)
{
    const double r = diameter.Value / 2;
    const double half = spacing.Value / 2;
    // Hits a full diameter or more apart do not overlap, so the ridge is the whole radius; the
    // test also keeps the root's argument from going negative.
    return Millimetres(half >= r ? r : r - std::sqrt(r * r - half * half));
}

bool KeptSlots(const excellon::DrillFile& file, const std::string& name, std::vector<ListedSlot>& slots,
               std::string& error)
{
    // Whatever the caller held is dropped first. After a failure the slots read before the bad one
    // remain, so slots is only complete on true.
    slots.clear();
    for (const DrillSlot& slot : file.Slots) {
        Millimetres diameter(0);
        if (!SlotDiameter(slot, file, name, diameter, error)) {
            return false;
        }
        slots.push_back({slot, diameter});
    }
    return true;
}

bool ApplySlots(const excellon::DrillFile& file, const std::string& name, const SlotOptions& options,
                std::vector<excellon::DrillHit>& hits, std::vector<std::string>& notes, std::string& error)
{
    const std::vector<DrillSlot>& slots = file.Slots;
    // A file without slots succeeds under every choice, Refuse included, and adds no note.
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
    case SlotChoice::Keep:
        return true;
    case SlotChoice::Drill:
        break;
    }
    SlotHits made;
    for (const DrillSlot& slot : slots) {
        // hits.size() is the count of round holes alone; made carries the slots' hits from call to
        // call, so the limit covers the whole file.
        if (!DrillSlotHits(slot, file, name, options, hits.size(), made, error)) {
            return false;
        }
    }
    // Replaced only once every slot has its hits: a failure above leaves the caller's hits
    // untouched.
    hits = InFileOrder(hits, slots, made);
    notes.push_back(name + ": " + Kinds(slots) + " drilled as " + std::to_string(made.Made.size()) +
                    " hits, each two leaving at most " + AtMost(made.Ridge) + " mm of ridge on the wall (--slot-cusp)");
    return true;
}

} // namespace tarvolk
