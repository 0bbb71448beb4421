// Slots and routes of a drill file as the user chooses: refused (the
// default: a program without its slots drills a board that is not the one
// designed), drilled as rows of overlapping hits, left out with a word, or
// kept as slots for a command that compares them (compare).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/DrillFile.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

// Keep: no hits made, no word; the slots come back as ListedSlot.
enum class SlotChoice { Refuse, Drill, Skip, Keep };

// A slot or route kept as one (SlotChoice::Keep), with its tool's diameter.
struct ListedSlot {
    excellon::DrillSlot Path;
    Millimetres Diameter;
};

struct SlotOptions {
    SlotChoice Choice = SlotChoice::Refuse;
    // The highest ridge that two neighbouring hits may leave on a slot's
    // wall: the step between hits follows from it and the tool's radius.
    Millimetres Cusp = Millimetres(0.01);
    // The diameter of the drill that will cut a slot of a tool's diameter
    // (the job's fitting picks it): the step follows it. None: the tool's own.
    std::function<Millimetres(Millimetres)> Cutter;
};

// "refuse", "drill" or "skip"; a cusp as millimetres above 0.
bool ParseSlotChoice(const std::string& text, SlotChoice& choice, std::string& error);
bool ParseSlotCusp(const std::string& text, Millimetres& cusp, std::string& error);

// The step between hits of a tool of this diameter that leaves at most
// cusp between them: 2 sqrt(2 r c - c^2) for radius r and cusp c, and at
// most the radius, so that each hit overlaps the one before by half.
Millimetres SlotStep(Millimetres diameter, Millimetres cusp);

// How many gaps the hits of a straight segment leave, each at most step:
// counted before any hit is made (infinite for a step of 0).
double GapsAlong(const excellon::RouteSegment& segment, Millimetres step);

// The centres of the hits that drill a straight segment, both ends
// included, evenly spaced at most step apart; none where GapsAlong passes
// the driver's hole limit.
std::vector<excellon::Position> HitsAlong(const excellon::RouteSegment& segment, Millimetres step);

// The ridge that two hits of a drill of this diameter leave, spacing apart.
Millimetres RidgeBetween(Millimetres diameter, Millimetres spacing);

// The file's slots with their tools' diameters, for SlotChoice::Keep;
// fails for a tool without one, at its line.
bool KeptSlots(const excellon::DrillFile& file, const std::string& name, std::vector<ListedSlot>& slots,
               std::string& error);

// The file's slots under the choice: hits (with the slot's tool and line)
// put among hits where the file drills them, or a note saying which were
// left out; refusing names every line. The hits are counted first, and a
// slot that passes the driver's hole limit fails at its line before they
// are made. Fails also on a curved route under Drill.
bool ApplySlots(const excellon::DrillFile& file, const std::string& name, const SlotOptions& options,
                std::vector<excellon::DrillHit>& hits, std::vector<std::string>& notes, std::string& error);

} // namespace tarvolk
