// tarvolk drill INPUT...: hole lists and drill files in, the driver's program out.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>

#include "hostkit/Job.h"
#include "hostkit/ToolIndexes.h"
#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/DrillFileFlags.h"
#include "tools/tarvolk/cli/MachineOptions.h"
#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/DrillJob.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/HoleOrder.h"
#include "tools/tarvolk/job/JobInputs.h"
#include "tools/tarvolk/job/OptionNumber.h"
#include "tools/tarvolk/job/Panel.h"
#include "tools/tarvolk/job/PlatingReport.h"
#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/job/ToolRack.h"
#include "tools/tarvolk/lengths/LengthText.h"
#include "tools/tarvolk/report/CostReport.h"
#include "tools/tarvolk/report/ProgramMap.h"

namespace tarvolk {
namespace {

struct DrillArgs {
    std::vector<std::string> Inputs;
    std::string Output;
    std::string Map;
    HoleOrderChoice Order;
    std::string ResolutionText = MillimetresText(Millimetres(DefaultMillimetresPerUnit)); // "0.01"
    Resolution Units;
    bool Inch = false;
    bool Millimetre = false;
    bool ExactTools = false;
    bool AllowOverflow = false;
    bool AllowHeaderMismatch = false;
    bool MergePlating = false;
    bool MapPath = false;
    MachineFlags MachineText;
    MachineSettings Machine;
    std::string FitRuleText = "nearest";
    std::string FitToleranceText = "0.1";
    FitOptions Fit;
    std::string RackPath;
    std::string PanelText;
    std::string PanelPitchText;
    PanelLayout Panel;
    ImportOptions DrillFiles; // --zeros, --format and --units of drill files
    SlotFlags Slots;
    ParamFlags Params;
    std::string Profile; // read, as the rack and the inputs are: never replaced
};

// Every file the job reads, which no output of it may replace.
std::vector<std::string> FilesRead(const DrillArgs& args)
{
    std::vector<std::string> files = args.Inputs;
    for (const std::string* path : {&args.RackPath, &args.Profile}) {
        if (!path->empty()) {
            files.push_back(*path);
        }
    }
    return files;
}

// The hole lists' unit, which the panel's pitch is in too.
LengthUnit ListUnit(const DrillArgs& args) { return args.Inch ? LengthUnit::Inch : LengthUnit::Millimetre; }

// --panel and --panel-pitch, in the list's unit.
int CheckPanel(DrillArgs& args)
{
    std::string error;
    if (!args.PanelText.empty() && (!ParsePanel(args.PanelText, args.Panel, error) ||
                                    !ParsePanelPitch(args.PanelPitchText, ListUnit(args), args.Panel, error))) {
        return Fail(error);
    }
    return Ok;
}

// The tools fitting chooses from: the rack's drills (--rack), else the driver's library.
int ToolsAtHand(const DrillArgs& args, const Session& session, ToolRack& rack, std::vector<ToolAtHand>& tools)
{
    std::string error;
    if (args.RackPath.empty()) {
        tools = AtHand({session.Descriptor->ToolTablePtr, static_cast<std::size_t>(session.Descriptor->ToolCount)});
        return Ok;
    }
    if (!ReadToolRack(args.RackPath, rack, error)) {
        return Fail(error);
    }
    tools = rack.Fitting();
    return Ok;
}

// The drill that fitting gives a slot of this width, which the hits' step
// follows; the width itself where none fits (the job refuses it later).
Millimetres CutterOf(const DrillArgs& args, std::span<const ToolAtHand> tools, Millimetres width)
{
    FitOptions fit = args.Fit;
    fit.Exact = args.ExactTools;
    ToolFit fitted;
    std::string error;
    if (!FitTools(std::span(&width, 1), tools, fit, fitted, error) || fitted.Tools.empty()) {
        return width;
    }
    return ToMillimetres(DiameterOf(fitted.Tools.front().Tool));
}

// A spare in the rack is worth a word where the job uses the drill it
// stands in for, and not the spare itself (for non-plated holes).
void NoteSpares(const ToolRack& rack, const DrillJob& job)
{
    const auto uses = [&job](int32_t number) {
        return std::any_of(job.Tools.begin(), job.Tools.end(),
                           [&](const hostkit::JobTool& tool) { return tool.ToolNumber == number; });
    };
    for (const RackDrill& drill : rack.Drills) {
        if (drill.SpareOf != 0 && uses(drill.SpareOf) && !uses(drill.Tool.ToolNumber)) {
            Note("warning: " + rack.SpareNote(drill));
        }
    }
}

// The job's holes in the driver's units and its tools, with the panel.
int MakeJob(const DrillArgs& args, const Session& session, const JobInputs& inputs, const ToolRack& rack,
            std::span<const ToolAtHand> tools, DrillJob& job)
{
    JobOptions options;
    options.Units = args.Units;
    options.Digits = session.Value(TARVOLK_PARAM_DIGITS);
    options.AllowOverflow = args.AllowOverflow;
    options.Fit = args.Fit;
    options.Fit.Exact = args.ExactTools;
    options.Fit.MaxTools = hostkit::LastDefinedToolIndex(*session.Descriptor); // the tools a program defines
    options.Tools = tools;
    options.Rack = args.RackPath.empty() ? nullptr : &rack;
    options.Panel = args.Panel;
    options.MergePlating = args.MergePlating;
    const std::vector<JobInput> views = inputs.Views();
    std::string error;
    if (!MakeDrillJob(views, options, job, error)) {
        return Fail(error);
    }
    NoteAll(job.Warnings);
    NoteSpares(rack, job);
    return Ok;
}

// "349 holes", or for a panel "panel 3x2 of 349 holes = 2094 holes".
std::string HolesDrilled(const DrillArgs& args, const DrillJob& job)
{
    const std::string holes = Counted(job.Holes.size(), "hole", "holes");
    return args.Panel.Single()
               ? holes
               : "panel " + PanelName(args.Panel) + " of " + std::to_string(job.BoardHoles) + " holes = " + holes;
}

// The map's outline of each board of a panel.
std::optional<MapPanel> PanelOfMap(const DrillArgs& args, const DrillJob& job)
{
    if (args.Panel.Single()) {
        return std::nullopt;
    }
    return MapPanel{args.Panel.Columns, args.Panel.Rows, args.Panel.PitchX, args.Panel.PitchY,
                    job.Board.MinX,     job.Board.MinY,  job.Board.MaxX,    job.Board.MaxY};
}

// The holes as read serve the job alone: freed once it is made, their
// memory (28 bytes a hole) serves the costs and the program.
void ReleaseHoles(JobInputs& inputs)
{
    for (ReadInput& input : inputs.Inputs) {
        std::vector<ListedHole>().swap(input.Holes);
    }
}

int CheckSettings(DrillArgs& args, Session& session)
{
    std::string error;
    if (!ParseResolution(args.ResolutionText, args.Units, error) ||
        !ParseFitRule(args.FitRuleText, args.Fit.Rule, error) ||
        !ParseFitTolerance(args.FitToleranceText, args.Fit.Tolerance, error) ||
        !ApplyParamFlags(session, args.Params, error) || !MachineOf(args.MachineText, args.Machine, error)) {
        return Fail(error);
    }
    const std::string mismatch =
        HeaderMismatch(args.Units, session.Value(TARVOLK_PARAM_DIGITS), session.Value(TARVOLK_PARAM_FORMAT));
    if (!mismatch.empty() && !args.AllowHeaderMismatch) {
        return Fail(mismatch);
    }
    if (!mismatch.empty()) {
        Note("warning: " + mismatch);
    }
    if (const int panel = CheckPanel(args); panel != Ok) {
        return panel;
    }
    if (args.Output.empty()) {
        args.Output = DefaultOutput(args.Inputs.front(), session.FileExtension());
    }
    std::vector<std::string> outputs = {args.Output};
    if (!args.Map.empty()) {
        outputs.push_back(args.Map);
    }
    // Both folders, and the outputs against each other and the inputs, before the work.
    if (!CheckOutputs(outputs, FilesRead(args), error)) {
        return Fail(error);
    }
    return Ok;
}

// The map's title: the inputs it was drilled from.
std::string MapTitle(const JobInputs& inputs)
{
    std::string title;
    for (const ReadInput& input : inputs.Inputs) {
        title += (title.empty() ? "" : " + ") + input.Name;
    }
    return title;
}

JobCost CostOfUnits(const DrillArgs& args, const std::vector<hostkit::JobHole>& holes)
{
    std::vector<CostHole> drilled;
    drilled.reserve(holes.size());
    for (const hostkit::JobHole& h : holes) {
        drilled.push_back({ToMillimetres(CoordinateUnits(h.X), args.Units),
                           ToMillimetres(CoordinateUnits(h.Y), args.Units), h.Index});
    }
    return CostOf(drilled, args.Machine);
}

// What the job costs on the machine in the order written and in the list's.
void ReportCost(const DrillArgs& args, const DrillJob& job, const JobCost& asGiven)
{
    const CostRow rows[] = {
        {"written", args.Order.Order == HoleOrder::AsGiven ? asGiven : CostOfUnits(args, job.Holes)},
        {"as-given", asGiven}};
    std::fputs(CostTable(rows, args.Machine, "tarvolk: ").c_str(), stderr);
}

// The map, drawn from the program's bytes read back as `map` reads them:
// its header, where it has one, says what its numbers are.
bool DrawMap(const DrillArgs& args, const Session& session, const JobInputs& inputs, const DrillJob& job,
             const std::string& program, std::string& page, std::vector<std::string>& notes, std::string& error)
{
    ProgramMapRequest request;
    request.Reading = session.OurReading(args.Units, false);
    request.Reading.Writer = excellon::Expect::Ours;
    request.Style = session.Value(TARVOLK_PARAM_FORMAT);
    request.Map.Title = MapTitle(inputs);
    request.Map.KnownDiameters = job.Diameters;
    request.Map.DrawPath = args.MapPath;
    request.Map.Panel = PanelOfMap(args, job);
    return ProgramMapPage(request, program, page, notes, error);
}

// The program and its map appear together or not at all.
bool WriteOutputs(const DrillArgs& args, const Session& session, const JobInputs& inputs, const DrillJob& job,
                  const std::string& program, std::vector<std::string>& notes, std::string& error)
{
    std::string page;
    if (!args.Map.empty() && !DrawMap(args, session, inputs, job, program, page, notes, error)) {
        return false;
    }
    std::vector<Output> outputs = {{args.Output, program}};
    if (!args.Map.empty()) {
        outputs.push_back({args.Map, page});
    }
    return WriteTogether(outputs, FilesRead(args), notes, error);
}

int Drill(DrillArgs& args, Session& session)
{
    JobInputs inputs;
    std::string error;
    DrillJob job;
    if (const int checked = CheckSettings(args, session); checked != Ok) {
        return checked;
    }
    ToolRack rack;
    std::vector<ToolAtHand> tools;
    if (const int failed = ToolsAtHand(args, session, rack, tools); failed != Ok) {
        return failed;
    }
    InputOptions reading{ListUnit(args), args.Inch || args.Millimetre, args.DrillFiles};
    if (!SlotOptionsOf(args.Slots, reading.DrillFiles.Slots, error)) {
        return Fail(error);
    }
    reading.DrillFiles.Slots.Cutter = [&](Millimetres width) { return CutterOf(args, tools, width); };
    if (!ReadJobInputs(args.Inputs, reading, inputs, error)) {
        return Fail(error);
    }
    NoteAll(inputs.Notes);
    if (const int failed = MakeJob(args, session, inputs, rack, tools, job); failed != Ok) {
        return failed;
    }
    const std::string inputsReport = InputsReport(inputs);
    const std::vector<std::string> platingReport = PlatingReport(job, inputs.Views(), args.Order.Order != HoleOrder::AsGiven);
    ReleaseHoles(inputs); // the report of them is made
    const JobCost asGiven = CostOfUnits(args, job.Holes);
    args.Order.KeepRows = session.Value(TARVOLK_PARAM_REPEAT_CODES) != 0; // rows are worth keeping
    args.Order.Machine = args.Machine;
    args.Order.Units = args.Units;
    if (!OrderHoles(args.Order, job.Holes)) {
        Note("warning: the order was cut short by --optimise-seconds; another run may give another order");
    }
    const hostkit::JobResult run = hostkit::RunJob(session.Api, {{}, job.Tools, job.Holes});
    if (run.Error.Raised) {
        return Fail("the driver refused hole " + std::to_string(run.HolesDrilled + 1) + " of " +
                        std::to_string(job.Holes.size()) + ": " + run.Error.Message + "; no program was written",
                    DriverRefused);
    }
    std::vector<std::string> notes;
    if (!WriteOutputs(args, session, inputs, job, run.Program, notes, error)) {
        NoteAll(notes);
        return Fail(error);
    }
    Note(inputsReport);
    NoteAll(SubstitutionReport(job.Fit));
    NoteAll(platingReport);
    Note(HolesDrilled(args, job) + ", " + Counted(job.Tools.size(), "tool", "tools") + ", " +
         std::to_string(run.Program.size()) + " bytes -> " + Destination(args.Output));
    ReportCost(args, job, asGiven);
    NoteAll(notes);
    if (!args.Map.empty()) {
        Note("drill map -> " + Destination(args.Map));
    }
    return Ok;
}

void AddOrderOptions(CLI::App& app, HoleOrderChoice& order)
{
    AddWordOption(app, "--order", order.Order, ParseHoleOrder, HoleOrderWord,
                  "shortest (default: tools ascending, each a short path), by-tool (as listed within a tool) or "
                  "as-given")
        ->type_name("ORDER:" + HoleOrderWords());
    AddWordOption(app, "--metric", order.Metric, order::ParseMetric, order::MetricWord,
                  "what the shortest order minimises: time (default: the machine's time by its model) or distance")
        ->type_name("METRIC:" + order::MetricWords());
    // Read by the parser every number option has (OptionNumber.h), not by CLI11's own.
    app.add_option_function<std::string>(
           "--optimise-seconds",
           [&order](const std::string& text) { ParseOptionNumber(text, NumberFloor::AboveZero, order.Seconds); },
           "time limit of the shortest order (default 5); typical boards take well under a second")
        ->type_name("S")
        ->default_str(SettingText(order.Seconds))
        ->check(CLI::Validator(
            [](const std::string& text) {
                double seconds = 0;
                return ParseOptionNumber(text, NumberFloor::AboveZero, seconds) && seconds <= 3600
                           ? std::string()
                           : "takes seconds above 0 (at most 3600), not '" + text + "'";
            },
            ""));
}

void AddRackAndPanelOptions(CLI::App& app, DrillArgs& args, CLI::Option* exact)
{
    app.add_option("--rack", args.RackPath,
                   "the drills loaded in the machine, one a line (T3 0.80): fitting takes only these, and the "
                   "program their tool numbers")
        ->type_name("FILE")
        ->excludes(exact);
    CLI::Option* panel =
        app.add_option("--panel", args.PanelText, "repeat the board in COLUMNSxROWS (3x2) at --panel-pitch")
            ->type_name("CxR")
            ->check(CheckedWhereGiven(ParsePanel));
    CLI::Option* pitch =
        app.add_option("--panel-pitch", args.PanelPitchText,
                       "from one board of the panel to the next: DX,DY in the list's unit (or 60mm,45mm, 2.5in,1.8in)")
            ->type_name("DX,DY")
            ->needs(panel);
    panel->needs(pitch);
}

void AddDrillOptions(CLI::App& app, DrillArgs& args)
{
    app.add_option("INPUT", args.Inputs,
                   "hole lists (x,y,diameter per line) and drill files, told apart by their content, one program "
                   "of them all (\"-\" for standard input)")
        ->required();
    app.add_option("-o,--output", args.Output,
                   "the program (\"-\" for standard output); default: the first INPUT with the driver's file "
                   "extension")
        ->type_name("FILE")
        ->configurable(false); // a job's file, never a profile's
    CLI::Option* map = app.add_option("--map", args.Map, "also draw what the program drills, as an SVG page")
                           ->type_name("FILE")
                           ->configurable(false);
    app.add_flag("--map-path", args.MapPath, "draw the drill path in the map: a thin line per tool")->needs(map);
    CLI::Option* inch = app.add_flag("--inch", args.Inch, "the hole lists are in inches (drill files say their units)");
    app.add_flag("--mm", args.Millimetre, "the hole lists are in millimetres (the default)")->excludes(inch);
    app.add_option("--resolution", args.ResolutionText, "millimetres per coordinate unit (default 0.01)")
        ->type_name("MM")
        ->check(Checked(ParseResolution));
    CLI::Option* exact =
        app.add_flag("--exact-tools", args.ExactTools,
                     "a tool for each diameter, numbered in 10 um units, instead of the nearest library tool");
    app.add_option("--fit", args.FitRuleText,
                   "which library tool drills a diameter: nearest (default), or up, the nearest not smaller")
        ->type_name("RULE")
        ->check(Checked(ParseFitRule));
    app.add_option("--fit-tolerance", args.FitToleranceText,
                   "how far that tool may be from the hole, in mm or as a percentage (5%); default 0.1 mm; a hole "
                   "beyond it is refused")
        ->type_name("TOL")
        ->check(Checked(ParseFitTolerance));
    AddOrderOptions(app, args.Order);
    app.add_flag("--allow-overflow", args.AllowOverflow, "write coordinates wider than the digit count anyway");
    AddRackAndPanelOptions(app, args, exact);
    app.add_flag("--merge-plating", args.MergePlating,
                 "one tool for plated and non-plated holes of a size, for a shop that does not plate (by default "
                 "the non-plated holes have tools of their own, after the plated)");
    app.add_flag("--allow-header-mismatch", args.AllowHeaderMismatch,
                 "write the program even where the header's METRIC,LZ,000.00 misdescribes its coordinates");
    AddDrillFileOptions(app, {args.DrillFiles.Zeros, args.DrillFiles.Format, args.DrillFiles.Units}, args.Slots);
    AddMachineOptions(app, args.MachineText);
}

} // namespace

Command AddDrillCommand(CLI::App& parent, Session& session)
{
    auto args = std::make_shared<DrillArgs>();
    CLI::App* app =
        parent.add_subcommand("drill", "drill a board: hole lists and drill files in, the driver's program out");
    AddDrillOptions(*app, *args);
    AddLibraryOption(*app);
    args->Params = AddParamFlags(*app, session.Options);
    AddProfileOptions(*app, args->Params);
    return {app, [args, &session, app] {
                args->Profile = ProfileRead(*app);
                return Drill(*args, session);
            }};
}

} // namespace tarvolk
