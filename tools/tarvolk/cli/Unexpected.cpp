/*
 * Builds the messages for command-line arguments that were not taken. Unexpected sorts the
 * argument into an option, a command name or a surplus word; for an option, UnknownOption first
 * looks for another subcommand that has it, then for a similar spelling, then points to --help.
 * Similar spellings come from Nearest, which ranks candidates by EditDistance and by shared
 * beginnings. Nothing here keeps state: names are read afresh from the CLI::App tree on each call,
 * so options and subcommands must already be registered.
 */
#include "tools/tarvolk/cli/Unexpected.h"

#include <algorithm>
#include <iterator>

namespace tarvolk {
namespace {

std::vector<std::string> OptionNames(const CLI::App& app)
{
    // CLI11 keeps names without their dashes, so they are put back here to compare with what was
    // typed. A positional argument has neither kind of name and adds nothing.
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        const std::vector<std::string>& longNames = option->get_lnames();
        const std::vector<std::string>& shortNames = option->get_snames();
        std::transform(longNames.begin(), longNames.end(), std::back_inserter(names),
                       [](const std::string& name) { return "--" + name; });
        std::transform(shortNames.begin(), shortNames.end(), std::back_inserter(names),
                       [](const std::string& name) { return "-" + name; });
    }
    return names;
}

std::vector<std::string> SubcommandNames(CLI::App& app)
{
    // The filter that accepts everything matters: without one, CLI11 returns only the subcommands
    // that were parsed.
    const std::vector<CLI::App*> subcommands = app.get_subcommands([](CLI::App*) { return true; });
    std::vector<std::string> names(subcommands.size());
    std::transform(subcommands.begin(), subcommands.end(), names.begin(),
                   [](const CLI::App* sub) { return sub->get_name(); });
    return names;
}

std::string CommandName(const CLI::App& command)
{
    return command.get_parent() == nullptr ? "tarvolk" : "tarvolk " + command.get_name();
}

// The other subcommands that have the option name.
std::string OwnersOf(CLI::App& command, const std::string& name)
{
    CLI::App* root = command.get_parent();
    std::string owners;
    // The application itself has no siblings to search.
    if (root == nullptr) {
        return owners;
    }
    for (CLI::App* sub : root->get_subcommands([](CLI::App*) { return true; })) {
        const std::vector<std::string> names = OptionNames(*sub);
        if (sub != &command && std::find(names.begin(), names.end(), name) != names.end()) {
            owners += (owners.empty() ? "" : ", ") + sub->get_name();
        }
    }
    return owners;
}

std::string UnknownOption(CLI::App& command, const std::string& name)
{
    std::string message = "unknown option " + name + " for " + CommandName(command);
    // An exact match elsewhere outranks a similar spelling here: the option was probably typed
    // right, for the wrong subcommand.
    if (const std::string owners = OwnersOf(command, name); !owners.empty()) {
        return message + ": it is an option of " + owners;
    }
    if (const std::string nearest = Nearest(name, OptionNames(command)); !nearest.empty()) {
        return message + "; did you mean " + nearest + "?";
    }
    return message + " (" + CommandName(command) + " --help lists them)";
}

} // namespace

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // Three rows of the table suffice for the swap of neighbours.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> last(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        // Turning an empty prefix of a into the first j characters of b takes j insertions. With
        // an empty a the loop below never runs and b's length is returned.
        last[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            // For "mpa" and "map", at i = j = 3 the last two letters are crossed, so the cost is
            // before[1] + 1 = 1, where two substitutions would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // Rotates the rows without copying: last becomes before, row becomes last, and the oldest
        // buffer is overwritten in the next round.
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::string Nearest(std::string_view word, const std::vector<std::string>& candidates)
{
    const auto core = [](std::string_view name) {
        // A name of dashes only gives npos, which min cuts to the size, so substr yields an empty
        // view instead of throwing.
        return name.substr(std::min(name.find_first_not_of('-'), name.size()));
    };
    const std::string_view typed = core(word);
    std::vector<std::string> begun; // candidates that begin with what was typed
    std::string nearest;
    std::string within; // the longest candidate that what was typed begins with
    // Distances must stay below this, so six letters allow 2 edits and one or two letters allow
    // none. On a tie the earlier candidate stays.
    std::size_t best = typed.size() / 3 + 1;
    for (const std::string& candidate : candidates) {
        const std::string_view name = core(candidate);
        if (typed.size() >= 3 && name.substr(0, typed.size()) == typed) {
            begun.push_back(candidate);
        }
        if (name.size() >= 3 && typed.substr(0, name.size()) == name && name.size() > core(within).size()) {
            within = candidate;
        }
        if (const std::size_t distance = EditDistance(typed, name); distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    // A single completion wins even when it is far by distance: "out" is 3 edits from "output",
    // above its limit of 1. Several completions are ambiguous, so distance decides.
    if (begun.size() == 1) {
        return begun.front();
    }
    return nearest.empty() ? within : nearest;
}

std::string Unexpected(CLI::App& command, const std::string& argument)
{
    // "--mpa=m.svg" is looked up as "--mpa". Without '=' find gives npos and the whole argument is
    // kept.
    const std::string name = argument.substr(0, argument.find('='));
    if (name.size() > 1 && name[0] == '-') {
        return UnknownOption(command, name);
    }
    if (command.get_parent() == nullptr) {
        const std::string nearest = Nearest(argument, SubcommandNames(command));
        return "unknown command '" + argument + "'" + (nearest.empty() ? "" : "; did you mean " + nearest + "?");
    }
    return "unexpected argument '" + argument + "' for " + CommandName(command);
}

bool NamesOption(const CLI::App& command, const std::string& argument)
{
    const std::vector<std::string> names = OptionNames(command);
    // Only a long option is cut at '='; "-o=x" is compared whole and so does not match "-o".
    const std::string name = argument.rfind("--", 0) == 0 ? argument.substr(0, argument.find('=')) : argument;
    return name.size() > 1 && name[0] == '-' && std::find(names.begin(), names.end(), name) != names.end();
}

std::string AfterDashes(const std::string& argument)
{
    return "'" + argument +
           "' comes after '--', so it is taken as an input file, not an option; put options before '--'";
}

} // namespace tarvolk
