// tarvolk stats PROGRAM: holes, tools, tool changes, travel and machine time
// of a drill program, ours or another writer's.
#include <cstdio>
#include <memory>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/MachineOptions.h"
#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/report/ProgramStats.h"

namespace tarvolk {
namespace {

struct StatsArgs {
    std::string Input;
    std::string Resolution = "0.01";
    bool Import = false;
    MachineFlags Machine;
    ParamFlags Params;
};

int Stats(const StatsArgs& args, Session& session)
{
    ProgramReading reading;
    reading.Import = args.Import;
    MachineSettings machine;
    Resolution units;
    std::string error;
    if (!ParseResolution(args.Resolution, units, error) || !MachineOf(args.Machine, machine, error) ||
        !ApplyParamFlags(session, args.Params, error)) {
        return Fail(error);
    }
    reading.MillimetresPerUnit = units.MillimetresPerUnit;
    reading.Digits = session.Value(TARVOLK_PARAM_DIGITS);
    reading.Coding = session.Coding();
    std::string bytes;
    ProgramHoles holes;
    if (!ReadWholeFile(args.Input, bytes, error) || !ReadProgramHoles(bytes, args.Input, reading, holes, error)) {
        return Fail(error);
    }
    for (const std::string& note : holes.Notes) {
        Note(note);
    }
    std::fputs(StatsReport(args.Input, holes.Holes, machine).c_str(), stdout);
    return Ok;
}

} // namespace

Command AddStatsCommand(CLI::App& parent, Session& session)
{
    auto args = std::make_shared<StatsArgs>();
    CLI::App* app = parent.add_subcommand("stats", "holes, tools, travel and machine time of a drill program");
    app->add_option("PROGRAM", args->Input, "the drill program (\"-\" for standard input)")->required();
    app->add_flag("--import", args->Import,
                  "the program is another writer's: read it as `import` does (also chosen for a header ours never "
                  "writes)");
    app->add_option("--resolution", args->Resolution, "millimetres per coordinate unit of our program (default 0.01)")
        ->type_name("MM");
    AddMachineOptions(*app, args->Machine);
    AddLibraryOption(*app);
    args->Params = AddParamFlags(*app, session.Options);
    return {app, [args, &session] { return Stats(*args, session); }};
}

} // namespace tarvolk
