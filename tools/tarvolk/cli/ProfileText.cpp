#include "tools/tarvolk/cli/ProfileText.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/cli/ProfileToml.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/files/FileSystem.h"
#include "tools/tarvolk/files/TextInput.h"

namespace tarvolk {
namespace {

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

namespace {

// The text of the profile at source, read in binary (a text-mode stream
// ends at a 0x1A, which UTF-16 has in К, U+041A) and decoded, up to one past
// MostProfileBytes; "-" is a file's name, and the standard streams keep
// their mode.
std::string DecodedProfile(const std::string& source)
{
    TextSource named = SourceOf(source, MostProfileBytes);
    named.Failing = "cannot read the profile";
    named.Streams = false;
    TextInput input;
    std::string error;
    if (!input.Open(named, error)) {
        throw ProfileError(error);
    }
    std::string text;
    ReadRest(input, text);
    if (!input.Error().empty()) {
        throw ProfileError(input.Error());
    }
    if (input.Stopped()) {
        throw ProfileError(source + ": " + PastMostBytes(MostProfileBytes) + "; a profile is far shorter");
    }
    return text;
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
    const std::string decoded = DecodedProfile(source);
    std::string_view text = decoded;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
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
        if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') {
            lines += text[i];
        }
    }
    return lines;
}

namespace {

// The value of option in force as a profile writes it: CLI11's choice of
// values (its default where none is given), each as TOML (ProfileToml.h);
// empty for none.
std::string ValueText(const CLI::Option& option)
{
    std::vector<std::string> values = option.reduced_results();
    if (values.empty() && !option.get_default_str().empty()) {
        values = {option.get_default_str()};
    } else if (values.empty() && option.get_expected_min() == 0) {
        values = {"false"};
    } else if (values.empty() && option.get_run_callback_for_default()) {
        values = {""};
    }
    std::string text;
    for (const std::string& value : values) {
        text += (text.empty() ? "" : ", ") + TomlValue(value, true);
    }
    return values.size() > 1 ? "[" + text + "]" : text;
}

// The command's settings as a profile, grouped and described as its help is.
std::string ProfileOf(const CLI::App& command)
{
    std::string out = "# " + CLI::detail::fix_newlines("# ", command.get_description()) + "\n";
    std::vector<std::string> groups = command.get_groups();
    groups.insert(groups.begin(), "Options");
    bool defaultDone = false;
    for (const std::string& group : groups) {
        const bool plain = group == "Options" || group.empty();
        if (plain && std::exchange(defaultDone, true)) {
            continue;
        }
        out += plain ? "" : "\n# " + group + " Options\n";
        for (const CLI::Option* option : command.get_options({})) {
            const bool inGroup = option->get_group() == group || (group == "Options" && option->get_group().empty());
            const std::string value = option->get_configurable() && inGroup ? ValueText(*option) : "";
            if (value.empty()) {
                continue;
            }
            if (option->has_description()) {
                out += "\n# " + CLI::detail::fix_newlines("# ", option->get_description()) + "\n";
            }
            out += option->get_single_name() + "=" + value + "\n";
        }
    }
    return out;
}

} // namespace

namespace {

// A setting that needs another is refused as the run would refuse it, so
// that no profile is written which every later run refuses.
void RequirementsMet(const CLI::App& command)
{
    for (const CLI::Option* option : command.get_options()) {
        const std::set<CLI::Option*> needs = option->get_needs();
        const auto missing =
            std::find_if(needs.begin(), needs.end(), [](const CLI::Option* need) { return need->count() == 0; });
        if (option->count() > 0 && missing != needs.end()) {
            throw CLI::RequiresError(option->get_name(), (*missing)->get_name());
        }
    }
}

} // namespace

void PrintProfile(CLI::App& command, const ParamFlags& params)
{
    const CLI::App& app = *command.get_parent();
    if (app.get_help_ptr()->count() > 0 || command.get_help_ptr()->count() > 0) {
        return;
    }
    for (CLI::Option* option : command.get_options()) {
        if (!option->empty() && !option->get_callback_run()) {
            option->run_callback(); // checked first, as the command line would be
        }
    }
    RequirementsMet(command);
    ParametersInForce(params);
    for (CLI::Option* option : command.get_options()) {
        if (option->get_positional()) {
            option->configurable(false); // the files of one job, not a setting
        } else if (option->empty()) {
            option->capture_default_str();
        } else if (option->get_type_name() == "FILE") {
            FromTheRoot(*option); // so that it names the same file from wherever the profile is kept
        }
    }
    const std::string name = "tarvolk " + command.get_name();
    const std::string text =
        "# " + name + ": the settings in force, as a profile for `" + name + " --config FILE`\n" + ProfileOf(command);
    throw Finished(Print(text));
}

} // namespace tarvolk
