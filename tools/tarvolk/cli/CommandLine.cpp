#include "tools/tarvolk/cli/CommandLine.h"

#include <algorithm>
#include <cstdio>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/cli/Unexpected.h"

#ifndef TARVOLK_VERSION
#define TARVOLK_VERSION "unknown"
#endif

namespace tarvolk {
namespace {

std::string VersionText(const Session& session)
{
    std::string text = std::string("tarvolk ") + TARVOLK_VERSION + "\n";
    if (session.Loaded) {
        return text + "driver: " + session.Name() + " (" + session.ModuleName() + ")";
    }
    return text + "driver: not loaded: " + session.LoadError;
}

bool Contains(const std::vector<std::string>& arguments, const std::string& argument)
{
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
}

// The arguments after the first "--": inputs, whatever they look like.
std::vector<std::string> AfterOptions(int argc, const char* const* argv)
{
    const char* const* end = argv + argc;
    const char* const* dashes =
        std::find_if(argv + std::min(argc, 1), end, [](const char* argument) { return std::string(argument) == "--"; });
    return {dashes == end ? end : dashes + 1, end};
}

// CLI11 2.1.2 hands what follows "--" back to the application once the
// subcommand's positionals have their least (`drill a.csv -- b.csv`); where
// its last positional takes more, those arguments are its all the same.
// Returns whether they were given to it.
bool GiveBack(CLI::App& app, const std::vector<std::string>& after)
{
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    std::vector<std::string> left = app.remaining();
    left.erase(std::remove(left.begin(), left.end(), "--"), left.end());
    if (chosen.empty() || left.empty() || !std::all_of(left.begin(), left.end(), [&](const std::string& argument) {
            return Contains(after, argument);
        })) {
        return false;
    }
    CLI::Option* last = nullptr;
    for (CLI::Option* option : chosen.front()->get_options()) {
        last = option->get_positional() ? option : last;
    }
    if (last == nullptr || last->get_items_expected_max() <= static_cast<int>(last->count())) {
        return false;
    }
    last->add_result(left);
    last->run_callback();
    return true;
}

// An option written after "--", more likely misplaced than the name of a
// file: one of the command's options, or anything beginning with '-' that
// the command was left with; or, before any command, the command itself.
std::string MisplacedOption(CLI::App& app, const std::vector<std::string>& after, bool givenBack)
{
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (chosen.empty()) {
        return after.empty() ? ""
                             : "'" + after.front() +
                                   "' comes after '--', so it is not taken as a command; "
                                   "put the command before '--'";
    }
    CLI::App& command = *chosen.front();
    std::vector<std::string> left = command.remaining();
    if (!givenBack) {
        const std::vector<std::string> above = app.remaining(); // "--" ends a subcommand whose inputs are all there
        left.insert(left.end(), above.begin(), above.end());
    }
    for (const std::string& argument : after) {
        if (NamesOption(command, argument) || (argument.size() > 1 && argument[0] == '-' && Contains(left, argument))) {
            return AfterDashes(argument);
        }
    }
    return "";
}

// The first argument the application or its subcommand did not take, "--"
// apart (CLI11 keeps it among the extras when it ends the options); one the
// application was left with after "--" belongs to the subcommand, unless it
// was given back to it.
std::string FirstUnexpected(CLI::App& app, const std::vector<std::string>& after, bool givenBack)
{
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    for (CLI::App* sub : chosen) {
        for (const std::string& argument : sub->remaining()) {
            if (argument != "--") {
                return Unexpected(*sub, argument);
            }
        }
    }
    for (const std::string& argument : givenBack ? std::vector<std::string>{} : app.remaining()) {
        if (argument != "--") {
            return Unexpected(!chosen.empty() && Contains(after, argument) ? *chosen.front() : app, argument);
        }
    }
    return "";
}

std::string HelpHint(CLI::App& app)
{
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    return chosen.empty() ? "tarvolk --help" : "tarvolk " + chosen.front()->get_name() + " --help";
}

// CLI11's words for an option given more often than it is taken, as ours:
// "--park: At Most 1 required but received 2" is "--park is given 2 times".
std::string OurWords(const std::string& message)
{
    const std::string atMost = ": At Most 1 required but received ";
    const std::string::size_type at = message.find(atMost);
    if (at == std::string::npos || message.rfind("--", 0) != 0) {
        return message;
    }
    return message.substr(0, at) + " is given " + message.substr(at + atMost.size()) + " times: give it once";
}

// A refused parse: an unexpected argument is what went wrong (an option
// taken for a file leaves the file missing), said once, with one pointer to
// the help.
int Refused(CLI::App& app, const CLI::ParseError& refused, const std::vector<std::string>& after)
{
    if (const std::string misplaced = MisplacedOption(app, after, false); !misplaced.empty()) {
        return Fail(misplaced);
    }
    const std::string unexpected = FirstUnexpected(app, after, false);
    if (unexpected.empty()) {
        return Fail(OurWords(refused.what()) + ProfileOrigin(app, refused.what()) + "; see " + HelpHint(app));
    }
    return Fail(unexpected.find("--help") != std::string::npos ? unexpected
                                                               : unexpected + " (see " + HelpHint(app) + ")");
}

} // namespace

bool EarlyArguments::NeedsDriver(std::span<const CommandEntry> commands) const
{
    return Version || std::any_of(commands.begin(), commands.end(), [this](const CommandEntry& entry) {
               return entry.Name == Subcommand && entry.AddWithDriver != nullptr;
           });
}

EarlyArguments ScanEarly(int argc, const char* const* argv)
{
    EarlyArguments early;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "--library" && i + 1 < argc) {
            early.Library = argv[++i];
        } else if (arg == "--config" && i + 1 < argc) {
            ++i; // its file is no subcommand
        } else if (arg.rfind("--library=", 0) == 0) {
            early.Library = arg.substr(10);
        } else if (arg == "--version") {
            early.Version = true;
        } else if (arg == "--help" || arg == "-h") {
            early.Help = true;
        } else if (early.Subcommand.empty() && !arg.empty() && arg[0] != '-') {
            early.Subcommand = arg;
        }
    }
    return early;
}

void ConfigureApplication(CLI::App& app, const Session& session)
{
    app.allow_windows_style_options(false);
    app.allow_extras();
    app.require_subcommand(1);
    app.set_version_flag(
        "--version", [&session] { return VersionText(session); }, "print the version of tarvolk and the driver's name");
    AddLibraryOption(app);
    EnableProfiles(app);
    app.footer("Exit codes: 0 done, 1 bad input or options, 2 the driver refused, 3 no library.\n"
               "`tarvolk SUBCOMMAND --help` shows the options of each; `tarvolk drill --print-config` writes them as\n"
               "a machine profile, which --config FILE or $TARVOLK_PROFILE reads back.");
}

int ParseCommandLine(CLI::App& app, int argc, const char* const* argv)
{
    if (argc < 2) {
        std::fputs(app.help().c_str(), stderr);
        return BadInput;
    }
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        sub->allow_extras();
    }
    const std::vector<std::string> after = AfterOptions(argc, argv);
    bool givenBack = false;
    try {
        app.parse(argc, argv);
        givenBack = GiveBack(app, after);
    } catch (const Finished& finished) {
        return finished.get_exit_code();
    } catch (const ProfileError& refused) {
        return Fail(refused.what());
    } catch (const CLI::FileError&) {
        return Fail(UnreadableProfile(app));
    } catch (const CLI::CallForHelp&) {
        return Print(app.help());
    } catch (const CLI::CallForVersion& version) {
        return Print(std::string(version.what()) + "\n");
    } catch (const CLI::ParseError& refused) {
        return Refused(app, refused, after);
    }
    for (const std::string& problem :
         {MisplacedOption(app, after, givenBack), FirstUnexpected(app, after, givenBack), UnreadProfile(app)}) {
        if (!problem.empty()) {
            return Fail(problem);
        }
    }
    return -1;
}

} // namespace tarvolk
