// tarvolk import OTHER.drl: another program's drill file as a hole list.
#include <memory>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/DrillFileFlags.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/files/PrintableName.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/ExcellonImport.h"

namespace tarvolk {
namespace {

struct ImportArgs {
    std::string Input;
    std::string Output;
    ImportOptions Options; // --slots and --slot-cusp too
};

int Import(const ImportArgs& args)
{
    std::string error;
    const ImportOptions& options = args.Options;
    ImportResult imported;
    if (!ImportExcellonFile(args.Input, imported, error, options)) {
        return Fail(error);
    }
    const std::string output = args.Output.empty() ? DefaultOutput(args.Input, ".csv") : args.Output;
    // The name made from OTHER.drl is often the hole list the file was drilled
    // from (`drill board.csv` writes board.Exc): replaced only when named.
    if (args.Output.empty() && output != "-" && Exists(output)) {
        return Fail(output + ": already exists; import replaces a file only when -o names it (-o " + output + ")");
    }
    std::vector<std::string> notes = imported.Notes;
    const std::string list = FormatHoleList(imported.Holes, "imported from " + PrintableName(args.Input));
    if (!WriteWholeFile(output, list, {args.Input}, notes, error)) {
        return Fail(error);
    }
    NoteAll(notes);
    Note(Counted(imported.Holes.size(), "hole", "holes") + " -> " + Destination(output));
    return Ok;
}

} // namespace

Command AddImportCommand(CLI::App& parent)
{
    auto args = std::make_shared<ImportArgs>();
    CLI::App* app = parent.add_subcommand("import", "read an Excellon file another program wrote into a hole list");
    app->add_option("FILE", args->Input, "the drill file (\"-\" for standard input)")->required();
    app->add_option("-o,--output", args->Output,
                    "the hole list (\"-\" for standard output); default: FILE with .csv for its extension, "
                    "never replacing a file")
        ->type_name("FILE")
        ->configurable(false); // a job's file, never a profile's
    AddDrillFileOptions(*app, {args->Options.Zeros, args->Options.Format, args->Options.Units}, args->Options.Slots);
    AddProfileReading(*app, ""); // the shop's units, format and zeros, read as drill reads them
    return {app, [args] { return Import(*args); }};
}

} // namespace tarvolk
