#include "tools/tarvolk/job/DrillRun.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "hostkit/Job.h"
#include "hostkit/ToolIndexes.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/ReadBack.h"
#include "tools/tarvolk/job/ToolRack.h"
#include "tools/tarvolk/report/DrillJson.h"
#include "tools/tarvolk/report/JobCost.h"
#include "tools/tarvolk/report/ProgramMap.h"

namespace tarvolk {
namespace {

// What the steps share: the request, the driver, and the outcome so far.
struct Run {
    const DrillRequest& Request;
    const DrillDriver& Driver;
    DrillOutcome& Outcome;
    ToolRack Rack;
    std::vector<ToolAtHand> Tools;
    std::string Program;

    bool Refuse(std::string error, DrillFailure failure = DrillFailure::BadInput)
    {
        Outcome.Failure = failure;
        Outcome.Error = std::move(error);
        return false;
    }
    void Warn(const std::string& warning) { Outcome.Warnings.push_back("warning: " + warning); }
};

// Every file the job reads, which no output of it may replace.
std::vector<std::string> FilesRead(const DrillRequest& request)
{
    std::vector<std::string> files = request.Inputs;
    files.insert(files.end(), request.AlsoRead.begin(), request.AlsoRead.end());
    return files;
}

// The header against the coordinates, and the outputs' folders and names,
// before the work.
bool CheckSettings(Run& run)
{
    const DrillRequest& request = run.Request;
    const std::string mismatch = HeaderMismatch(request.Units, run.Driver.Digits, run.Driver.Style);
    if (!mismatch.empty() && !request.AllowHeaderMismatch) {
        return run.Refuse(mismatch);
    }
    if (!mismatch.empty()) {
        run.Warn(mismatch);
    }
    std::vector<std::string> outputs = {request.Output};
    if (request.Json == "-" && request.Output == "-") {
        return run.Refuse("--json and the program cannot both go to standard output: give --json a FILE");
    }
    for (const std::string* also : {&request.Map, &request.Json}) {
        if (!also->empty() && *also != "-") {
            outputs.push_back(*also);
        }
    }
    std::string error;
    return CheckOutputs(outputs, FilesRead(request), error) || run.Refuse(error);
}

// The tools fitting chooses from: the rack's drills, else the driver's library.
bool ToolsAtHand(Run& run)
{
    if (run.Request.RackPath.empty()) {
        const DriverDescr& descriptor = *run.Driver.Descriptor;
        run.Tools = AtHand({descriptor.ToolTablePtr, static_cast<std::size_t>(descriptor.ToolCount)});
        return true;
    }
    std::string error;
    if (!ReadToolRack(run.Request.RackPath, run.Rack, error)) {
        return run.Refuse(error);
    }
    run.Tools = run.Rack.Fitting();
    const DriverDescr& descriptor = *run.Driver.Descriptor;
    if (const std::string inches =
            RackInInches(run.Rack, AtHand({descriptor.ToolTablePtr, static_cast<std::size_t>(descriptor.ToolCount)}));
        !inches.empty()) {
        run.Warn(inches);
    }
    return true;
}

// The drill that fitting gives a slot of this width, which the hits' step
// follows; the width itself where none fits (the job refuses it later).
Millimetres CutterOf(const Run& run, Millimetres width)
{
    ToolFit fitted;
    std::string error;
    if (!FitTools(std::span(&width, 1), run.Tools, run.Request.Fit, fitted, error) || fitted.Tools.empty()) {
        return width;
    }
    return ToMillimetres(DiameterOf(fitted.Tools.front().Tool));
}

bool ReadInputs(Run& run)
{
    InputOptions reading = run.Request.Reading;
    reading.DrillFiles.Slots.Cutter = [&run](Millimetres width) { return CutterOf(run, width); };
    std::string error;
    if (!ReadJobInputs(run.Request.Inputs, reading, run.Outcome.Inputs, error)) {
        return run.Refuse(error);
    }
    run.Outcome.Warnings.insert(run.Outcome.Warnings.end(), run.Outcome.Inputs.Notes.begin(),
                                run.Outcome.Inputs.Notes.end());
    return true;
}

// A spare in the rack is worth a word where the job uses the drill it
// stands in for, and not the spare itself (for non-plated holes).
void NoteSpares(Run& run)
{
    const DrillJob& job = run.Outcome.Job;
    const auto uses = [&job](int32_t number) {
        return std::any_of(job.Tools.begin(), job.Tools.end(),
                           [&](const hostkit::JobTool& tool) { return tool.ToolNumber == number; });
    };
    for (const RackDrill& drill : run.Rack.Drills) {
        if (drill.SpareOf != 0 && uses(drill.SpareOf) && !uses(drill.Tool.ToolNumber)) {
            run.Warn(run.Rack.SpareNote(drill));
        }
    }
}

// The job's holes in the driver's units and its tools, with the panel.
bool MakeJob(Run& run)
{
    const DrillRequest& request = run.Request;
    JobOptions options;
    options.Units = request.Units;
    options.Digits = run.Driver.Digits;
    options.AllowOverflow = request.AllowOverflow;
    options.Fit = request.Fit;
    options.Fit.MaxTools = hostkit::LastDefinedToolIndex(*run.Driver.Descriptor); // the tools a program defines
    options.Tools = run.Tools;
    options.Rack = request.RackPath.empty() ? nullptr : &run.Rack;
    options.Panel = request.Panel;
    options.MergePlating = request.MergePlating;
    const std::vector<JobInput> views = run.Outcome.Inputs.Views();
    std::string error;
    if (!MakeDrillJob(views, options, run.Outcome.Job, error)) {
        return run.Refuse(error);
    }
    run.Outcome.Warnings.insert(run.Outcome.Warnings.end(), run.Outcome.Job.Warnings.begin(),
                                run.Outcome.Job.Warnings.end());
    NoteSpares(run);
    return true;
}

JobCost CostOfUnits(const DrillRequest& request, const std::vector<hostkit::JobHole>& holes)
{
    std::vector<CostHole> drilled;
    drilled.reserve(holes.size());
    for (const hostkit::JobHole& h : holes) {
        drilled.push_back({ToMillimetres(CoordinateUnits(h.X), request.Units),
                           ToMillimetres(CoordinateUnits(h.Y), request.Units), h.Index});
    }
    return CostOf(drilled, request.Machine);
}

// The holes in the order asked for, and what it costs against the list's.
bool OrderJob(Run& run)
{
    const DrillRequest& request = run.Request;
    std::vector<hostkit::JobHole>& holes = run.Outcome.Job.Holes;
    const JobCost asGiven = CostOfUnits(request, holes);
    HoleOrderChoice order = request.Order;
    order.KeepRows = run.Driver.RepeatCodes;
    order.Machine = request.Machine;
    order.Units = request.Units;
    if (!OrderHoles(order, holes)) {
        run.Warn("the order was cut short by --optimise-seconds; another run may give another order");
    }
    const bool asListed = request.Order.Order == HoleOrder::AsGiven;
    run.Outcome.NonPlatedLast = !asListed;
    run.Outcome.Orders = {{"written", asListed ? asGiven : CostOfUnits(request, holes)}, {"as-given", asGiven}};
    return true;
}

bool RunDriver(Run& run)
{
    const std::vector<hostkit::JobHole>& holes = run.Outcome.Job.Holes;
    hostkit::JobResult result = hostkit::RunJob(run.Driver.Api, {{}, run.Outcome.Job.Tools, holes});
    if (result.Error.Raised) {
        return run.Refuse("the driver refused hole " + std::to_string(result.HolesDrilled + 1) + " of " +
                              std::to_string(holes.size()) + ": " + result.Error.Message + "; no program was written",
                          DrillFailure::DriverRefused);
    }
    run.Program = std::move(result.Program);
    run.Outcome.ProgramBytes = run.Program.size();
    return true;
}

// The program's bytes as written, read back and held to the job.
bool ReadBack(Run& run)
{
    ReadBackOptions options{run.Driver.Reading, run.Request.Units};
    options.Reading.ResolutionGiven = run.Request.AllowHeaderMismatch; // the header may misdescribe them
    const std::string differs = ReadBackDifference(run.Program, run.Outcome.Job, options, run.Outcome.ReadBack);
    return differs.empty() ||
           run.Refuse("internal error: the program read back is not the job: " + differs + "; no program was written");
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

// The map's outline of each board of a panel.
std::optional<MapPanel> PanelOfMap(const PanelLayout& panel, const DrillJob& job)
{
    if (panel.Single()) {
        return std::nullopt;
    }
    return MapPanel{panel.Columns,  panel.Rows,     panel.PitchX,   panel.PitchY,
                    job.Board.MinX, job.Board.MinY, job.Board.MaxX, job.Board.MaxY};
}

// The map, drawn from the program's bytes read back as `map` reads them:
// its header, where it has one, says what its numbers are.
bool DrawMap(Run& run, std::string& page, std::string& error)
{
    ProgramMapRequest request;
    request.Reading = run.Driver.Reading;
    request.Reading.OurResolution = run.Request.Units;
    request.Reading.ResolutionGiven = false;
    request.Reading.Writer = excellon::Expect::Ours;
    request.Style = run.Driver.Style;
    request.Map.Title = MapTitle(run.Outcome.Inputs);
    request.Map.KnownDiameters = run.Outcome.Job.Diameters;
    request.Map.DrawPath = run.Request.MapPath;
    request.Map.Panel = PanelOfMap(run.Request.Panel, run.Outcome.Job);
    return ProgramMapPage(request, run.Program, page, run.Outcome.OutputNotes, error);
}

// The program and its map appear together or not at all.
bool WriteOutputs(Run& run)
{
    const DrillRequest& request = run.Request;
    std::string page;
    std::string error;
    if (!request.Map.empty() && !DrawMap(run, page, error)) {
        return run.Refuse(error);
    }
    std::vector<Output> outputs = {{request.Output, run.Program}};
    if (!request.Map.empty()) {
        outputs.push_back({request.Map, page});
    }
    const std::string json = request.Json.empty() || request.Json == "-" ? "" : DrillJson(run.Outcome);
    if (!json.empty()) {
        outputs.push_back({request.Json, json});
    }
    return WriteTogether(outputs, FilesRead(request), run.Outcome.OutputNotes, error) || run.Refuse(error);
}

} // namespace

DrillOutcome RunDrill(const DrillRequest& request, const DrillDriver& driver)
{
    DrillOutcome outcome;
    outcome.Panel = request.Panel;
    outcome.Machine = request.Machine;
    outcome.Output = request.Output;
    outcome.Map = request.Map;
    Run run{request, driver, outcome, {}, {}, {}};
    for (bool (*step)(Run&) :
         {CheckSettings, ToolsAtHand, ReadInputs, MakeJob, OrderJob, RunDriver, ReadBack, WriteOutputs}) {
        if (!step(run)) {
            break;
        }
    }
    return outcome;
}

} // namespace tarvolk
