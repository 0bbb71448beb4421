// tarvolk map PROGRAM: the drill map of a program on disk.
#include "Map.h"

#include <memory>
#include <set>

#include "../DrillMap.h"
#include "../DrillUnits.h"
#include "../OutputFile.h"
#include "../ProgramReader.h"
#include "../ProgramStats.h"
#include "../ReaderChecks.h"
#include "Command.h"
#include "ParamFlags.h"

namespace tarvolk {
namespace {

struct MapArgs {
    std::string Input;
    std::string Output;
    std::string Resolution = "0.01";
    bool DrawPath = false;
    ParamFlags Params;
};

int Map(const MapArgs& args, Session& session)
{
    double resolution = 0;
    std::string error;
    if (!ParseResolution(args.Resolution, resolution, error) || !ApplyParamFlags(session, args.Params, error)) {
        return Fail(error);
    }
    std::string bytes;
    if (!ReadWholeFile(args.Input, bytes, error)) {
        return Fail(error);
    }
    // Read as our program, another writer's digits would be drawn at another
    // scale without a word: `stats` reads such a file as `import` does.
    if (const std::string line = ForeignHeaderLine(bytes); !line.empty()) {
        return Fail(args.Input + ": the header line '" + Printable(line) +
                    "' is another writer's; the map draws this driver's programs: `tarvolk import` the file and "
                    "`tarvolk drill --map` the hole list");
    }
    const std::string output = args.Output.empty() ? DefaultOutput(args.Input, ".svg") : args.Output;
    if (!WriteMapOf(session, bytes, output, resolution, args.Input, {}, {args.Input}, args.DrawPath, error)) {
        return Fail(error);
    }
    Note("drill map -> " + Destination(output));
    return Ok;
}

} // namespace

namespace {

// Our own programs end with M30 in every style that writes a header.
bool Whole(const ReadProgram& program, int32_t style, const std::string& title, std::string& error)
{
    const bool framed = StyleWritesFraming(style);
    if (program.Holes.empty() && !(framed && program.HeaderOpen)) {
        error = title + ": the program drills no holes";
        return false;
    }
    if (framed && (program.HeaderOpen || !program.Ended)) {
        error = title +
                (program.HeaderOpen ? ": the program ends inside its header" : ": the program has no end code (M30)") +
                ": it is cut off";
        return false;
    }
    return true;
}

// Tools a program that defines tools drills with but does not define: drawn
// with the diameter unknown, never an invented one.
void NoteUndefinedTools(const ReadProgram& program, const std::string& title)
{
    if (program.Diameters.empty()) {
        return; // no definitions at all: the legend says so for every tool
    }
    std::set<int32_t> undefined;
    for (const ReadHole& hole : program.Holes) {
        if (program.Diameters.count(hole.ToolNumber) == 0) {
            undefined.insert(hole.ToolNumber);
        }
    }
    std::string tools;
    for (const int32_t tool : undefined) {
        tools += (tools.empty() ? "T" : ", T") + std::to_string(tool);
    }
    if (!tools.empty()) {
        Note("warning: " + title + ": " + tools + " drill holes but have no diameter in the file: drawn as unknown");
    }
}

} // namespace

bool WriteMapOf(const Session& session, const std::string& bytes, const std::string& path, double resolution,
                const std::string& title, const std::map<int32_t, double>& diameters,
                const std::vector<std::string>& inputs, bool drawPath, std::string& error)
{
    ReadProgram program;
    std::string note;
    if (!ParseProgramInItsCoding(bytes, session.Coding(), session.Value(TARVOLK_PARAM_DIGITS), program, note, error)) {
        error = "cannot read the program back for the map: " + error;
        return false;
    }
    if (!note.empty()) {
        Note(note);
    }
    if (!Whole(program, session.Value(TARVOLK_PARAM_FORMAT), title, error)) {
        return false;
    }
    NoteUndefinedTools(program, title);
    MapOptions options;
    options.MillimetresPerUnit = resolution;
    options.Title = title;
    options.KnownDiameters = diameters;
    options.DrawPath = drawPath;
    return WriteWholeFile(path, DrillMapSvg(program, options), inputs, error);
}

Command AddMapCommand(CLI::App& parent, Session& session)
{
    auto args = std::make_shared<MapArgs>();
    CLI::App* app = parent.add_subcommand("map", "draw what a program of this driver drills, as an SVG page");
    app->add_option("PROGRAM", args->Input, "the drill program")->required();
    app->add_option("-o,--output", args->Output,
                    "the map (\"-\" for standard output); default: PROGRAM with .svg for its extension")
        ->type_name("FILE");
    app->add_option("--resolution", args->Resolution, "millimetres per coordinate unit (default 0.01)")
        ->type_name("MM");
    app->add_flag("--map-path", args->DrawPath, "draw the drill path: a thin line per tool in the program's order");
    AddLibraryOption(*app);
    args->Params = AddParamFlags(*app, session.Options);
    return {app, [args, &session] { return Map(*args, session); }};
}

} // namespace tarvolk
