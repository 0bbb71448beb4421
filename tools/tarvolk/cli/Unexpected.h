// What to say about an argument a subcommand does not take: the option a
// typo most likely meant, the subcommand an option belongs to, or that the
// argument is one too many.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolk {

// Insertions, deletions, substitutions and swaps of neighbours, each 1.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The candidate word most likely stands for: the only one it begins, or the
// nearest within a third of its length. Empty when none is that close.
std::string Nearest(std::string_view word, const std::vector<std::string>& candidates);

// The message for argument, which command (a subcommand of the application,
// or the application itself) did not take.
std::string Unexpected(CLI::App& command, const std::string& argument);

// Whether argument is one of command's options as written on a command line:
// "--map", "-o", "--map=m.svg".
bool NamesOption(const CLI::App& command, const std::string& argument);

// The message for an option written after "--", where every argument is an
// input.
std::string AfterDashes(const std::string& argument);

} // namespace tarvolk
