// tarvolk map PROGRAM: the drill map of a program on disk.
#include "Map.h"

#include <memory>

#include "../DrillMap.h"
#include "../DrillUnits.h"
#include "../OutputFile.h"
#include "Command.h"
#include "ParamFlags.h"

namespace tarvolk {
namespace {

struct MapArgs {
    std::string Input;
    std::string Output;
    std::string Resolution = "0.01";
    ParamFlags Params;
};

int Map(const MapArgs& args, Session& session)
{
    double resolution = 0;
    if (!ParseResolution(args.Resolution, resolution)) {
        return Fail("--resolution takes millimetres per unit greater than 0, not '" + args.Resolution + "'");
    }
    std::string error;
    if (!ApplyParamFlags(session, args.Params, error)) {
        return Fail(error);
    }
    std::string bytes;
    if (!ReadWholeFile(args.Input, bytes, error)) {
        return Fail(error);
    }
    const std::string output = args.Output.empty() ? DefaultOutput(args.Input, ".svg") : args.Output;
    if (!WriteMapOf(session, bytes, output, resolution, args.Input, {}, {args.Input}, error)) {
        return Fail(error);
    }
    Note("drill map -> " + Destination(output));
    return Ok;
}

} // namespace

bool WriteMapOf(const Session& session, const std::string& bytes, const std::string& path, double resolution,
                const std::string& title, const std::map<int32_t, double>& diameters,
                const std::vector<std::string>& inputs, std::string& error)
{
    std::string text;
    ReadProgram program;
    if (!DecodeTape(bytes, session.Coding(), text, error) ||
        !ParseProgram(text, session.Value(TARVOLK_PARAM_DIGITS), program, error)) {
        error = "cannot read the program back for the map: " + error;
        return false;
    }
    MapOptions options;
    options.MillimetresPerUnit = resolution;
    options.Title = title;
    options.KnownDiameters = diameters;
    return WriteWholeFile(path, DrillMapSvg(program, options), inputs, error);
}

Command AddMapCommand(CLI::App& parent, Session& session)
{
    auto args = std::make_shared<MapArgs>();
    CLI::App* app = parent.add_subcommand("map", "draw what a program of this driver drills, as an SVG page");
    app->add_option("PROGRAM", args->Input, "the drill program")->required();
    app->add_option("-o,--output", args->Output, "the map (\"-\" for standard output); default: PROGRAM.svg")
        ->type_name("FILE");
    app->add_option("--resolution", args->Resolution, "millimetres per coordinate unit (default 0.01)")
        ->type_name("MM");
    AddLibraryOption(*app);
    args->Params = AddParamFlags(*app, session.Options);
    return {app, [args, &session] { return Map(*args, session); }};
}

} // namespace tarvolk
