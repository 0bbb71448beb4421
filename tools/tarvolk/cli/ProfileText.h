// A profile as text: its bytes read as a person's file, and the settings in
// force written out as a profile (--print-config) that reads back to them.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

#include "tools/tarvolk/cli/ParamFlags.h"

namespace tarvolk {

// The most a profile is read to: a page of settings is a few kilobytes.
constexpr std::size_t MostProfileBytes = std::size_t{1} << 20;

// The text of the profile at source, read in binary (the wide calls on
// Windows) and checked as a person's file is: UTF-8 (a byte order mark
// skipped, as Notepad writes one) or UTF-16 with its mark, decoded; no
// control byte but tabs and line ends; at most MostProfileBytes. Throws
// ProfileError otherwise.
std::string ProfileTextOf(const std::string& source);

// Writes the settings of command in force on standard output, as a profile
// that --config reads back to the same settings: every option that has a
// value (given, from the profile, or its default) and every driver
// parameter with its value. Throws Finished with the exit code; returns
// only where help was asked for, which is shown instead.
void PrintProfile(CLI::App& command, const ParamFlags& params);

} // namespace tarvolk
