#include "tools/tarvolk/excellon/DrillMachine.h"

#include <algorithm>

#include "tools/tarvolk/excellon/Plating.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"

namespace tarvolk::excellon {

bool Machine::Value(const Field& field, Millimetres& value, std::string& why)
{
    if (Options_.Strict && field.HasPoint) {
        return NotOurs();
    }
    if (!field.HasPoint && !Options_.ZerosKnown && !Result_.ZerosNamed && !Hints_.Zeros.has_value() &&
        !Format_.Counts) {
        Result_.Evidence.Add(field, Format_.Width());
    }
    // A number of zeros alone is 0 in every reading: it says nothing of the scale.
    if (!field.HasPoint && field.Digits.find_first_not_of('0') != std::string_view::npos) {
        Result_.Widest = std::max(Result_.Widest, field.Digits.size());
    }
    bool wider = false;
    if (!CoordinateValue(field, Format_, value, wider)) {
        why = Options_.Strict ? "a coordinate is malformed"
                              : "the coordinate is beyond 21474836.47 mm, what the "
                                "driver's units hold";
        return false;
    }
    if (wider && Result_.Wider++ == 0) {
        Result_.FirstWiderLine = Line_;
    }
    return true;
}

// Where X and Y take the machine: absolute from the zero, or incremental;
// an axis not given stays.
bool Machine::Target(const Axes& axes, Position& to, std::string& why)
{
    to = At_;
    Millimetres value;
    if (axes.X.has_value()) {
        if (!Value(*axes.X, value, why)) {
            return false;
        }
        to.X = Incremental_ ? At_.X + value : Zero_.X + value;
        HaveX_ = true;
    }
    if (axes.Y.has_value()) {
        if (!Value(*axes.Y, value, why)) {
            return false;
        }
        to.Y = Incremental_ ? At_.Y + value : Zero_.Y + value;
        HaveY_ = true;
    }
    return Within(to, why);
}

// A step (of a repeat or a pattern): always incremental.
bool Machine::Step(const Axes& axes, Position& step, std::string& why)
{
    step = {};
    return (!axes.X.has_value() || Value(*axes.X, step.X, why)) && (!axes.Y.has_value() || Value(*axes.Y, step.Y, why));
}

bool Machine::SelectedTool(std::string& why)
{
    if (Tool_.has_value()) {
        return true;
    }
    if (Options_.Strict) {
        Tool_ = 0; // a program of ours drills with the job's entry 0 until its first tool change
        return true;
    }
    if (FirstToolInOrder()) {
        return true;
    }
    if (File_.Tools.size() == 1) {
        Tool_ = File_.Tools.begin()->first; // the only tool there is
        Result_.ToolImplied = true;
        Result_.ImpliedTool = *Tool_;
        return true;
    }
    why = "a hole before any tool was selected";
    return false;
}

// A hole at a position its caller has checked (the end of a repeat bounds
// every hole of it).
bool Machine::AddHit(const Position& at, std::string& why)
{
    if (!SelectedTool(why) || !CheckOneMoreHole(File_.Hits.size(), why)) {
        return false;
    }
    File_.Hits.push_back({at, *Tool_, Line_});
    return true;
}

bool Machine::On(const HeaderStart&, std::string&)
{
    InHeader_ = true;
    File_.HasHeader = true;
    File_.HeaderOpen = true;
    return true;
}

bool Machine::On(const HeaderEnd&, std::string&)
{
    if (Options_.Strict && InHeader_ && !OurUnitsLine_) {
        return NotOurs(); // a header of ours always says its units: without them it is another writer's
    }
    InHeader_ = false;
    File_.HeaderOpen = false;
    return true;
}

bool Machine::On(const UnitsAndFormat& units, std::string& why)
{
    if (units.FirstFormat && Version_ != 1 && !Options_.Strict) {
        why = "M70 alone selects inches in the first format (FMAT,1), and this file is in the second";
        return false;
    }
    if (Options_.Strict) {
        const bool ours = InHeader_ && units.Keyword && !units.Inch && units.Zeros == ZerosKept::Leading &&
                          units.IntegerDigits == 3 && units.DecimalDigits == 2;
        if (!ours) {
            return NotOurs();
        }
        OurUnitsLine_ = true;
        if (!Options_.HeaderDecides) {
            return true; // --resolution: the program's units as given
        }
    }
    // The file's first units code: M71 or M72 take their units' digits, as METRIC and INCH do.
    UnitsAndFormat applied = units;
    applied.Keyword = units.Keyword || (!Options_.Strict && Result_.Units != UnitsSource::Line);
    Result_.ZerosNamed = ApplyUnits(applied, Hints_, Options_.FormatForced, Format_) || Result_.ZerosNamed;
    if (!Options_.Strict) {
        UnitsFrom(UnitsSource::Line, units.Inch);
    }
    Result_.DigitsNamed =
        Result_.DigitsNamed || (units.IntegerDigits >= 0 && units.IntegerDigits + units.DecimalDigits > 0);
    if (Options_.ZerosKnown || (!Result_.ZerosNamed && Hints_.Zeros.has_value())) {
        Format_.Zeros = Hints_.Zeros.value_or(ZerosKept::Leading); // --zeros wins over the header
    }
    File_.Step = StepOf(Format_);
    return true;
}

bool Machine::On(const OneLineHeader& header, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    File_.HasHeader = true;
    return On(header.Units, why); // and the header is over: the tools are defined in the body
}

// Units known from source: tools defined before, in units assumed, are
// sized again while no position has been read in those units.
void Machine::UnitsFrom(UnitsSource source, bool inch)
{
    if (source < Result_.Units) {
        return;
    }
    if (source != UnitsSource::Line) {
        UnitsAndFormat hinted;
        hinted.Inch = inch;
        hinted.Keyword = true;
        ApplyUnits(hinted, Hints_, Options_.FormatForced, Format_);
        File_.Step = StepOf(Format_);
        Result_.UnitsLine = source != Result_.Units ? Line_ : Result_.UnitsLine;
    }
    Result_.Units = source;
    if (!HaveX_ && !HaveY_) {
        for (const auto& [number, readInInches] : ToolsBeforeUnits_) {
            DrillTool& tool = File_.Tools[number];
            if (tool.Diameter.has_value() && readInInches != inch) {
                tool.Diameter =
                    Millimetres(tool.Diameter->Value * (inch ? MillimetresPerInch : 1 / MillimetresPerInch));
            }
        }
    }
    ToolsBeforeUnits_.clear();
}

bool Machine::On(const FormatVersion& version, std::string&)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    Version_ = version.Version;
    return true;
}

bool Machine::On(const Positioning& positioning, std::string&)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    Incremental_ = positioning.Incremental;
    return true;
}

bool Machine::On(const MachineSetting& setting, std::string&)
{
    return !Options_.Strict || (InHeader_ && setting.Name == "R,T") || NotOurs();
}

bool Machine::On(const ToolDefinition& tool, std::string& why)
{
    if (Options_.Strict && (tool.OtherFields || !tool.Diameter.HasPoint || !InHeader_ || !OurUnitsLine_)) {
        return NotOurs();
    }
    Result_.Sizes.Add(tool.Diameter);
    Millimetres diameter;
    if (!DecimalLength(tool.Diameter, Format_.Inch, diameter)) {
        why = "a tool definition without a diameter";
        return false;
    }
    const auto [known, added] = File_.Tools.try_emplace(tool.Number, DrillTool{diameter, Line_, ToolsPlated_});
    if (added && !Options_.Strict && Result_.Units != UnitsSource::Line) {
        ToolsBeforeUnits_.emplace_back(tool.Number, Format_.Inch);
    }
    if (!added && known->second.Diameter != diameter) {
        if (Options_.Strict) {
            // The driver writes what the host's job table holds, two entries of one
            // number among it: the first stands, and it is said.
            Result_.Redefined.push_back({tool.Number, known->second.Line, Line_});
            return true;
        }
        why = "tool " + std::to_string(tool.Number) + " is defined again with another diameter (first at line " +
              std::to_string(known->second.Line) + ")";
        return false;
    }
    if (!InHeader_) {
        Tool_ = tool.Number; // a definition in the body selects the tool too
    }
    return true;
}

bool Machine::On(const ToolSelection& tool, std::string& why)
{
    if (Options_.Strict && (tool.OtherFields || InHeader_)) {
        return NotOurs();
    }
    if (InHeader_) {
        why = "a tool is selected inside the header";
        return false;
    }
    if (Down_ && !EndPath(why)) {
        return false;
    }
    Tool_ = tool.Number;
    return true;
}

bool Machine::On(const Hole& hole, std::string& why)
{
    if (Options_.Strict && hole.DrillModeFirst) {
        return NotOurs();
    }
    if (InHeader_) {
        return Options_.Strict ? NotOurs() : true; // a coordinate in the header moves nothing
    }
    if (hole.DrillModeFirst && !On(DrillMode{}, why)) {
        return false;
    }
    if (Routing_ && !Down_ && Result_.MovesUp++ == 0) {
        Result_.FirstMoveUpLine = Line_; // a hole meant, most likely: G05 is missing
    }
    if (Routing_) {
        return On(RouteMove{ModalG_, hole.At, {}, {}, {}}, why); // a move of the route, in its mode
    }
    Position to;
    if (!Target(hole.At, to, why)) {
        return false;
    }
    At_ = to;
    if (Options_.Strict && (!HaveX_ || !HaveY_)) {
        why = "a hole before both coordinates are known";
        return false;
    }
    return AddHit(At_, why);
}

bool Machine::On(const Repeat& repeat, std::string& why)
{
    if (Options_.Strict && (repeat.Step.X.has_value() == repeat.Step.Y.has_value())) {
        return NotOurs(); // ours step along one axis
    }
    if (InHeader_ || Routing_) {
        why = InHeader_ ? "a repeat code inside the header" : "a repeat code while routing";
        return false;
    }
    Position step;
    if (!Step(repeat.Step, step, why)) {
        return false;
    }
    if (File_.Hits.empty() || (Options_.Strict && (!HaveX_ || !HaveY_))) {
        why = "a repeat code before any hole";
        return false;
    }
    // Checked before any hole of it is made: the count is the file's word.
    if (!CheckRepeat(repeat.Count, File_.Hits.size(), why)) {
        return false;
    }
    const Position last{At_.X + step.X * static_cast<double>(repeat.Count),
                        At_.Y + step.Y * static_cast<double>(repeat.Count)};
    if (!Within(last, why)) {
        return false; // the run goes one way: its last hole bounds every one before it
    }
    for (int64_t i = 1; i <= repeat.Count; ++i) {
        At_ = {At_.X + step.X, At_.Y + step.Y};
        if (!AddHit(At_, why)) {
            return false;
        }
    }
    return true;
}

bool Machine::On(const ZeroSet& zero, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    Position at;
    const bool incremental = Incremental_;
    const Position before = Zero_;
    Incremental_ = false;
    Zero_ = {};
    const bool read = Target(zero.At, at, why);
    Incremental_ = incremental;
    Zero_ = read ? Position{zero.At.X ? at.X : before.X, zero.At.Y ? at.Y : before.Y} : before;
    return read;
}

bool Machine::On(const Dwell&, std::string&) { return !Options_.Strict || NotOurs(); }

bool Machine::On(const Pause&, std::string&) { return !Options_.Strict || NotOurs(); }

bool Machine::On(const End& end, std::string& why)
{
    if (Options_.Strict && !end.Rewind) {
        return NotOurs();
    }
    if (!end.Rewind && Result_.ToolsInOrder && NextToolInOrder()) {
        return !Down_ || EndPath(why); // M00 changes the tool
    }
    if (!Options_.Strict && Version_ == 1 && !end.Rewind) {
        return true; // M00 of the first format is a stop for inspection
    }
    if (Down_ && !EndPath(why)) {
        return false;
    }
    File_.Ended = true;
    return true;
}

bool Machine::On(const Unsupported& code, std::string& why)
{
    if (Options_.Strict) {
        return NotOurs();
    }
    if (code.HeaderWord && InHeader_) {
        Result_.UnknownSettings.push_back(Line_);
        return true;
    }
    why = code.Why + "; it is not read";
    return false;
}

void Machine::OnComment(std::string_view comment)
{
    if (Options_.Strict) {
        return;
    }
    ToolComment sized;
    if (ReadToolComment(comment, sized)) {
        sized.Line = Line_;
        CommentTools_.push_back(sized);
        UnitsFrom(UnitsSource::ToolComments, sized.Inch);
        return;
    }
    const PlatingComment plating = ReadPlatingComment(comment);
    if (plating.Applies == PlatingComment::Scope::File) {
        File_.Plated = plating.Plated;
    } else if (plating.Applies == PlatingComment::Scope::ToolsAfter) {
        ToolsPlated_ = plating.Plated;
    }
    FormatHints said;
    ReadWriterComment(comment, said);
    if (said.Units.has_value()) {
        UnitsFrom(UnitsSource::Comment, *said.Units == LengthUnit::Inch);
    }
    const bool digits =
        said.IntegerDigits + said.DecimalDigits > 0 && Options_.Hints.IntegerDigits + Options_.Hints.DecimalDigits == 0;
    const bool zeros = said.Zeros.has_value() && !Options_.ZerosKnown;
    if (digits) {
        Hints_.IntegerDigits = said.IntegerDigits;
        Hints_.DecimalDigits = said.DecimalDigits;
        Format_.IntegerDigits = said.IntegerDigits;
        Format_.DecimalDigits = said.DecimalDigits;
        File_.Step = StepOf(Format_);
    }
    if (zeros) {
        Hints_.Zeros = said.Zeros;
        if (!Result_.ZerosNamed) {
            Format_.Zeros = *said.Zeros;
        }
    }
    Result_.CommentHinted = Result_.CommentHinted || digits || zeros;
    Result_.DigitsNamed = Result_.DigitsNamed || digits;
}

bool Machine::Finish(std::string& why)
{
    if (!Down_ || EndPath(why)) {
        ToolsFromComments();
        Result_.Format = Format_;
        return true;
    }
    return false;
}

} // namespace tarvolk::excellon
