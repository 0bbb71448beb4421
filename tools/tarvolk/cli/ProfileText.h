// A profile as text: the line a key stands on, for messages, and the
// settings in force written out as a profile (--print-config).
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

#include "tools/tarvolk/cli/ParamFlags.h"

namespace tarvolk {

// text as CLI11 2.1.2 reads it: it takes a section's header only when
// nothing follows its ']', so a comment there (TOML all the same) is cut;
// the lines stay where they are.
std::string ForReading(std::string_view text);

// The line (from 1) of text that sets item, 0 when none is found.
std::size_t ProfileLine(std::string_view text, const CLI::ConfigItem& item);

// Writes the settings of command in force on standard output, as a profile
// that --config reads back to the same settings: every option that has a
// value (given, from the profile, or its default) and every driver
// parameter with its value. Throws Finished with the exit code; returns
// only where help was asked for, which is shown instead.
void PrintProfile(CLI::App& command, const ParamFlags& params);

} // namespace tarvolk
