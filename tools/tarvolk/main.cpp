// tarvolk: a small host for the Tarvolk driver. It loads the library at run
// time and drives it through its eight exports and records only, as a CAD
// host does. This file only dispatches: each subcommand lives in commands/.
#include <exception>
#include <new>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/CommandLine.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/files/CommandText.h"

namespace {

using namespace tarvolk;

// Every subcommand, once.
const CommandEntry Commands[] = {
    {"drill", AddDrillCommand},   {"map", AddMapCommand},     {"import", nullptr, AddImportCommand},
    {"params", AddParamsCommand}, {"tools", AddToolsCommand}, {"stats", AddStatsCommand}};

int Run(int argc, const char* const* argv)
{
    // The parameter options come from the driver's table, so the library is
    // loaded before the command line is parsed.
    const EarlyArguments early = ScanEarly(argc, argv);
    Session session;
    if (early.NeedsDriver(Commands)) {
        OpenSession(early.Library, session);
        if (!session.Loaded && !early.Help && !early.Version) {
            return Fail(session.LoadError, NoLibrary);
        }
    }
    CLI::App app{"tarvolk: NC drill programs from hole lists, written by the Tarvolk driver", "tarvolk"};
    ConfigureApplication(app, session);
    std::vector<Command> commands;
    for (const CommandEntry& entry : Commands) {
        commands.push_back(entry.AddWithDriver != nullptr ? entry.AddWithDriver(app, session)
                                                          : entry.AddWithoutDriver(app));
    }
    if (const int done = ParseCommandLine(app, argc, argv); done >= 0) {
        return FinishStandardOutput(done == Ok && early.Version && !session.Loaded ? NoLibrary : done);
    }
    for (const Command& command : commands) {
        if (command.App->parsed()) {
            return FinishStandardOutput(command.Run());
        }
    }
    return BadInput;
}

// glibc on i386 maps every block past 512 KB afresh and unmaps it when it
// is freed, so each phase of a large job (the list, its holes, the costs,
// the program) paid for all its pages again: taken from the heap and kept
// there, a freed block's pages serve the next phase. (A quarter of the
// time of drill of 200000 holes went to the system's page faults.)
void ReuseFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    ReuseFreedMemory();
    // Running out of memory is said as such, with exit 1: unhandled, it
    // would abort, which Windows reports as exit 3, "no library".
    try {
        // As UTF-8 on every system (on Windows from the wide command line).
        const std::vector<std::string> arguments = tarvolk::ProgramArguments(argc, argv);
        std::vector<const char*> words;
        words.reserve(arguments.size() + 1);
        for (const std::string& argument : arguments) {
            words.push_back(argument.c_str());
        }
        words.push_back(nullptr);
        return Run(static_cast<int>(arguments.size()), words.data());
    } catch (const std::bad_alloc&) {
        return tarvolk::Fail("out of memory: the input is too large for this machine");
    } catch (const std::exception& failure) { // nothing expected: say so rather than abort
        return tarvolk::Fail(std::string("internal error: ") + failure.what());
    }
}
