// Reading the command line: what must be known before parsing (the library,
// since parameter options come from its table), and the parse itself with
// every refusal turned into a message and exit code 1.
#pragma once

#include <CLI/CLI.hpp>
#include <span>
#include <string>

#include "tools/tarvolk/cli/Command.h"

namespace tarvolk {

struct EarlyArguments {
    std::string Library;    // --library PATH or --library=PATH, wherever it stands
    std::string Subcommand; // the first argument that is no option
    bool Version = false;
    bool Help = false;
    // Whether parsing needs the driver's parameter table (or its name).
    bool NeedsDriver(std::span<const CommandEntry> commands) const;
};

// Looks through the arguments before "--" without parsing them.
EarlyArguments ScanEarly(int argc, const char* const* argv);

// The application's own settings: no Windows-style "/option" (a path is no
// option), --version with the driver's name, a subcommand required.
void ConfigureApplication(CLI::App& app, const Session& session);

// Parses; returns -1 when the chosen subcommand is to run, otherwise the
// exit code of what was done instead (help, version, a refusal).
int ParseCommandLine(CLI::App& app, int argc, const char* const* argv);

} // namespace tarvolk
