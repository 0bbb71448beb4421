/*
 * Turns the outcome of a compare into one JSON text. CompareJson opens the root object and hands
 * the same writer to the helpers in turn, so the order of its calls is the order of the members in
 * the document. Some helpers write a bare value and rely on the caller having just written its
 * key; others write their own keys and must be called inside an open object. The outcome is only
 * read.
 */
#include "tools/tarvolk/report/CompareJson.h"

#include "tools/tarvolk/report/JsonWriter.h"
#include "tools/tarvolk/report/SlotJson.h"

namespace tarvolk {
namespace {

// Writes one object, the value of a key the caller has just written.
void Side(JsonWriter& json, const CompareSide& side)
{
    json.BeginObject()
        .Field("holes", static_cast<int64_t>(side.Holes.size()))
        .Field("slots", static_cast<int64_t>(side.Slots.size()))
        .Key("inputs")
        .BeginArray();
    for (const CompareFile& file : side.Files) {
        json.BeginObject()
            .Field("file", file.Name)
            .Field("kind", file.DrillFile ? "drill file" : "hole list")
            .Field("holes", static_cast<int64_t>(file.Holes))
            .Field("slots", static_cast<int64_t>(file.Slots))
            .Key("unit_mm");
        // The chain above ends on the key, and either branch adds exactly one value; a file
        // without a step gets null, so the member is present both ways.
        file.Step ? json.Length(*file.Step) : json.Null();
        json.EndObject();
    }
    json.EndArray().Key("notes").BeginArray();
    for (const std::string& note : side.Notes) {
        json.String(note);
    }
    json.EndArray().EndObject();
}

// The side must be the one the hole belongs to, because hole.Input indexes that side's files. A
// line of 0 or less is written as null.
void Hole(JsonWriter& json, const CompareSide& side, const CompareHole& hole)
{
    json.BeginObject().Field("file", side.Files[hole.Input].Name).Key("line");
    hole.Line > 0 ? json.Integer(hole.Line) : json.Null();
    json.Field("x_mm", hole.X).Field("y_mm", hole.Y).Field("diameter_mm", hole.Diameter).EndObject();
}

void Transform(JsonWriter& json, const BoardTransform& t)
{
    const char* kind = t.Kind == TransformKind::Shift     ? "shift"
                       : t.Kind == TransformKind::MirrorX ? "mirror-x"
                       : t.Kind == TransformKind::MirrorY ? "mirror-y"
                       : t.Kind == TransformKind::Turn180 ? "turn-180"
                                                          : "none";
    json.BeginObject().Field("kind", kind);
    if (t.Kind != TransformKind::None) {
        json.Field("text", TransformText(t)).Field("dx_mm", t.Dx).Field("dy_mm", t.Dy);
        if (t.Kind == TransformKind::Turn180) {
            // A half turn takes x to Dx - x, so its fixed point is half the shift: Dx 100 and Dy
            // 80 give the centre [50, 40].
            json.Key("centre_mm").BeginArray().Length(t.Dx / 2).Length(t.Dy / 2).EndArray();
        } else if (t.Kind != TransformKind::Shift) {
            json.Field("axis_mm", t.Axis);
        }
    }
    json.EndObject();
}

// With offset set, both halves of each pair are read without a test, so it may be true only for a
// list whose pairs have a hole on both sides.
void Pairs(JsonWriter& json, const char* key, const CompareOutcome& o, const std::vector<HolePair>& pairs, bool offset)
{
    json.Key(key).BeginArray();
    for (const HolePair& pair : pairs) {
        json.BeginObject();
        // None is no index; a half that is absent loses its key altogether instead of being
        // written as null.
        if (pair.A != HolePair::None) {
            Hole(json.Key("a"), o.A, o.A.Holes[pair.A]);
        }
        if (pair.B != HolePair::None) {
            Hole(json.Key("b"), o.B, o.B.Holes[pair.B]);
        }
        if (offset) {
            const CompareHole& from = o.A.Holes[pair.A];
            const CompareHole& to = o.B.Holes[pair.B];
            // The offset is what remains after the transform: with a shift of 1.27, A's hole at x
            // = 10 and B's at 11.5 give a dx_mm of 0.23.
            const Point at = Apply(o.Comparison.Transform, {from.X, from.Y});
            json.Field("dx_mm", (to.X - at.X)).Field("dy_mm", (to.Y - at.Y));
        }
        json.EndObject();
    }
    json.EndArray();
}

// Adds three members, counts, sizes and resized_sizes, to the object the caller has open.
void Counts(JsonWriter& json, const CompareOutcome& o)
{
    const HoleComparison& c = o.Comparison;
    json.Key("counts")
        .BeginObject()
        .Field("same", static_cast<int64_t>(c.Matched))
        .Field("missing", static_cast<int64_t>(c.Missing.size()))
        .Field("extra", static_cast<int64_t>(c.Extra.size()))
        .Field("moved", static_cast<int64_t>(c.Moved.size()))
        .Field("resized", static_cast<int64_t>(c.Resized.size()))
        .Field("same_across_sizes", static_cast<int64_t>(o.SameAcrossSizes))
        .EndObject();
    json.Key("sizes").BeginArray();
    SizesJson(json, o.Sizes);
    json.EndArray().Key("resized_sizes").BeginArray();
    for (const ResizeGroup& group : o.Resized) {
        json.BeginObject()
            .Field("from_mm", group.From)
            .Field("to_mm", group.To)
            .Field("holes", static_cast<int64_t>(group.Pairs.size()))
            .EndObject();
    }
    json.EndArray();
}

} // namespace

// Writes the elements alone; the caller opens and closes the array around them, as Counts does.
void SizesJson(JsonWriter& json, const std::vector<SizeCount>& sizes)
{
    for (const SizeCount& size : sizes) {
        json.BeginObject()
            .Field("diameter_mm", size.Diameter)
            .Field("a", static_cast<int64_t>(size.A))
            .Field("b", static_cast<int64_t>(size.B))
            .Field("differs", size.Differs)
            .EndObject();
    }
}

std::string CompareJson(const CompareOutcome& o)
{
    JsonWriter json;
    json.BeginObject().Field("version", CompareJsonVersion).Field("command", "compare").Field("same", o.Same());
    json.Key("a");
    Side(json, o.A);
    json.Key("b");
    Side(json, o.B);
    json.Key("tolerances")
        .BeginObject()
        .Field("position_mm", o.Tolerances.Position)
        .Field("position_from", PositionToleranceSource(o))
        .Field("diameter_mm", o.Tolerances.Diameter)
        .Field("moved_within_mm", o.Tolerances.MovedWithin)
        .EndObject();
    json.Key("transform");
    Transform(json, o.Comparison.Transform);
    Counts(json, o);
    Pairs(json, "missing", o, o.Comparison.Missing, false);
    Pairs(json, "extra", o, o.Comparison.Extra, false);
    Pairs(json, "moved", o, o.Comparison.Moved, true);
    Pairs(json, "resized", o, o.Comparison.Resized, false);
    SlotsJson(json.Key("slots"), o);
    return json.EndObject().Text();
}

} // namespace tarvolk
