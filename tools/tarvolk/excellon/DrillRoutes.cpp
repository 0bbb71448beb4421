// Slots and routed paths: G85, and G00 to G03 between M15 and M16.
#include <algorithm>
#include <cmath>

#include "tools/tarvolk/excellon/DrillMachine.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"

namespace tarvolk::excellon {
namespace {

// The centre of an arc from `from` to `to` of radius r, on the side that
// makes the shorter arc in the direction given (the longer for r < 0).
bool CentreFromRadius(const Position& from, const Position& to, double r, bool clockwise, Position& centre)
{
    const double dx = to.X.Value - from.X.Value;
    const double dy = to.Y.Value - from.Y.Value;
    const double chord = std::hypot(dx, dy);
    if (chord == 0 || std::fabs(r) < chord / 2 * (1 - 1e-9)) {
        return false;
    }
    const double along = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
    const double side = (clockwise ? -1.0 : 1.0) * (r < 0 ? -1.0 : 1.0);
    centre = {Millimetres(from.X.Value + dx / 2 - side * along * dy / chord),
              Millimetres(from.Y.Value + dy / 2 + side * along * dx / chord)};
    return true;
}

} // namespace

const RouteSegment* DrillSlot::FirstArc() const
{
    const auto arc = std::find_if(Segments.begin(), Segments.end(), [](const RouteSegment& s) { return s.Arc; });
    return arc == Segments.end() ? nullptr : &*arc;
}

bool Machine::On(const DrillMode&, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    if (Down_ && !EndPath(why)) {
        return false;
    }
    Routing_ = false;
    return true;
}

bool Machine::On(const Slot& slot, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    Position from;
    Position to;
    if (!Target(slot.From, from, why)) {
        return false;
    }
    At_ = from;
    if (!Target(slot.To, to, why) || !SelectedTool(why)) {
        return false;
    }
    At_ = to;
    File_.Slots.push_back({{{from, to, false, false, {}, Line_}}, *Tool_, Line_, false, File_.Hits.size()});
    return true;
}

bool Machine::On(const RouteMove& move, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    Position to;
    if (!Target(move.To, to, why)) {
        return false;
    }
    Routing_ = true;
    ModalG_ = move.G;
    if (!Down_ || move.G == 0) {
        if (Down_ && !EndPath(why)) { // a rapid move lifts the tool first
            return false;
        }
        At_ = to;
        return true;
    }
    RouteSegment segment{At_, to, move.G >= 2, move.G == 2, {}, Line_};
    if (segment.Arc) {
        Millimetres i;
        Millimetres j;
        if (move.Radius.has_value()) {
            Millimetres r;
            if (!DecimalLength(*move.Radius, Format_.Inch, r) ||
                !CentreFromRadius(At_, to, r.Value, segment.Clockwise, segment.Centre)) {
                why = "an arc whose radius does not reach from its start to its end";
                return false;
            }
        } else if ((move.CentreX || move.CentreY) && (!move.CentreX || Value(*move.CentreX, i, why)) &&
                   (!move.CentreY || Value(*move.CentreY, j, why))) {
            segment.Centre = {At_.X + i, At_.Y + j}; // I and J: from the arc's start
        } else {
            why = why.empty() ? "an arc needs its radius (A) or its centre (I, J)" : why;
            return false;
        }
    }
    Path_.Segments.push_back(segment);
    At_ = to;
    return true;
}

bool Machine::On(const ToolDown&, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    if (!Routing_ || !SelectedTool(why)) {
        why = why.empty() ? "the tool goes down (M15) outside a route (G00 first)" : why;
        return false;
    }
    if (Down_) {
        return true;
    }
    Down_ = true;
    Path_ = DrillSlot{{}, *Tool_, Line_, true};
    return true;
}

bool Machine::On(const ToolUp&, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    return !Down_ || EndPath(why);
}

// The path from M15 to here, as one routed slot; a plunge that goes
// nowhere is a slot of no length at its place.
bool Machine::EndPath(std::string& why)
{
    Down_ = false;
    if (Path_.Segments.empty()) {
        Path_.Segments.push_back({At_, At_, false, false, {}, Path_.Line});
    }
    if (!CheckOneMoreHole(File_.Slots.size(), why)) {
        return false;
    }
    Path_.HitsBefore = File_.Hits.size();
    File_.Slots.push_back(std::move(Path_));
    Path_ = {};
    return true;
}

} // namespace tarvolk::excellon
