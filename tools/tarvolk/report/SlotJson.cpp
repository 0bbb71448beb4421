/*
 * Writes the slot part of a comparison as one JSON object: a count for each verdict, the cusp, the
 * sizes, then one array for each kind of difference. SlotsJson drives it, and Matches walks the
 * same match list once per verdict. For either side of a match SideOfMatch chooses between a slot,
 * a row of hits and nothing. Slots that are the same show up in the counts but get no array.
 */
#include "tools/tarvolk/report/SlotJson.h"

#include "tools/tarvolk/report/CompareJson.h"

#include "tools/tarvolk/report/SlotReport.h"

namespace tarvolk {
namespace {

void Xy(JsonWriter& json, const char* key, excellon::Position p)
{
    json.Key(key).BeginArray().Length(p.X).Length(p.Y).EndArray();
}

void Slot(JsonWriter& json, const CompareSide& side, const CompareSlot& slot)
{
    json.BeginObject()
        .Field("file", side.Files[slot.Input].Name)
        .Field("line", static_cast<int64_t>(slot.Line))
        .Field("kind", slot.Routed ? "route" : "slot")
        .Field("diameter_mm", slot.Diameter)
        .Field("segments", static_cast<int64_t>(slot.Segments.size()));
    // The ends of the whole path, not of one segment; Segments must not be empty.
    Xy(json, "from", slot.Segments.front().From);
    Xy(json, "to", slot.Segments.back().To);
    json.EndObject();
}

void Hits(JsonWriter& json, const CompareSide& side, const SlotMatch& m)
{
    // The first hit speaks for the row's file, so the caller has to check that Hits is not empty.
    const CompareHole& first = side.Holes[m.Hits.front()];
    json.BeginObject()
        .Field("file", side.Files[first.Input].Name)
        .Field("first_line", static_cast<int64_t>(first.Line))
        .Field("last_line", static_cast<int64_t>(LastLineOfRow(side, m)))
        .Field("hits", static_cast<int64_t>(m.Hits.size()))
        .Field("diameter_mm", m.OtherDiameter)
        .EndObject();
}

// What stands for a match on one side (its slot, the other's slot, or the row of hits), where it has one.
void SideOfMatch(JsonWriter& json, const CompareOutcome& o, const SlotMatch& m, bool sideA)
{
    const CompareSide& side = sideA ? o.A : o.B;
    // Slot indexes the owner's list and OtherSlot the other side's, so whose slot it is must be
    // settled first. A missing slot of A writes "a" and leaves out the key "b"; a slot of B
    // drilled by hits of A writes the row under "a" and the slot under "b".
    if (m.OfA == sideA) {
        Slot(json.Key(sideA ? "a" : "b"), side, side.Slots[m.Slot]);
    } else if (m.OtherSlot != HolePair::None) {
        Slot(json.Key(sideA ? "a" : "b"), side, side.Slots[m.OtherSlot]);
    } else if (!m.Hits.empty()) {
        Hits(json.Key(sideA ? "a" : "b"), side, m);
    }
}

void Matches(JsonWriter& json, const char* key, const CompareOutcome& o, SlotVerdict verdict)
{
    json.Key(key).BeginArray();
    for (const SlotMatch& m : o.Slots.Matches) {
        if (m.Verdict != verdict) {
            continue;
        }
        json.BeginObject().Field("of", m.OfA ? "a" : "b");
        if (verdict == SlotVerdict::Moved) {
            json.Field("resized", m.Resized); // of another size there as well
        }
        SideOfMatch(json, o, m, true);
        SideOfMatch(json, o, m, false);
        if (verdict == SlotVerdict::Moved) {
            json.Field("dx_mm", m.Offset.X).Field("dy_mm", m.Offset.Y);
        }
        if (verdict == SlotVerdict::Gapped) {
            // A gap of 0 means the row stops short of an end, and "at" is then that end instead of
            // the middle of a gap.
            json.Field("gap_mm", m.Gap).Field("step_mm", m.Step);
            json.Key("at").BeginArray().Length(m.Where.X).Length(m.Where.Y).EndArray();
        }
        json.EndObject();
    }
    json.EndArray();
}

} // namespace

void SlotsJson(JsonWriter& json, const CompareOutcome& o)
{
    const SlotComparison& s = o.Slots;
    json.BeginObject()
        .Key("counts")
        .BeginObject()
        .Field("same", static_cast<int64_t>(s.Count(SlotVerdict::Same)))
        .Field("missing", static_cast<int64_t>(s.Count(SlotVerdict::Missing)))
        .Field("extra", static_cast<int64_t>(s.Count(SlotVerdict::Extra)))
        .Field("moved", static_cast<int64_t>(s.Count(SlotVerdict::Moved)))
        .Field("resized", static_cast<int64_t>(s.Count(SlotVerdict::Resized)))
        .Field("gapped", static_cast<int64_t>(s.Count(SlotVerdict::Gapped)))
        .EndObject()
        .Field("slot_cusp_mm", o.Tolerances.SlotCusp)
        .Key("sizes")
        .BeginArray();
    // The array is opened in the chain above and closed below, so this call stands between the
    // two.
    SizesJson(json, o.SlotSizes);
    json.EndArray();
    Matches(json, "missing", o, SlotVerdict::Missing);
    Matches(json, "extra", o, SlotVerdict::Extra);
    Matches(json, "moved", o, SlotVerdict::Moved);
    Matches(json, "resized", o, SlotVerdict::Resized);
    Matches(json, "gapped", o, SlotVerdict::Gapped);
    json.EndObject();
}

} // namespace tarvolk
