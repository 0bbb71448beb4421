// tarvolk map PROGRAM: the drill map of a program on disk.
#include <memory>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/DrillFileFlags.h"
#include "tools/tarvolk/cli/DriverSettings.h"
#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/JobInputs.h"
#include "tools/tarvolk/job/ListInput.h"
#include "tools/tarvolk/report/ProgramMap.h"

namespace tarvolk {
namespace {

// Draws an existing drill program as an SVG page. The options fill a shared MapArgs, and the
// callback adds the profile's path before it runs Map. Map applies the driver parameters first,
// since they shape how the program is read, then loads the text, turns away a hole list, and
// passes the reading rules, style and text to WriteProgramMap.
struct MapArgs {
    std::string Input;
    std::string Output;
    std::optional<Resolution> Step;           // --resolution; not said: the default
    std::optional<excellon::ZerosKept> Zeros; // of another writer's file: --zeros, --format, --units
    std::optional<excellon::DigitPair> Format;
    std::optional<LengthUnit> Units;
    bool DrawPath = false;
    ParamFlags Params;
    std::string Profile; // read, so never replaced
};

int Map(const MapArgs& args, Session& session)
{
    // The plain default stands in when --resolution is absent; OurReading is told separately
    // whether it was given.
    const Resolution resolution = args.Step.value_or(Resolution{});
    std::string error;
    if (!ApplyParamFlags(session, args.Params, error)) {
        return Fail(error);
    }
    std::string bytes;
    if (!ReadDrillFileText(args.Input, bytes, error)) {
        return Fail(error);
    }
    // Settled before the hole list check because that message quotes it in the command it
    // suggests: for board.csv, a map named board.svg.
    const std::string output = args.Output.empty() ? DefaultOutput(args.Input, ".svg") : args.Output;
    if (const std::string list = HoleListGiven(
            bytes, args.Input, "'tarvolk drill " + args.Input + " --map " + output + "' draws what its program drills");
        !list.empty()) {
        return Fail(list);
    }
    ProgramMapRequest request;
    request.Reading = session.OurReading(resolution, args.Step.has_value());
    // These three stay empty unless given, so an unsaid option remains distinct from a chosen
    // value.
    request.Reading.Zeros = args.Zeros;
    request.Reading.Format = args.Format;
    request.Reading.Units = args.Units;
    request.Style = StyleOf(session.Value(TARVOLK_PARAM_FORMAT));
    request.Inputs = {args.Input};
    // The profile counts as an input so that the map cannot be written over it.
    if (!args.Profile.empty()) {
        request.Inputs.push_back(args.Profile);
    }
    request.Map.Title = args.Input;
    request.Map.DrawPath = args.DrawPath;
    std::vector<std::string> notes;
    const bool written = WriteProgramMap(request, bytes, output, notes, error);
    // Told before the result is tested, so that notes from a failed write are not lost.
    NoteAll(notes);
    if (!written) {
        return Fail(error);
    }
    Note("drill map -> " + Destination(output));
    return Ok;
}

} // namespace

Command AddMapCommand(CLI::App& parent, Session& session)
{
    auto args = std::make_shared<MapArgs>();
    CLI::App* app = parent.add_subcommand("map", "draw what a drill program drills, as an SVG page");
    app->add_option("PROGRAM", args->Input, "the drill program")->required();
    app->add_option("-o,--output", args->Output,
                    "the map (\"-\" for standard output); default: PROGRAM with .svg for its extension")
        ->type_name("FILE")
        ->configurable(false); // a job's file, never a profile's
    AddParsedOption(*app, "--resolution", args->Step, Optionally(ParseResolution), "",
                    "millimetres per coordinate unit (default 0.01)")
        ->type_name("MM");
    AddDrillNumberOptions(*app, {args->Zeros, args->Format, args->Units});
    app->add_flag("--map-path", args->DrawPath, "draw the drill path: a thin line per tool in the program's order");
    return WithDriverSettings(*app, session, args->Params, [args, &session](const std::string& profile) {
        // Stored before Map runs, which needs it for its list of inputs.
        args->Profile = profile;
        return Map(*args, session);
    });
}

} // namespace tarvolk
