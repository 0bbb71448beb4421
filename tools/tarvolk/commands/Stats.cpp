// tarvolk stats PROGRAM: holes, tools, tool changes, travel and machine time
// of a drill program, ours or another writer's.
#include <cstdio>
#include <memory>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/DrillFileFlags.h"
#include "tools/tarvolk/cli/DriverSettings.h"
#include "tools/tarvolk/cli/MachineOptions.h"
#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/files/PrintableName.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/JobInputs.h"
#include "tools/tarvolk/job/ListInput.h"
#include "tools/tarvolk/report/ProgramStats.h"
#include "tools/tarvolk/report/StatsJson.h"

namespace tarvolk {
namespace {

// Filled while the command line is parsed, then read by Stats. The optional fields keep "not
// given" apart from a value that happens to equal the default.
struct StatsArgs {
    std::string Input;
    std::optional<Resolution> Step;           // --resolution; not said: the default
    std::optional<excellon::ZerosKept> Zeros; // of another writer's file: --zeros, --format, --units
    std::optional<excellon::DigitPair> Format;
    std::optional<LengthUnit> Units;
    // Chooses Expect::Other for the reader; without it the reader is told Expect::Any.
    bool Import = false;
    std::string Json; // "-": standard output, in place of the text report
    MachineSettings Machine;
    ParamFlags Params;
};

// Works in stages that each end the command on failure: check the JSON target and the parameters,
// read the bytes, turn away a hole list, parse the holes, then report. Output comes last, so a
// program that cannot be read leaves no partial report.
int Stats(const StatsArgs& args, Session& session)
{
    const Resolution resolution = args.Step.value_or(Resolution{});
    const MachineSettings& machine = args.Machine;
    std::string error;
    // The JSON target is checked before the program is read, so a path that can't be replaced
    // fails early. An empty path means no JSON was asked for and skips the check.
    if ((!args.Json.empty() && !JsonFileReplaceable(args.Json, error)) ||
        !ApplyParamFlags(session, args.Params, error)) {
        return Fail(error);
    }
    // Asked for only after the flags are in the session. Whether --resolution was given is passed
    // beside the value, since value_or has already hidden the difference.
    excellon::ReadOptions reading = session.OurReading(resolution, args.Step.has_value());
    reading.Writer = args.Import ? excellon::Expect::Other : excellon::Expect::Any;
    reading.Zeros = args.Zeros;
    reading.Format = args.Format;
    reading.Units = args.Units;
    std::string bytes;
    ProgramHoles holes;
    if (!ReadDrillFileText(args.Input, bytes, error)) {
        return Fail(error);
    }
    // Looks at the raw bytes before they are parsed as a drill program. The string returned is
    // itself the error message, and an empty one lets the command go on.
    if (const std::string list = HoleListGiven(bytes, args.Input,
                                               "'tarvolk drill " + args.Input +
                                                   "' reports its holes, tools and machine time, as listed and "
                                                   "as written");
        !list.empty()) {
        return Fail(list);
    }
    if (!ReadProgramHoles(bytes, args.Input, reading, holes, error)) {
        return Fail(error);
    }
    NoteAll(holes.Notes);
    const std::string name = PrintableName(args.Input);
    if (!args.Json.empty()) {
        const std::string json = StatsJson(name, holes, machine);
        std::vector<std::string> notes;
        // Returns here so that standard output holds the JSON alone. With a file path the code
        // goes on, and the text report is printed as well as the file written.
        if (args.Json == "-") {
            return Print(json);
        }
        if (!WriteWholeFile(args.Json, json, {args.Input}, notes, error)) {
            return Fail(error);
        }
        NoteAll(notes);
    }
    std::string report = StatsReport(name, holes.Holes, machine);
    // The report is built from holes.Holes, so slots and routes get a line of their own. One gives
    // "1 slot or route ... line", three give "3 slots and routes ... lines", each followed by the
    // line numbers in SlotLines.
    if (holes.Slots > 0) {
        report += name + ": " + std::to_string(holes.Slots) +
                  (holes.Slots == 1 ? " slot or route, not in the times above: line "
                                    : " slots and routes, not in the times above: lines ") +
                  holes.SlotLines + "\n";
    }
    return Print(report);
}

} // namespace

Command AddStatsCommand(CLI::App& parent, Session& session)
{
    // The callback captures this pointer by value, which keeps the parsed arguments alive until
    // the command runs; the options added below write into the same object.
    auto args = std::make_shared<StatsArgs>();
    CLI::App* app = parent.add_subcommand("stats", "holes, tools, travel and machine time of a drill program");
    app->add_option("PROGRAM", args->Input, "the drill program (\"-\" for standard input)")->required();
    app->add_flag("--import", args->Import,
                  "the program is another writer's: read it so from its start (also chosen at the first code ours "
                  "never has)");
    AddParsedOption(*app, "--resolution", args->Step, Optionally(ParseResolution), "",
                    "millimetres per coordinate unit of our program (default 0.01)")
        ->type_name("MM");
    AddDrillNumberOptions(*app, {args->Zeros, args->Format, args->Units});
    AddJsonOption(*app, args->Json);
    AddMachineOptions(*app, args->Machine);
    return WithDriverSettings(*app, session, args->Params,
                              [args, &session](const std::string&) { return Stats(*args, session); });
}

} // namespace tarvolk
