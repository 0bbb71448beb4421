// Step and repeat: the holes and slots between M25 and M01 are a pattern,
// drilled where they are and again at each M02's offset, the offsets adding
// up, until M08.
#include "tools/tarvolk/excellon/DrillMachine.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"

namespace tarvolk::excellon {
namespace {

Position Moved(const Position& p, const Position& by) { return {p.X + by.X, p.Y + by.Y}; }

} // namespace

// Only indices into File_ are kept, so the pattern's holes stay in the file as ordinary ones. A
// new M25 drops the previous pattern and sets the summed offset back to zero.
bool Machine::On(const PatternStart&, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    if (InPattern_) {
        why = "a pattern starts (M25) inside another";
        return false;
    }
    InPattern_ = true;
    HavePattern_ = false;
    PatternHits_ = File_.Hits.size();
    PatternSlots_ = File_.Slots.size();
    Offset_ = {};
    return true;
}

bool Machine::On(const PatternEnd&, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    if (Version_ == 1) {
        return true; // M01 of the first format is an optional stop
    }
    if (!InPattern_) {
        why = "a pattern ends (M01) that did not start (M25)";
        return false;
    }
    InPattern_ = false;
    HavePattern_ = true;
    // The end is fixed here because repeats append to the same vectors: without it, a second M02
    // would copy the first one's copies too.
    PatternHitsEnd_ = File_.Hits.size();
    PatternSlotsEnd_ = File_.Slots.size();
    return true;
}

bool Machine::On(const PatternRepeat& repeat, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    // In the first format, M02 is a repeat only if it carries an offset or a mirror; bare, it goes
    // to the handler of the program's end.
    if (Version_ == 1 && !repeat.Offset.Any() && repeat.Mirror == 0) {
        return On(End{true}, why); // M02 of the first format ends the program
    }
    if (repeat.Mirror != 0) {
        why = "a pattern repeated with M" + std::to_string(repeat.Mirror) +
              (repeat.Mirror == 70 ? " (axes swapped)" : " (mirrored)") +
              ": readers do not agree about which point it turns on";
        return false;
    }
    if (!HavePattern_ || InPattern_) {
        why = InPattern_ ? "a pattern is repeated (M02) before it ends (M01)"
                         : "a pattern is repeated (M02) without one (M25 to M01)";
        return false;
    }
    if (!repeat.Offset.Any()) {
        why = "M02 without an offset would drill the pattern on itself";
        return false;
    }
    Position step;
    return Step(repeat.Offset, step, why) && RepeatPattern(step, repeat.Count, why);
}

namespace {

// Whether count copies of a pattern of size items stay within HoleLimit
// beside the soFar items already read; says what the repeat would make.
bool PatternFits(int64_t size, int64_t count, std::size_t soFar, const char* items, std::string& why)
{
    const int64_t made = size * count;
    if (static_cast<int64_t>(soFar) + made <= HoleLimit) {
        return true;
    }
    why = "the pattern of " + std::to_string(size) + " " + items + " repeated " + std::to_string(count) +
          " times makes " + std::to_string(made) + " " + items + ", more than the " + std::to_string(HoleLimit) +
          " holes a job can drill";
    if (made <= HoleLimit) {
        why += " with the " + std::to_string(soFar) + " before it";
    }
    return false;
}

} // namespace

bool Machine::RepeatPattern(const Position& step, int64_t count, std::string& why)
{
    const auto hits = static_cast<int64_t>(PatternHitsEnd_ - PatternHits_);
    const auto slots = static_cast<int64_t>(PatternSlotsEnd_ - PatternSlots_);
    if (count < 1 || count > HoleLimit) {
        return CheckRepeat(count, File_.Hits.size(), why);
    }
    // Checked before any copy is made: the counts are the file's word.
    if (!PatternFits(hits, count, File_.Hits.size(), "holes", why) ||
        !PatternFits(slots, count, File_.Slots.size(), "slots", why)) {
        return false;
    }
    int64_t segments = 0; // each drills a hole at least: a route's pieces bound the copies too
    for (std::size_t i = PatternSlots_; i < PatternSlotsEnd_; ++i) {
        segments += static_cast<int64_t>(File_.Slots[i].Segments.size());
    }
    if (segments * count > HoleLimit) {
        why = "the repeat makes " + std::to_string(segments * count) + " pieces of slots and routes, more than the " +
              std::to_string(HoleLimit) + " holes a job can drill";
        return false;
    }
    for (int64_t k = 0; k < count; ++k) {
        Offset_ = Moved(Offset_, step);
        const std::size_t copyStart = File_.Hits.size();
        for (std::size_t i = PatternHits_; i < PatternHitsEnd_; ++i) {
            DrillHit hit = File_.Hits[i];
            hit.At = Moved(hit.At, Offset_);
            if (!Within(hit.At, why)) {
                return false;
            }
            File_.Hits.push_back(hit);
        }
        for (std::size_t i = PatternSlots_; i < PatternSlotsEnd_; ++i) {
            DrillSlot slot = File_.Slots[i];
            for (RouteSegment& segment : slot.Segments) {
                segment = {Moved(segment.From, Offset_),
                           Moved(segment.To, Offset_),
                           segment.Arc,
                           segment.Clockwise,
                           Moved(segment.Centre, Offset_),
                           segment.Line};
            }
            slot.HitsBefore = copyStart + (slot.HitsBefore - PatternHits_); // as in the pattern
            File_.Slots.push_back(slot);
        }
    }
    return true;
}

bool Machine::On(const PatternsEnd&, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    if (InPattern_) {
        why = "step and repeat ends (M08) inside its pattern (M25 without M01)";
        return false;
    }
    // The copies stay in the file; only a further M02 is refused until another M25 and M01. M08
    // without any pattern is accepted.
    HavePattern_ = false;
    return true;
}

} // namespace tarvolk::excellon
