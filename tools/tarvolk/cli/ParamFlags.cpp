/*
 * Offers the driver's parameters as options and gathers what was given into a list of index and
 * value pairs. AddParamFlags registers the options with checks but no conversion; CLI11 just
 * stores their texts. After the parse, CollectSettings reads those texts back from the options,
 * the profile's before the command line's, and turns each into a setting. The flags point into the
 * table of options and into the application, so both must stay alive and unmoved until then.
 */
#include "tools/tarvolk/cli/ParamFlags.h"

#include <algorithm>
#include <map>

#include "tools/tarvolk/cli/OptionChecks.h"

namespace tarvolk {
namespace {

bool Setting(const ParamOption& option, const std::string& text, std::vector<hostkit::ParamSetting>& settings,
             std::string& error)
{
    int32_t value = 0;
    if (!ParseOptionValue(option, text, value, error)) {
        return false;
    }
    // Settings are appended even when the parameter is already in the list, so the order of calls
    // decides which value comes last.
    settings.push_back({option.Index, value});
    return true;
}

bool LabelSetting(const std::vector<ParamOption>& options, const std::string& text,
                  std::vector<hostkit::ParamSetting>& settings, std::string& error)
{
    // The split is at the first '=', so "A=B=3" is label "A" with value "B=3".
    const std::string::size_type equals = text.find('=');
    if (equals == std::string::npos) {
        error = "--set takes LABEL=VALUE, not '" + text + "'";
        return false;
    }
    const ParamOption* option = FindOption(options, text.substr(0, equals));
    if (option == nullptr) {
        error = "--set: the driver has no parameter '" + text.substr(0, equals) + "' (see `tarvolk params`)";
        return false;
    }
    return Setting(*option, text.substr(equals + 1), settings, error);
}

// One value of the option given: a named parameter's or --set's.
bool SettingOf(const ParamFlags& flags, const CLI::Option* given, const std::string& text,
               std::vector<hostkit::ParamSetting>& settings, std::string& error)
{
    if (given == flags.Set) {
        return LabelSetting(*flags.Options, text, settings, error);
    }
    for (const auto& [option, param] : flags.Named) {
        if (option == given) {
            return Setting(*param, text, settings, error);
        }
    }
    // Reached for options that are no parameter: parse_order holds the command's other options
    // too, and those are passed over.
    return true;
}

} // namespace

ParamFlags AddParamFlags(CLI::App& app, const std::vector<ParamOption>& options)
{
    ParamFlags flags;
    flags.App = &app;
    flags.Options = &options;
    for (const ParamOption& option : options) {
        const std::string name = "--" + option.OptionName;
        // CLI11 throws when a name is added twice, so a taken name is skipped. The command's own
        // options have to be added before this call, or the clash would arise when they are added.
        // Of two records with the same name, the first gets the option.
        if (option.OptionName.empty() || app.get_option_no_throw(name) != nullptr) {
            continue;
        }
        // The reference is to the element in the table, not to the loop variable, so it stays good
        // after the loop for as long as the table does.
        const auto allowed = [&option](const std::string& text, std::string& error) {
            int32_t value = 0;
            return ParseOptionValue(option, text, value, error);
        };
        // With the empty callback nothing is converted, and results() keeps the texts for
        // CollectSettings. TakeAll lets the option be repeated and also makes the profile reader
        // add its values in front of the command line's instead of dropping them.
        CLI::Option* added =
            app.add_option(name, CLI::callback_t{}, PlainLabel(option.Label) + ": " + AllowedValues(option))
                ->expected(1)
                ->type_name(option.Kind == TARVOLK_KIND_CHOICE ? "CHOICE" : "N")
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                ->check(Checked(allowed))
                ->group("Parameters of the driver");
        flags.Named.emplace_back(added, &option);
    }
    const auto known = [&options](const std::string& text, std::string& error) {
        std::vector<hostkit::ParamSetting> settings;
        return LabelSetting(options, text, settings, error);
    };
    flags.Set = app.add_option("--set", CLI::callback_t{}, "a parameter by its label, as `tarvolk params` shows it")
                    ->expected(1)
                    ->type_name("LABEL=VALUE")
                    ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                    ->check(Checked(known))
                    ->group("Parameters of the driver");
    return flags;
}

bool CollectSettings(const ParamFlags& flags, std::vector<hostkit::ParamSetting>& settings, std::string& error)
{
    std::map<const CLI::Option*, std::size_t> given; // values from the command line, per option
    for (const CLI::Option* option : flags.App->parse_order()) {
        ++given[option];
    }
    std::vector<const CLI::Option*> all = {flags.Set};
    for (const auto& named : flags.Named) {
        all.push_back(named.first);
    }
    std::map<const CLI::Option*, std::size_t> used; // values taken so far, per option
    for (const CLI::Option* option : all) {         // a profile's: those before the command line's
        const CLI::results_t& results = option->results();
        // Results hold the profile's values first, so what exceeds the command line's count is the
        // profile's. With 1 from a profile and then 2 and 3 typed, there are 3 results and 2
        // given, so results[0] is taken here and the loop below starts at index 1. The min keeps
        // the unsigned subtraction from wrapping.
        const std::size_t fromProfile = results.size() - std::min(results.size(), given[option]);
        for (std::size_t i = 0; i < fromProfile; ++i) {
            if (!SettingOf(flags, option, results[i], settings, error)) {
                return false;
            }
        }
        used[option] = fromProfile;
    }
    for (const CLI::Option* option : flags.App->parse_order()) {
        // Each appearance in parse_order takes that option's next value, which keeps --set and the
        // named options in the order they were typed relative to each other. The size test below
        // guards the index for entries that have no value left.
        const std::size_t taken = used[option]++;
        if (taken < option->results().size() && !SettingOf(flags, option, option->results()[taken], settings, error)) {
            return false;
        }
    }
    return true;
}

} // namespace tarvolk
