// What main.cpp dispatches to: each subcommand adds itself, with its own
// options, to the application and returns the work to do once parsed.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tarvolk/cli/Session.h"
#include "tools/tarvolk/report/ReportWords.h"

namespace tarvolk {

enum ExitCode { Ok = 0, BadInput = 1, DriverRefused = 2, NoLibrary = 3 };

struct Command {
    CLI::App* App = nullptr;
    std::function<int()> Run;
};

// A subcommand as main.cpp lists it, once: the name is read before parsing,
// since a subcommand added with the session needs the driver loaded first
// (its parameter options come from the driver's table, or it shows the
// driver); the others are added without it.
struct CommandEntry {
    std::string_view Name;
    Command (*AddWithDriver)(CLI::App& parent, Session& session) = nullptr;
    Command (*AddWithoutDriver)(CLI::App& parent) = nullptr;
    // The exit code of a command line refused (compare's trouble is 2, as diff's).
    int Refused = BadInput;
};

Command AddDrillCommand(CLI::App& parent, Session& session);
Command AddMapCommand(CLI::App& parent, Session& session);
Command AddParamsCommand(CLI::App& parent, Session& session);
Command AddToolsCommand(CLI::App& parent, Session& session);
Command AddStatsCommand(CLI::App& parent, Session& session);
Command AddImportCommand(CLI::App& parent);
Command AddCompareCommand(CLI::App& parent);

// Prints "tarvolk: message" on standard error and returns code.
int Fail(const std::string& message, int code = BadInput);
void Note(const std::string& message);
// Each message by Note, in order.
void NoteAll(const std::vector<std::string>& messages);

// input with its extension replaced by extension; "-" (standard input)
// gives "-" (standard output).
std::string DefaultOutput(const std::string& input, const std::string& extension);

struct ParamFlags;
// Sets every parameter option given, in command-line order.
bool ApplyParamFlags(Session& session, const ParamFlags& flags, std::string& error);

// --library, accepted by every subcommand that loads the driver (it is read
// before parsing; see LibraryArgument).
void AddLibraryOption(CLI::App& app);

} // namespace tarvolk
