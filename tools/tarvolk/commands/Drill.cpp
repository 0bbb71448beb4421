// tarvolk drill INPUT...: hole lists and drill files in, the driver's program out.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/DrillFileFlags.h"
#include "tools/tarvolk/cli/DriverSettings.h"
#include "tools/tarvolk/cli/MachineOptions.h"
#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/cli/OrderWords.h"
#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/job/DrillRun.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/HoleOrder.h"
#include "tools/tarvolk/job/OptionNumber.h"
#include "tools/tarvolk/job/Panel.h"
#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/report/CostReport.h"
#include "tools/tarvolk/report/DrillJson.h"
#include "tools/tarvolk/report/DrillReport.h"

namespace tarvolk {
namespace {

// Gathers the command line, a profile and the driver's parameters into one DrillRequest and one
// DrillDriver, runs the job and turns its outcome into notes and an exit code. The options write
// into a shared DrillArgs while the line is parsed; Request then settles what could not be decided
// option by option, such as the panel's pitch, whose unit depends on --inch. The parameter flags
// go into the session before its values are read for the driver. Drill hands both structures to
// RunDrill and reports the outcome whether or not it succeeded.
struct DrillArgs {
    std::vector<std::string> Inputs;
    std::string Output;
    std::string Map;
    bool MapPath = false;
    std::string Json; // "-": standard output
    HoleOrderChoice Order;
    Resolution Units;
    bool Inch = false;
    bool Millimetre = false;
    bool AllowOverflow = false;
    bool AllowHeaderMismatch = false;
    bool MergePlating = false;
    FitOptions Fit; // --fit, --fit-tolerance and --exact-tools
    std::string RackPath;
    std::optional<PanelLayout> Panel; // its columns and rows; the pitch below, in the list's unit
    std::string PanelPitch;           // read once --inch is known (and the panel, which its limits follow)
    MachineSettings Machine;
    ImportOptions DrillFiles; // --zeros, --format, --units, --slots and --slot-cusp of drill files
    ParamFlags Params;
};

// The hole lists' unit, which the panel's pitch is in too.
LengthUnit ListUnit(const DrillArgs& args) { return args.Inch ? LengthUnit::Inch : LengthUnit::Millimetre; }

// The options that need the driver's parameters or each other, and the
// driver as the run uses it.
int Request(DrillArgs& args, Session& session, const CLI::App& app, DrillRequest& request, DrillDriver& driver)
{
    // Only the path is needed here: it joins AlsoRead below, so that no output replaces the
    // profile the settings came from.
    const std::string profile = ProfileRead(app);
    std::string error;
    // The JSON destination is checked first, then the parameter flags are applied. The latter must
    // happen before the session.Value calls below, or the driver would be described with its old
    // parameters.
    if ((!args.Json.empty() && !JsonFileReplaceable(args.Json, error)) ||
        !ApplyParamFlags(session, args.Params, error)) {
        return Fail(error);
    }
    // The pitch is read once the list's unit is known: a profile's is named by its line.
    if (args.Panel && !ParsePanelPitch(args.PanelPitch, ListUnit(args), *args.Panel, error)) {
        return Fail(ProfilePlace(app, "--panel-pitch") + error);
    }
    // From here on nothing is refused; the steps that can fail all stand above, so a caller that
    // gets Ok has a complete request.
    request.Machine = args.Machine;
    request.Inputs = args.Inputs;
    // The middle value says whether the unit was asked for, which sets --mm apart from the same
    // unit taken by default.
    request.Reading = {ListUnit(args), args.Inch || args.Millimetre, args.DrillFiles};
    request.RackPath = args.RackPath;
    request.Fit = args.Fit;
    // Copied only after ParsePanelPitch has worked on args.Panel, so that the layout carries its
    // pitch. Without --panel a default layout is used.
    request.Panel = args.Panel.value_or(PanelLayout{});
    request.Order = args.Order;
    request.Units = args.Units;
    request.AllowOverflow = args.AllowOverflow;
    request.AllowHeaderMismatch = args.AllowHeaderMismatch;
    request.MergePlating = args.MergePlating;
    // Several inputs make one program, named after the first: `drill a.csv b.csv` takes its name
    // from a.csv. front() is valid because INPUT is required.
    request.Output = args.Output.empty() ? DefaultOutput(args.Inputs.front(), session.FileExtension()) : args.Output;
    request.Map = args.Map;
    request.MapPath = args.MapPath;
    request.Json = args.Json;
    // Pointers spare copying the two strings. A path that is empty, because no rack or profile was
    // used, is left out.
    for (const std::string* path : std::initializer_list<const std::string*>{&args.RackPath, &profile}) {
        if (!path->empty()) {
            request.AlsoRead.push_back(*path); // read, as the inputs are: never replaced
        }
    }
    // The values go in by position, so their order must match DrillDriver's members. Digits,
    // format and repeat codes come from the session as numbers; the comparison with 0 makes the
    // last a yes or no.
    driver = {session.Api,
              session.Descriptor,
              session.Value(TARVOLK_PARAM_DIGITS),
              StyleOf(session.Value(TARVOLK_PARAM_FORMAT)),
              session.Value(TARVOLK_PARAM_REPEAT_CODES) != 0,
              session.OurReading(args.Units, false)};
    return Ok;
}

// Takes args as non-const because Request completes the panel in place.
int Drill(DrillArgs& args, Session& session, const CLI::App& app)
{
    DrillRequest request;
    DrillDriver driver;
    // request and driver are filled only when Request returns Ok; any other value is already the
    // exit code, with its reason told.
    if (const int refused = Request(args, session, app, request, driver); refused != Ok) {
        return refused;
    }
    const DrillOutcome outcome = RunDrill(request, driver);
    // Told before the switch, so that a refused job explains itself too.
    NoteAll(DrillReport(outcome));
    switch (outcome.Failure) {
    case DrillFailure::None:
        // Only JSON meant for standard output is printed here; a file's path travelled in
        // request.Json. Print's result becomes the exit code, so a failed write does not pass for
        // success.
        return args.Json == "-" ? Print(DrillJson(outcome)) : Ok;
    case DrillFailure::DriverRefused:
        return DriverRefused;
    // Leaves the switch for the return below, which also serves as the end of the function for a
    // value no case names. There is no default, so compilers that check switches can point out a
    // new failure kind.
    case DrillFailure::BadInput:
        break;
    }
    return BadInput;
}

void AddOrderOptions(CLI::App& app, HoleOrderChoice& order)
{
    // The word functions work in both directions: one reads the option's text, the other spells
    // the value already in order, so the default shown follows HoleOrderChoice.
    AddWordOption(app, "--order", order.Order, ParseHoleOrder, HoleOrderWord,
                  "shortest (default: tools ascending, each a short path), by-tool (as listed within a tool) or "
                  "as-given")
        ->type_name("ORDER:" + HoleOrderWords());
    AddWordOption(app, "--metric", order.Metric, ParseMetric, MetricWord,
                  "what the shortest order minimises: time (default: the machine's time by its model) or distance")
        ->type_name("METRIC:" + MetricWords());
    // Read by the parser every number option has (OptionNumber.h), not by CLI11's own.
    app.add_option_function<std::string>(
           "--optimise-seconds",
           [&order](const std::string& text) { ParseOptionNumber(text, NumberFloor::AboveZero, order.Seconds); },
           "time limit of the shortest order (default 5); typical boards take well under a second")
        ->type_name("S")
        ->default_str(SettingText(order.Seconds))
        ->check(CLI::Validator(
            [](const std::string& text) {
                // A scratch value, since a validator only judges: an empty string accepts, other
                // text is the complaint. 3600 passes, 0 and 3601 do not. CLI11 validates before it
                // runs the option's callback, which is why that callback can ignore the parser's
                // result; the upper limit is tested here alone.
                double seconds = 0;
                return ParseOptionNumber(text, NumberFloor::AboveZero, seconds) && seconds <= 3600
                           ? std::string()
                           : "takes seconds above 0 (at most 3600), not '" + text + "'";
            },
            ""));
}

// exact is the --exact-tools option, which must be registered before this call. It and --rack each
// decide tool numbers: in 10 um units a 0.80 mm hole gets tool 80, while a rack may hold that
// drill as T3.
void AddRackAndPanelOptions(CLI::App& app, DrillArgs& args, CLI::Option* exact)
{
    app.add_option("--rack", args.RackPath,
                   "the drills loaded in the machine, one a line (T3 0.80): fitting takes only these, and the "
                   "program their tool numbers")
        ->type_name("FILE")
        ->excludes(exact);
    CLI::Option* panel = AddParsedOption(app, "--panel", args.Panel, WhereGiven(Optionally(ParsePanel)), "",
                                         "repeat the board in COLUMNSxROWS (3x2) at --panel-pitch")
                             ->type_name("CxR")
                             ->run_callback_for_default(false); // a profile written holds no panel='': it needs a pitch
    // Kept as text, because a bare number is in the list's unit and --inch may come later on the
    // line. Request reads it after parsing.
    CLI::Option* pitch =
        app.add_option("--panel-pitch", args.PanelPitch,
                       "from one board of the panel to the next: DX,DY in the list's unit (or 60mm,45mm, 2.5in,1.8in)")
            ->type_name("DX,DY")
            ->needs(panel);
    // The other half of a mutual need, possible only now that pitch exists. Without it --panel
    // alone would reach Request with an empty pitch.
    panel->needs(pitch);
}

// Some options refer to others, so those must be added first: --map before --map-path, --inch
// before --mm, --exact-tools before --rack.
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
    AddJsonOption(app, args.Json);
    app.add_flag("--map-path", args.MapPath, "draw the drill path in the map: a thin line per tool")->needs(map);
    CLI::Option* inch = app.add_flag("--inch", args.Inch, "the hole lists are in inches (drill files say their units)");
    app.add_flag("--mm", args.Millimetre, "the hole lists are in millimetres (the default)")->excludes(inch);
    AddParsedOption(app, "--resolution", args.Units, ParseResolution, "0.01",
                    "millimetres per coordinate unit (default 0.01)")
        ->type_name("MM");
    CLI::Option* exact =
        app.add_flag("--exact-tools", args.Fit.Exact,
                     "a tool for each diameter, numbered in 10 um units, instead of the nearest library tool");
    // With library tools of 0.80 and 0.90 mm, a 0.82 mm hole gets 0.80 under nearest and 0.90
    // under up; the default tolerance of 0.1 mm admits both.
    AddParsedOption(app, "--fit", args.Fit.Rule, ParseFitRule, "nearest",
                    "which library tool drills a diameter: nearest (default), or up, the nearest not smaller")
        ->type_name("RULE");
    AddParsedOption(app, "--fit-tolerance", args.Fit.Tolerance, ParseFitTolerance, "0.1",
                    "how far that tool may be from the hole, in mm or as a percentage (5%); default 0.1 mm; a hole "
                    "beyond it is refused")
        ->type_name("TOL");
    AddOrderOptions(app, args.Order);
    app.add_flag("--allow-overflow", args.AllowOverflow, "write coordinates wider than the digit count anyway");
    AddRackAndPanelOptions(app, args, exact);
    app.add_flag("--merge-plating", args.MergePlating,
                 "one tool for plated and non-plated holes of a size, for a shop that does not plate (by default "
                 "the non-plated holes have tools of their own, after the plated)");
    app.add_flag("--allow-header-mismatch", args.AllowHeaderMismatch,
                 "write the program even where the header's METRIC,LZ,000.00 misdescribes its coordinates");
    AddDrillFileOptions(app, {args.DrillFiles.Zeros, args.DrillFiles.Format, args.DrillFiles.Units},
                        args.DrillFiles.Slots);
    AddMachineOptions(app, args.Machine);
}

} // namespace

// The callback outlives this function: it shares ownership of args, but holds session by
// reference, so the session must outlast the command. The profile path it is passed goes unused,
// as Request asks ProfileRead for it.
Command AddDrillCommand(CLI::App& parent, Session& session)
{
    auto args = std::make_shared<DrillArgs>();
    CLI::App* app =
        parent.add_subcommand("drill", "drill a board: hole lists and drill files in, the driver's program out");
    AddDrillOptions(*app, *args);
    return WithDriverSettings(*app, session, args->Params,
                              [args, &session, app](const std::string&) { return Drill(*args, session, *app); });
}

} // namespace tarvolk
