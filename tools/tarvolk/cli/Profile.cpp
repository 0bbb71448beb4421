#include "tools/tarvolk/cli/Profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include <sys/stat.h>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/ProfileText.h"
#include "tools/tarvolk/cli/ProfileToml.h"
#include "tools/tarvolk/cli/Unexpected.h"
#include "tools/tarvolk/files/FileSystem.h"

namespace tarvolk {
namespace {

const char* const ProfileVariable = "TARVOLK_PROFILE";
const char* const GivenTwice = "--config is given twice: a command reads one profile";

// One key of the profile that the command being run takes.
struct Setting {
    const CLI::ConfigItem* Item = nullptr;
    CLI::Option* Option = nullptr;
    std::string Where; // "FILE:LINE: "
    bool Sectioned = false;
};

CLI::Option* FindOption(CLI::App& command, const std::string& name)
{
    CLI::Option* option = command.get_option_no_throw("--" + name);
    return option == nullptr && name.size() == 1 ? command.get_option_no_throw("-" + name) : option;
}

// The profile --config names, else the one $TARVOLK_PROFILE names.
std::string ProfilePath(const CLI::Option& config)
{
    return config.results().empty() ? config.get_default_str() : config.results().front();
}

std::vector<std::string> SettingNames(const std::vector<CLI::App*>& commands)
{
    std::vector<std::string> names;
    for (const CLI::App* command : commands) {
        for (const CLI::Option* option : command->get_options()) {
            if (option->get_configurable() && !option->get_lnames().empty()) {
                names.push_back(option->get_lnames().front());
            }
        }
    }
    std::sort(names.begin(), names.end()); // the parameters' options are every command's
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string Names(const std::vector<CLI::App*>& commands, const char* before, const char* after)
{
    std::string text;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (i > 0) {
            text += i + 1 == commands.size() ? " and " : ", ";
        }
        text += before + commands[i]->get_name() + after;
    }
    return text;
}

// The reader CLI11 calls for the profile: it reads the text as TOML
// (ProfileToml.h: CLI11's own reader misreads it) and gives each key to the
// option of the command being run, by the rules of Profile.h.
class ProfileFormat : public CLI::ConfigTOML {
public:
    explicit ProfileFormat(CLI::App& app) : App_(app) {}

    // Where the profile set option ("FILE:LINE: "), empty where it did not.
    std::string SetAt(const CLI::Option* option) const
    {
        const auto found = Applied_.find(option);
        return found == Applied_.end() ? "" : found->second;
    }

    void AddReader(CLI::App& command, const std::string& alsoSection)
    {
        Readers_.push_back(&command);
        AlsoSection_[&command] = alsoSection;
    }
    const std::vector<CLI::App*>& Readers() const { return Readers_; }

    std::vector<CLI::ConfigItem> from_config(std::istream& input) const override;

private:
    CLI::App* Chosen() const;
    std::string Source() const;
    Setting Check(const CLI::ConfigItem& item, std::size_t line, CLI::App& chosen) const;
    std::vector<CLI::App*> Scope(const CLI::ConfigItem& item, const std::string& where) const;

    CLI::App& App_;
    std::vector<CLI::App*> Readers_;
    std::map<const CLI::App*, std::string> AlsoSection_; // a section taken as the command's own too
    mutable std::map<const CLI::Option*, std::string> Applied_;
};

// The command whose options the profile fills: the one being run, when it
// reads profiles and no help is asked for (help never fails on a profile).
CLI::App* ProfileFormat::Chosen() const
{
    const std::vector<CLI::App*> chosen = App_.get_subcommands();
    if (chosen.empty() || std::find(Readers_.begin(), Readers_.end(), chosen.front()) == Readers_.end() ||
        App_.get_help_ptr()->count() > 0 || chosen.front()->get_help_ptr()->count() > 0) {
        return nullptr;
    }
    return chosen.front();
}

std::string ProfileFormat::Source() const { return ProfilePath(*App_.get_config_ptr()); }

std::vector<CLI::App*> ProfileFormat::Scope(const CLI::ConfigItem& item, const std::string& where) const
{
    if (item.parents.empty()) {
        return Readers_;
    }
    const auto named = std::find_if(Readers_.begin(), Readers_.end(),
                                    [&](const CLI::App* command) { return command->get_name() == item.parents[0]; });
    if (item.parents.size() > 1 || named == Readers_.end()) {
        throw ProfileError(where + "unknown section [" + CLI::detail::join(item.parents, ".") +
                           "]: a profile's sections are " + Names(Readers_, "[", "]"));
    }
    return {*named};
}

// The option item sets for chosen (null when it is another command's), or
// the error that the key is none of the commands'.
Setting ProfileFormat::Check(const CLI::ConfigItem& item, std::size_t line, CLI::App& chosen) const
{
    Setting setting{&item, nullptr, Source() + ":" + (line > 0 ? std::to_string(line) + ":" : "") + " ",
                    !item.parents.empty()};
    const std::vector<CLI::App*> scope = Scope(item, setting.Where);
    bool known = false;
    for (CLI::App* command : scope) {
        CLI::Option* option = FindOption(*command, item.name);
        if (option != nullptr && !option->get_configurable()) {
            throw ProfileError(setting.Where + "'" + item.name +
                               "' cannot be set in a profile: give it on the command line");
        }
        known = known || option != nullptr;
        if (option != nullptr && command == &chosen) {
            setting.Option = option;
        } else if (option != nullptr && setting.Sectioned && AlsoSection_.at(&chosen) == command->get_name()) {
            setting.Option = FindOption(chosen, item.name); // tools shows the rack of [drill]
        }
    }
    if (known) {
        return setting;
    }
    std::string message = setting.Where + "unknown setting '" + item.name + "'";
    if (setting.Sectioned) {
        message += " in [" + item.parents[0] + "]";
        std::vector<CLI::App*> owners;
        std::copy_if(Readers_.begin(), Readers_.end(), std::back_inserter(owners),
                     [&](CLI::App* command) { return FindOption(*command, item.name) != nullptr; });
        if (!owners.empty()) {
            throw ProfileError(message + ": it is a setting of " + Names(owners, "", ""));
        }
    }
    if (const std::string nearest = Nearest(item.name, SettingNames(scope)); !nearest.empty()) {
        throw ProfileError(message + "; did you mean " + nearest + "?");
    }
    throw ProfileError(message + " (a profile holds options of " + Names(scope, "", "") + " by their long names)");
}

bool IsFlag(const CLI::Option& option) { return option.get_expected_min() == 0; }

// Whether a flag's value is true; a value that is neither is an error.
bool FlagIsSet(const Setting& setting)
{
    try {
        return setting.Item->inputs.size() == 1 && CLI::detail::to_flag_value(setting.Item->inputs.front()) > 0;
    } catch (const std::invalid_argument&) {
        throw ProfileError(setting.Where + setting.Item->name + " takes true or false, not '" +
                           setting.Item->inputs.front() + "'");
    }
}

// Whether the command line, or the needs of the option, leave the setting out.
// A need that a profile may set too (panel, panel-pitch) is checked once
// every source is in, where the command line's is (CLI11's requirements);
// one only the command line gives (map-path needs --map) makes the setting
// a default for the runs that give it.
bool LeftOut(const Setting& setting, const std::set<const CLI::Option*>& inProfile)
{
    const CLI::Option& option = *setting.Option;
    if (!option.empty() && option.get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll) {
        return true; // the command line's value wins
    }
    if (!IsFlag(option) && setting.Item->inputs == std::vector<std::string>{""}) {
        return true; // unset, as --print-config writes an option without a value (panel = "")
    }
    const std::set<CLI::Option*> needs = option.get_needs();
    if (std::any_of(needs.begin(), needs.end(), [&](const CLI::Option* need) {
            return !need->get_configurable() && need->empty() && inProfile.count(need) == 0;
        })) {
        return true;
    }
    for (const CLI::Option* excluded : option.get_excludes()) {
        if (inProfile.count(excluded) > 0) {
            throw ProfileError(setting.Where + setting.Item->name + " and " + excluded->get_single_name() +
                               " exclude each other");
        }
        if (!excluded->empty()) {
            Note("warning: " + setting.Where + setting.Item->name + " is left out: " + excluded->get_name() +
                 ", given on the command line, excludes it");
            return true;
        }
    }
    return false;
}

// A file a profile names is found beside the profile, as a shop's profile
// names its rack wherever a job is run (a name from the root stays).
std::vector<std::string> BesideProfile(const CLI::Option& option, std::vector<std::string> values,
                                       const std::string& profile)
{
    const std::string::size_type slash = profile.find_last_of(files::Separators);
    if (option.get_type_name() != "FILE" || slash == std::string::npos) {
        return values;
    }
    for (std::string& value : values) {
        if (!value.empty() && value != "-" && !files::IsAbsolutePath(value)) {
            value.insert(0, profile, 0, slash + 1);
        }
    }
    return values;
}

// The values of an option that takes X,Y, where TOML's own form gives them as
// an array of two ([250, 200]): one value "250,200", as the command line has it.
std::vector<std::string> PairJoined(const Setting& setting)
{
    static const std::set<std::string> pairs = {"rapid-speed", "acceleration", "park", "tool-change-at", "panel-pitch"};
    const std::vector<std::string>& values = setting.Item->inputs;
    if (values.size() < 2 || setting.Option->get_lnames().empty() ||
        pairs.count(setting.Option->get_lnames().front()) == 0) {
        return values;
    }
    if (values.size() > 2) {
        throw ProfileError(setting.Where + setting.Item->name + " takes X,Y: an array of two numbers ([" + values[0] +
                           ", " + values[1] + "]) or the text \"" + values[0] + "," + values[1] + "\", not " +
                           std::to_string(values.size()) + " values");
    }
    return {values[0] + "," + values[1]};
}

// Gives the setting to its option as CLI11 does with a profile's values, the
// profile's before those of the command line, each checked as it would be
// there.
void Apply(const Setting& setting, const std::string& profile)
{
    CLI::Option& option = *setting.Option;
    const CLI::results_t given = option.results();
    if (!given.empty()) {
        option.run_callback(); // the command line's own values are checked as its own
        option.clear();
    }
    // Refused here, a pair is said with its place once (a ProfileError is a ParseError too).
    const std::vector<std::string> values =
        IsFlag(option) ? std::vector<std::string>{"true"} : BesideProfile(option, PairJoined(setting), profile);
    try {
        option.add_result(values);
        option.add_result(given);
        option.run_callback();
    } catch (const CLI::ParseError& refused) {
        throw ProfileError(setting.Where + refused.what());
    }
}

// CLI11's stream is in text mode (a 0x1A ends it on Windows): the profile is
// read again, in binary.
std::vector<CLI::ConfigItem> ProfileFormat::from_config(std::istream& /*stream*/) const
{
    CLI::App* chosen = Chosen();
    if (chosen == nullptr) {
        return {};
    }
    if (App_.get_config_ptr()->results().size() > 1) {
        throw ProfileError(GivenTwice);
    }
    const std::vector<ProfileKey> keys = ReadProfileToml(ProfileTextOf(Source()), Source());
    std::vector<CLI::ConfigItem> items;
    items.reserve(keys.size());
    for (const ProfileKey& key : keys) {
        items.push_back({key.Parents, key.Name, key.Values});
    }
    std::vector<Setting> settings;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const CLI::ConfigItem& item = items[k];
        Setting setting = Check(item, keys[k].Line, *chosen);
        if (setting.Option != nullptr && (!IsFlag(*setting.Option) || FlagIsSet(setting))) {
            settings.push_back(std::move(setting));
        }
    }
    // The command's own section before the top level, and the first of a key only.
    std::stable_partition(settings.begin(), settings.end(), [](const Setting& s) { return s.Sectioned; });
    std::set<const CLI::Option*> inProfile;
    std::vector<Setting> used;
    for (Setting& setting : settings) {
        if (inProfile.insert(setting.Option).second) {
            used.push_back(std::move(setting));
        }
    }
    for (const Setting& setting : used) {
        if (!LeftOut(setting, inProfile)) {
            Apply(setting, Source());
            Applied_[setting.Option] = setting.Where;
        }
    }
    return {};
}

std::shared_ptr<ProfileFormat> FormatOf(const CLI::App& app)
{
    return std::dynamic_pointer_cast<ProfileFormat>(app.get_config_formatter());
}

std::string CannotRead(const std::string& path, const std::string& shown)
{
    struct stat status {};
    const int reason = stat(path.c_str(), &status) != 0 ? errno : (status.st_mode & S_IFMT) == S_IFDIR ? EISDIR : 0;
    FILE* file = reason == 0 ? std::fopen(path.c_str(), "rb") : nullptr;
    const int opened = file == nullptr && reason == 0 ? errno : reason;
    if (file != nullptr) {
        std::fclose(file);
    }
    return shown + ": cannot read the profile" + (opened != 0 ? std::string(": ") + std::strerror(opened) : "");
}

} // namespace

void EnableProfiles(CLI::App& app)
{
    const char* variable = std::getenv(ProfileVariable);
    app.set_config("--config", variable != nullptr ? variable : "",
                   "a machine profile in TOML for drill, import, map, stats and params (default: the file "
                   "$TARVOLK_PROFILE names; none is looked up otherwise)")
        ->type_name("FILE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll); // given twice is refused as it is read
    app.config_formatter(std::make_shared<ProfileFormat>(app));
}

void AddProfileReading(CLI::App& command, const std::string& alsoSection)
{
    CLI::App& app = *command.get_parent();
    FormatOf(app)->AddReader(command, alsoSection);
    command
        .add_option(
            "--config",
            [&app](const CLI::results_t& files) {
                if (app.get_config_ptr()->count() > 0) {
                    throw ProfileError(GivenTwice);
                }
                app.get_config_ptr()->add_result(files.front());
                return true;
            },
            "a machine profile (TOML): any of these options by its long name, the command line's winning "
            "(default: the file $TARVOLK_PROFILE names; --config \"\" reads none)")
        ->type_name("FILE")
        ->expected(1)
        ->trigger_on_parse()
        ->configurable(false);
}

void AddProfileOptions(CLI::App& command, const ParamFlags& params)
{
    AddProfileReading(command, "");
    command
        .add_flag_callback(
            "--print-config", [&command, params] { PrintProfile(command, params); },
            "write the settings in force (command line, profile, defaults) as a profile and stop")
        ->configurable(false);
}

std::string ProfileRead(const CLI::App& command)
{
    const CLI::App* root = &command;
    while (root->get_parent() != nullptr) {
        root = root->get_parent();
    }
    const CLI::Option* config = root->get_config_ptr();
    return config == nullptr ? "" : ProfilePath(*config);
}

std::string UnreadProfile(const CLI::App& app)
{
    const CLI::Option* config = app.get_config_ptr();
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    const std::shared_ptr<ProfileFormat> format = FormatOf(app);
    if (config == nullptr || config->count() > 0 || config->get_default_str().empty() || chosen.empty() ||
        format == nullptr ||
        std::find(format->Readers().begin(), format->Readers().end(), chosen.front()) == format->Readers().end()) {
        return "";
    }
    const std::string& path = config->get_default_str();
    return CannotRead(path, path + " (named by $" + ProfileVariable + ")");
}

std::string ProfileOrigin(const CLI::App& app, const std::string& message)
{
    const std::shared_ptr<ProfileFormat> format = FormatOf(app);
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (format == nullptr || chosen.empty()) {
        return "";
    }
    for (const CLI::Option* option : chosen.front()->get_options()) {
        const std::string where = format->SetAt(option);
        if (!where.empty() && message.rfind(option->get_name() + " ", 0) == 0) {
            return " (" + where.substr(0, where.size() - 2) + " sets " + option->get_lnames().front() + ")";
        }
    }
    return "";
}

std::string ProfilePlace(const CLI::App& command, const std::string& name)
{
    const CLI::App* root = &command;
    while (root->get_parent() != nullptr) {
        root = root->get_parent();
    }
    const std::shared_ptr<ProfileFormat> format = FormatOf(*root);
    const CLI::Option* option = command.get_option_no_throw(name);
    return format == nullptr || option == nullptr ? "" : format->SetAt(option);
}

std::string UnreadableProfile(const CLI::App& app)
{
    const CLI::Option* config = app.get_config_ptr();
    if (config->results().size() > 1) {
        return GivenTwice;
    }
    const std::string path = ProfilePath(*config);
    return CannotRead(path, path);
}

} // namespace tarvolk
