/*
 * Turns a profile file into checked text, finds the lines its keys stand on, and writes a
 * command's settings back out as a profile. ProfileTextOf reads, decodes and checks the bytes and
 * leaves LF line ends. CheckSetOnce and ProfileLine both walk text through EachKeyLine, so they
 * agree on sections and line numbers. ForReading shortens header lines but keeps the line count,
 * so a number found in its result also holds for the text it was given. PrintProfile works the
 * other way: it rewrites the options' results in place, prints them and leaves by throwing
 * Finished.
 */
#include "tools/tarvolk/cli/ProfileText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/files/FileSystem.h"
#include "tools/tarvolk/job/ListInput.h"

namespace tarvolk {
namespace {

// Strips the brackets from a header: "[drill]" gives "drill", while "[]" gives "" because nothing
// lies between them. "default" in any case also gives "", which stands for the top level.
std::string SectionOf(const std::string& header)
{
    const std::string::size_type first = header.find_first_not_of('[');
    const std::string::size_type last = header.find_last_not_of(']');
    std::string section = first == std::string::npos || last < first ? "" : header.substr(first, last - first + 1);
    CLI::detail::trim(section);
    return CLI::detail::to_lower(section) == "default" ? "" : section;
}

// The driver parameters' options given their values in force: each named
// option its parameter's, --set those of the parameters without one.
void ParametersInForce(const ParamFlags& params)
{
    std::vector<hostkit::ParamSetting> settings;
    std::string error;
    if (!CollectSettings(params, settings, error)) {
        throw ProfileError(error);
    }
    // Starts from each parameter's own value and then lays the settings over it in order, so the
    // last setting of an index wins.
    std::map<int32_t, int32_t> values;
    for (const ParamOption& option : *params.Options) {
        values[option.Index] = option.Value;
    }
    for (const hostkit::ParamSetting& setting : settings) {
        values[setting.Index] = setting.Value;
    }
    // Compared by address with the elements of *params.Options below, so the parameters in Named
    // must point into that same vector; a copy would be written twice, once under --set.
    std::set<const ParamOption*> named;
    for (const auto& [option, param] : params.Named) {
        option->clear();
        option->add_result(DescribeValue(*param, values[param->Index]));
        named.insert(param);
    }
    params.Set->clear();
    for (const ParamOption& param : *params.Options) {
        if (named.count(&param) == 0) {
            params.Set->add_result(param.Label + "=" + DescribeValue(param, values[param.Index]));
        }
    }
}

} // namespace

std::string ForReading(std::string_view text)
{
    std::string result;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmed = CLI::detail::trim_copy(line);
        const std::string::size_type close = trimmed.find(']');
        const std::string::size_type comment = trimmed.find('#');
        // Only a '#' after the first ']' is cut: "[drill] # mine" has them at 8 and 6 and becomes
        // "[drill]".
        if (!trimmed.empty() && trimmed.front() == '[' && close != std::string::npos && comment != std::string::npos &&
            comment > close) {
            line = CLI::detail::trim_copy(trimmed.substr(0, comment));
        }
        result += line + "\n";
    }
    return result;
}

namespace {

// The bytes of the profile at source as they are (a text-mode stream ends at
// a 0x1A, which UTF-16 has in К, U+041A), up to one past MostProfileBytes;
// the standard streams keep their mode.
std::string ProfileBytes(const std::string& source)
{
    const int file = files::OpenExisting(source, O_RDONLY);
    if (file < 0) {
        throw ProfileError(source + ": cannot read the profile: " + std::strerror(errno));
    }
    std::string bytes;
    char block[16384];
    int got = 0;
    // A file of exactly 1048576 bytes fills 64 blocks, and the loop still reads once more to learn
    // whether anything follows. An interrupted read gives -1, appends nothing and is tried again.
    while (bytes.size() <= MostProfileBytes &&
           ((got = files::ReadSome(file, block, sizeof block)) > 0 || (got < 0 && errno == EINTR))) {
        bytes.append(block, static_cast<std::size_t>(std::max(got, 0)));
    }
    // Saved before CloseFile, which may change errno.
    const int reason = errno;
    files::CloseFile(file);
    if (got < 0) {
        throw ProfileError(source + ": cannot read the profile: " + std::strerror(reason));
    }
    return bytes;
}

// A file's option given as its path from the root, as the printed profile
// finds a relative one beside itself.
void FromTheRoot(CLI::Option& option)
{
    std::vector<std::string> paths = option.results();
    for (std::string& path : paths) {
        // An empty path and "-" are kept as they stand, since making them absolute would turn them
        // into names of files.
        path = path.empty() || path == "-" ? path : files::AbsolutePath(path);
    }
    option.clear();
    option.add_result(paths);
}

} // namespace

std::string ProfileTextOf(const std::string& source)
{
    const std::string bytes = ProfileBytes(source);
    std::string error;
    if (bytes.size() > MostProfileBytes) {
        throw ProfileError(source + ": the text goes on past " + std::to_string(MostProfileBytes >> 20) +
                           " MiB; a profile is far shorter");
    }
    std::string decoded;
    std::string_view text;
    if (!ListText(bytes, source, decoded, text, error)) {
        throw ProfileError(error);
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    // The cast to unsigned matters: where char is signed, the bytes of a UTF-8 letter are negative
    // and would count as below 0x20.
    const auto control = std::find_if(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F;
    });
    if (control != text.end()) {
        const auto line = 1 + std::count(text.begin(), control, '\n');
        char shown[8];
        std::snprintf(shown, sizeof shown, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(*control)));
        throw ProfileError(source + ":" + std::to_string(line) + ": a control byte (" + shown +
                           ") in a profile, which is text");
    }
    std::string lines; // CR LF as LF, as CLI11 reads lines
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays in the text.
        if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') {
            lines += text[i];
        }
    }
    return lines;
}

namespace {

// Calls f(section, key, its line from 1) for each line of text that sets a
// key (a bare name is a flag set), until f returns false.
template <class F> void EachKeyLine(std::string_view text, F f)
{
    // Expects headers without a trailing comment, as ForReading leaves them: a line counts as a
    // header only if it ends in ']', and is otherwise handed to f as a key.
    std::string section;
    std::size_t number = 0;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // Counted before any line is skipped, so blank lines, comments and headers keep the
        // numbers true to the text.
        ++number;
        const std::string trimmed = CLI::detail::trim_copy(line);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            section = SectionOf(trimmed);
            continue;
        }
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        // Without a '=' find gives npos and the whole line is the key. Quotes are removed so that
        // a quoted and a bare spelling compare equal.
        std::string key = CLI::detail::trim_copy(trimmed.substr(0, trimmed.find('=')));
        CLI::detail::remove_quotes(key);
        if (!f(section, key, number)) {
            return;
        }
    }
}

} // namespace

void CheckSetOnce(std::string_view text, const std::string& source)
{
    // Keyed by section and key, so "fit" at the top level (".fit") and under [drill] ("drill.fit")
    // may both stand. The map outlives a section, so a repeat in a section opened a second time is
    // caught too.
    std::map<std::string, std::size_t> firstLine;
    EachKeyLine(text, [&](const std::string& section, const std::string& key, std::size_t number) {
        const auto [first, isNew] = firstLine.emplace(section + "." + key, number);
        if (!isNew) {
            throw ProfileError(source + ":" + std::to_string(number) + ": '" + key + "' is set twice" +
                               (section.empty() ? "" : " in [" + section + "]") + " (first on line " +
                               std::to_string(first->second) + "); a profile sets each once");
        }
        return true;
    });
}

std::size_t ProfileLine(std::string_view text, const CLI::ConfigItem& item)
{
    const std::string wanted = item.fullname();
    std::size_t found = 0;
    EachKeyLine(text, [&](const std::string& section, const std::string& key, std::size_t number) {
        // Builds the name as fullname() does, parents joined by dots and a top-level key bare. 0
        // can mean "not found" because lines count from 1.
        found = (section.empty() ? key : section + "." + key) == wanted ? number : 0;
        return found == 0;
    });
    return found;
}

void PrintProfile(CLI::App& command, const ParamFlags& params)
{
    // The command must be a subcommand, and both it and its parent must have a help option, as
    // these pointers are used unchecked.
    const CLI::App& app = *command.get_parent();
    if (app.get_help_ptr()->count() > 0 || command.get_help_ptr()->count() > 0) {
        return;
    }
    for (CLI::Option* option : command.get_options()) {
        if (!option->empty() && !option->get_callback_run()) {
            option->run_callback(); // checked first, as the command line would be
        }
    }
    // Comes after the callbacks above, because it replaces the results that were given with the
    // values in force.
    ParametersInForce(params);
    for (CLI::Option* option : command.get_options()) {
        if (option->get_positional()) {
            option->configurable(false); // the files of one job, not a setting
        } else if (option->empty()) {
            // Records the bound variable's present value as the default text, which config_to_str
            // writes for an option without results.
            option->capture_default_str();
        } else if (option->get_type_name() == "FILE") {
            FromTheRoot(*option); // so that it names the same file from wherever the profile is kept
        }
    }
    const std::string name = "tarvolk " + command.get_name();
    // The first true includes defaults, the second adds the options' descriptions.
    const std::string text = "# " + name + ": the settings in force, as a profile for `" + name + " --config FILE`\n" +
                             command.config_to_str(true, true);
    throw Finished(Print(text));
}

} // namespace tarvolk
