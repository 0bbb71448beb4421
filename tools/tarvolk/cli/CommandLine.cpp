#include "tools/tarvolk/cli/CommandLine.h"

#include <cstdio>

#include "tools/tarvolk/cli/Command.h"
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

// The first argument of command left over, "--" apart (CLI11 keeps it
// among the extras when it ends the options).
std::string FirstLeftOver(CLI::App& command)
{
    for (const std::string& argument : command.remaining()) {
        if (argument != "--") {
            return Unexpected(command, argument);
        }
    }
    return "";
}

// The first argument the application or its subcommand did not take.
std::string FirstUnexpected(CLI::App& app)
{
    for (CLI::App* sub : app.get_subcommands()) {
        if (std::string message = FirstLeftOver(*sub); !message.empty()) {
            return message;
        }
    }
    return FirstLeftOver(app);
}

std::string HelpHint(CLI::App& app)
{
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    return chosen.empty() ? "tarvolk --help" : "tarvolk " + chosen.front()->get_name() + " --help";
}

} // namespace

bool EarlyArguments::NeedsDriver() const
{
    return Version || Subcommand == "drill" || Subcommand == "map" || Subcommand == "params" || Subcommand == "tools" ||
           Subcommand == "stats";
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
    app.add_option("--library", CLI::callback_t{},
                   "the driver library (default: beside this program, or $TARVOLK_LIBRARY)")
        ->type_name("PATH")
        ->expected(1);
    app.footer("Exit codes: 0 done, 1 bad input or options, 2 the driver refused, 3 no library.\n"
               "`tarvolk SUBCOMMAND --help` shows the options of each.");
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
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& refused) {
        // An unexpected argument is what went wrong (an option taken for a file
        // leaves the file missing): said once, with one pointer to the help.
        const std::string unexpected = FirstUnexpected(app);
        if (unexpected.empty()) {
            return Fail(std::string(refused.what()) + "; see " + HelpHint(app));
        }
        return Fail(unexpected.find("--help") != std::string::npos ? unexpected
                                                                   : unexpected + " (see " + HelpHint(app) + ")");
    }
    if (const std::string unexpected = FirstUnexpected(app); !unexpected.empty()) {
        return Fail(unexpected);
    }
    return -1;
}

} // namespace tarvolk
