// tarvolk drill HOLES.csv: a hole list in, the driver's program out.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "hostkit/Job.h"
#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/MachineOptions.h"
#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/HoleList.h"
#include "tools/tarvolk/job/HoleOrder.h"
#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/report/CostReport.h"
#include "tools/tarvolk/report/ProgramMap.h"

namespace tarvolk {
namespace {

struct DrillArgs {
    std::string Input;
    std::string Output;
    std::string Map;
    HoleOrderChoice Order;
    std::string ResolutionText = "0.01";
    double Resolution = 0.01;
    bool Inch = false;
    bool Millimetre = false;
    bool ExactTools = false;
    bool AllowOverflow = false;
    bool AllowHeaderMismatch = false;
    bool MapPath = false;
    MachineFlags MachineText;
    MachineSettings Machine;
    std::string FitRuleText = "nearest";
    std::string FitToleranceText = "0.1";
    FitOptions Fit;
    ParamFlags Params;
};

struct UnitHoles {
    std::vector<hostkit::JobHole> Holes;
    std::vector<int32_t> Diameters; // micrometres, one per hole
};

// The holes in the driver's units, each coordinate checked against the digit count.
int ToUnitHoles(const DrillArgs& args, const HoleList& list, int32_t digits, UnitHoles& units)
{
    units.Holes.reserve(list.Holes.size());
    units.Diameters.reserve(list.Holes.size());
    std::size_t overflowing = 0;
    const int64_t limit = digits >= 18 ? INT64_MAX : static_cast<int64_t>(std::pow(10.0, digits)); // first too wide
    double lastDiameter = std::numeric_limits<double>::quiet_NaN(); // unequal to any diameter
    int32_t lastMicrometres = 0;
    for (const ListedHole& h : list.Holes) {
        const auto where = [&] { return args.Input + ":" + std::to_string(h.Line) + ": "; };
        int32_t x = 0;
        int32_t y = 0;
        if (!ToUnits(h.X, args.Resolution, x) || !ToUnits(h.Y, args.Resolution, y)) {
            return Fail(where() + "the coordinate does not fit the library's 32-bit units at this resolution");
        }
        if (std::llabs(x) >= limit || std::llabs(y) >= limit) {
            if (!args.AllowOverflow) {
                const int needed = std::max(DigitsNeeded(x), DigitsNeeded(y));
                return Fail(where() + "the coordinate needs " + std::to_string(needed) +
                            " digits but the program has " + std::to_string(digits) +
                            " (--number-of-digits); a reader would misplace it (--allow-overflow writes it anyway)");
            }
            ++overflowing;
        }
        if (h.Diameter != lastDiameter) { // holes come in few diameters
            std::string error;
            if (!DiameterMicrometres(h.Diameter, lastMicrometres, error)) {
                return Fail(where() + error);
            }
            lastDiameter = h.Diameter;
        }
        units.Holes.push_back({x, y, 0});
        units.Diameters.push_back(lastMicrometres);
    }
    if (overflowing > 0) {
        Note("warning: " + std::to_string(overflowing) + " holes have coordinates wider than " +
             std::to_string(digits) + " digits");
    }
    return Ok;
}

// The job's tools, each hole's tool index, and the diameters the map shows.
int FitJobTools(const DrillArgs& args, const Session& session, const HoleList& list, UnitHoles& units, ToolFit& fit,
                std::vector<hostkit::JobTool>& tools, std::map<int32_t, double>& diameters)
{
    std::string error;
    std::set<int32_t> distinct; // what fitting looks at; far fewer than the holes
    for (std::size_t i = 0; i < units.Diameters.size(); ++i) {
        if (i == 0 || units.Diameters[i] != units.Diameters[i - 1]) {
            distinct.insert(units.Diameters[i]);
        }
    }
    FitOptions options = args.Fit;
    options.Exact = args.ExactTools;
    if (!FitTools({distinct.begin(), distinct.end()}, session.Descriptor->ToolTablePtr, session.Descriptor->ToolCount,
                  options, fit, error)) {
        // A refused diameter is named by the first hole that has it.
        const auto refused = std::find(units.Diameters.begin(), units.Diameters.end(), fit.Refused);
        const std::string line =
            fit.Refused != 0 && refused != units.Diameters.end()
                ? std::to_string(list.Holes[static_cast<std::size_t>(refused - units.Diameters.begin())].Line) + ":"
                : "";
        return Fail(args.Input + ":" + line + " " + error);
    }
    for (const FittedTool& tool : fit.Tools) {
        const int32_t number = tool.Tool.ToolNumber; // copies: the record is packed
        const int32_t diameter = tool.Tool.Diameter;
        tools.push_back({tool.Index, number, diameter});
        diameters[number] = diameter / 1000.0;
    }
    for (std::size_t i = 0; i < units.Holes.size(); ++i) {
        const bool same = i > 0 && units.Diameters[i] == units.Diameters[i - 1];
        units.Holes[i].Index = same ? units.Holes[i - 1].Index : IndexFor(fit, units.Diameters[i]);
    }
    return Ok;
}

int CheckSettings(DrillArgs& args, Session& session)
{
    std::string error;
    if (!ParseResolution(args.ResolutionText, args.Resolution, error) ||
        !ParseFitRule(args.FitRuleText, args.Fit.Rule, error) ||
        !ParseFitTolerance(args.FitToleranceText, args.Fit.Tolerance, error) ||
        !ApplyParamFlags(session, args.Params, error) || !MachineOf(args.MachineText, args.Machine, error)) {
        return Fail(error);
    }
    const std::string mismatch =
        HeaderMismatch(args.Resolution, session.Value(TARVOLK_PARAM_DIGITS), session.Value(TARVOLK_PARAM_FORMAT));
    if (!mismatch.empty() && !args.AllowHeaderMismatch) {
        return Fail(mismatch + "; --allow-header-mismatch writes it anyway");
    }
    if (!mismatch.empty()) {
        Note("warning: " + mismatch);
    }
    if (args.Output.empty()) {
        args.Output = DefaultOutput(args.Input, session.FileExtension());
    }
    // Found before anything is written: the program would be written, then the map refused.
    if (!args.Map.empty() && (args.Map == args.Output || SameFile(args.Map, args.Output))) {
        return Fail(args.Map + ": is also the program's output; name another map");
    }
    if (!args.Map.empty() && args.Map != "-" && SameFile(args.Map, args.Input)) {
        return Fail(args.Map + ": is the input " + args.Input + "; name another output");
    }
    return Ok;
}

JobCost CostOfUnits(const DrillArgs& args, const std::vector<hostkit::JobHole>& holes)
{
    std::vector<CostHole> drilled;
    drilled.reserve(holes.size());
    for (const hostkit::JobHole& h : holes) {
        drilled.push_back({h.X * args.Resolution, h.Y * args.Resolution, h.Index});
    }
    return CostOf(drilled, args.Machine);
}

// What the job costs on the machine in the order written and in the list's.
void ReportCost(const DrillArgs& args, const UnitHoles& units, const JobCost& asGiven)
{
    const CostRow rows[] = {{"written", args.Order.Order == "as-given" ? asGiven : CostOfUnits(args, units.Holes)},
                            {"as-given", asGiven}};
    std::fputs(CostTable(rows, args.Machine, "tarvolk: ").c_str(), stderr);
}

int Drill(DrillArgs& args, Session& session)
{
    HoleList list;
    std::string error;
    UnitHoles units;
    ToolFit fit;
    std::vector<hostkit::JobTool> tools;
    std::map<int32_t, double> diameters;
    if (const int checked = CheckSettings(args, session); checked != Ok) {
        return checked;
    }
    if (!ReadHoleList(args.Input, args.Inch ? LengthUnit::Inch : LengthUnit::Millimetre, list, error)) {
        return Fail(error);
    }
    if (const int failed = ToUnitHoles(args, list, session.Value(TARVOLK_PARAM_DIGITS), units); failed != Ok) {
        return failed;
    }
    if (const int failed = FitJobTools(args, session, list, units, fit, tools, diameters); failed != Ok) {
        return failed;
    }
    const JobCost asGiven = CostOfUnits(args, units.Holes);
    args.Order.KeepRows = session.Value(TARVOLK_PARAM_REPEAT_CODES) != 0; // rows are worth keeping
    args.Order.Machine = args.Machine;
    args.Order.Units.MillimetresPerUnit = args.Resolution;
    if (!OrderHoles(args.Order, units.Holes)) {
        Note("warning: the order was cut short by --optimise-seconds; another run may give another order");
    }
    const hostkit::JobResult job = hostkit::RunJob(session.Api, {{}, tools, units.Holes});
    if (job.Error.Raised) {
        return Fail("the driver refused hole " + std::to_string(job.HolesDrilled + 1) + " of " +
                        std::to_string(units.Holes.size()) + ": " + job.Error.Message + "; no program was written",
                    DriverRefused);
    }
    const std::string& output = args.Output;
    if (!WriteWholeFile(output, job.Program, {args.Input}, error)) {
        return Fail(error);
    }
    for (const std::string& line : SubstitutionReport(fit)) {
        Note(line);
    }
    Note(std::to_string(units.Holes.size()) + " holes, " + std::to_string(fit.Tools.size()) + " tools, " +
         std::to_string(job.Program.size()) + " bytes -> " + Destination(output));
    ReportCost(args, units, asGiven);
    if (!args.Map.empty()) {
        ProgramMapRequest request{session.Written(), {}, {args.Input, output}};
        request.Map.MillimetresPerUnit = args.Resolution;
        request.Map.Title = args.Input;
        request.Map.KnownDiameters = diameters;
        request.Map.DrawPath = args.MapPath;
        std::vector<std::string> notes;
        const bool drawn = WriteProgramMap(request, job.Program, args.Map, notes, error);
        for (const std::string& note : notes) {
            Note(note);
        }
        if (!drawn) {
            return Fail(error);
        }
        Note("drill map -> " + Destination(args.Map));
    }
    return Ok;
}

void AddDrillOptions(CLI::App& app, DrillArgs& args)
{
    app.add_option("HOLES", args.Input, "the hole list: x,y,diameter per line (\"-\" for standard input)")->required();
    app.add_option("-o,--output", args.Output,
                   "the program (\"-\" for standard output); default: HOLES with the driver's file extension")
        ->type_name("FILE");
    CLI::Option* map =
        app.add_option("--map", args.Map, "also draw what the program drills, as an SVG page")->type_name("FILE");
    app.add_flag("--map-path", args.MapPath, "draw the drill path in the map: a thin line per tool")->needs(map);
    CLI::Option* inch = app.add_flag("--inch", args.Inch, "the hole list is in inches");
    app.add_flag("--mm", args.Millimetre, "the hole list is in millimetres (the default)")->excludes(inch);
    app.add_option("--resolution", args.ResolutionText, "millimetres per coordinate unit (default 0.01)")
        ->type_name("MM");
    app.add_flag("--exact-tools", args.ExactTools,
                 "a tool for each diameter, numbered in 10 um units, instead of the nearest library tool");
    app.add_option("--fit", args.FitRuleText,
                   "which library tool drills a diameter: nearest (default), or up, the nearest not smaller")
        ->type_name("RULE");
    app.add_option("--fit-tolerance", args.FitToleranceText,
                   "how far that tool may be from the hole, in mm or as a percentage (5%); default 0.1 mm; a hole "
                   "beyond it is refused")
        ->type_name("TOL");
    app.add_option("--order", args.Order.Order,
                   "shortest (default: tools ascending, each a short path), by-tool (as listed within a tool) or "
                   "as-given")
        ->type_name("ORDER")
        ->check(CLI::IsMember({"shortest", "as-given", "by-tool"}));
    app.add_option("--metric", args.Order.Metric,
                   "what the shortest order minimises: time (default: the machine's time by its model) or distance")
        ->type_name("METRIC")
        ->check(CLI::IsMember({"time", "distance"}));
    app.add_option("--optimise-seconds", args.Order.Seconds,
                   "time limit of the shortest order (default 5); typical boards take well under a second")
        ->type_name("S")
        ->check(CLI::Validator(
            [](const std::string& text) {
                double seconds = 0;
                const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), seconds);
                return failed == std::errc() && end == text.data() + text.size() && seconds > 0 && seconds <= 3600
                           ? std::string()
                           : "takes seconds above 0 (at most 3600), not '" + text + "'";
            },
            ""));
    app.add_flag("--allow-overflow", args.AllowOverflow, "write coordinates wider than the digit count anyway");
    app.add_flag("--allow-header-mismatch", args.AllowHeaderMismatch,
                 "write the program even where the header's METRIC,LZ,000.00 misdescribes its coordinates");
    AddMachineOptions(app, args.MachineText);
}

} // namespace

Command AddDrillCommand(CLI::App& parent, Session& session)
{
    auto args = std::make_shared<DrillArgs>();
    CLI::App* app = parent.add_subcommand("drill", "drill a board: a hole list in, the driver's program out");
    AddDrillOptions(*app, *args);
    AddLibraryOption(*app);
    args->Params = AddParamFlags(*app, session.Options);
    return {app, [args, &session] { return Drill(*args, session); }};
}

} // namespace tarvolk
