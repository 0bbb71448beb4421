// A machine profile: a TOML file (read as TOML says, ProfileToml.h, and
// given to the options through CLI11's configuration support) that holds
// options of the commands that drive the library (drill, map, stats,
// params; tools takes its rack) under their long names without the dashes:
//
//     rapid-speed = 200           # a key of the top level: every command that has the option
//     number-of-digits = 6
//     set = ["Repeat (R) >Codes=Enabled"]
//     [drill]                     # a section: that command only, over the top level
//     fit = "up"
//
// - an option given on the command line wins over the profile; for a
//   driver parameter that holds whichever way it is named (--set
//   "LABEL=V" or its own option), and an option given many times (--set)
//   takes the profile's values first, then the command line's;
// - a key that no option of those commands has, an option that names a
//   file to write or the library, and a section not named for one of them
//   are errors naming the file and line (with the likely key for a typo);
// - a flag set to false counts as not given; a value whose option excludes
//   one the command line gives is left out, and said; one that needs
//   another is checked as the command line is, once every source is read
//   (panel without panel-pitch is refused), unless only the command line
//   can give that other (map-path stands for the runs that give --map);
// - no file is looked up by itself: --config FILE, else the file
//   $TARVOLK_PROFILE names; --config "" reads none.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "tools/tarvolk/cli/ParamFlags.h"

namespace tarvolk {

// A profile that cannot be used, with its file and line.
class ProfileError : public CLI::ParseError {
public:
    explicit ProfileError(const std::string& message)
        : CLI::ParseError("ProfileError", message, CLI::ExitCodes::ConfigError)
    {
    }
};

// The command has done what was asked while parsing (--print-config) and
// exits with code.
class Finished : public CLI::ParseError {
public:
    explicit Finished(int code) : CLI::ParseError("Finished", "", code) {}
};

// --config FILE for the application, with the reader of profiles.
void EnableProfiles(CLI::App& app);

// --config FILE for a subcommand that takes what it has of a profile, and
// of the section alsoSection as of its own (tools: the rack, drill's too).
void AddProfileReading(CLI::App& command, const std::string& alsoSection);

// --config FILE and --print-config for a subcommand whose options profiles
// hold; params are its driver parameter options.
void AddProfileOptions(CLI::App& command, const ParamFlags& params);

// After parsing: why the profile $TARVOLK_PROFILE names was not read, for a
// command that reads profiles; empty when it was, or when none was named.
std::string UnreadProfile(const CLI::App& app);

// The profile a command's settings come from (--config, else
// $TARVOLK_PROFILE), "" for none: a file the job reads, which no output of
// it may replace.
std::string ProfileRead(const CLI::App& command);

// Where the profile set the option a message of CLI11 begins with
// ("--panel requires --panel-pitch"): " (mill.toml:2 sets panel)", or
// empty where it did not.
std::string ProfileOrigin(const CLI::App& app, const std::string& message);

// Where the profile set command's option name ("mill.toml:3: "), for a
// value refused after parsing (one that needs another option to read);
// empty where it did not set it.
std::string ProfilePlace(const CLI::App& command, const std::string& name);

// Why CLI11 could not read the profile (its FileError).
std::string UnreadableProfile(const CLI::App& app);

} // namespace tarvolk
