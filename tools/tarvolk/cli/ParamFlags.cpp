#include "tools/tarvolk/cli/ParamFlags.h"

#include <map>

namespace tarvolk {
namespace {

std::string Describe(const ParamOption& option)
{
    std::string text = PlainLabel(option.Label) + ": ";
    if (option.Kind == TARVOLK_KIND_CHOICE) {
        for (std::size_t i = 0; i < option.Choices.size(); ++i) {
            text += (i == 0 ? "" : " | ") + std::to_string(i) + " " + PlainLabel(option.Choices[i]);
        }
    } else {
        text += std::to_string(option.Min) + " to " + std::to_string(option.Max);
    }
    return text;
}

bool Setting(const ParamOption& option, const std::string& text, std::vector<hostkit::ParamSetting>& settings,
             std::string& error)
{
    int32_t value = 0;
    if (!ParseOptionValue(option, text, value, error)) {
        return false;
    }
    settings.push_back({option.Index, value});
    return true;
}

bool LabelSetting(const std::vector<ParamOption>& options, const std::string& text,
                  std::vector<hostkit::ParamSetting>& settings, std::string& error)
{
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

} // namespace

ParamFlags AddParamFlags(CLI::App& app, const std::vector<ParamOption>& options)
{
    ParamFlags flags;
    flags.App = &app;
    for (const ParamOption& option : options) {
        const std::string name = "--" + option.OptionName;
        if (option.OptionName.empty() || app.get_option_no_throw(name) != nullptr) {
            continue;
        }
        CLI::Option* added = app.add_option(name, CLI::callback_t{}, Describe(option))
                                 ->expected(1)
                                 ->type_name(option.Kind == TARVOLK_KIND_CHOICE ? "CHOICE" : "N")
                                 ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                                 ->group("Parameters of the driver");
        flags.Named.emplace_back(added, &option);
    }
    flags.Set = app.add_option("--set", CLI::callback_t{}, "a parameter by its label, as `tarvolk params` shows it")
                    ->expected(1)
                    ->type_name("LABEL=VALUE")
                    ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                    ->group("Parameters of the driver");
    return flags;
}

bool CollectSettings(const ParamFlags& flags, const std::vector<ParamOption>& options,
                     std::vector<hostkit::ParamSetting>& settings, std::string& error)
{
    std::map<const CLI::Option*, std::size_t> used; // results taken so far, per option
    for (const CLI::Option* given : flags.App->parse_order()) {
        const std::size_t taken = used[given]++;
        if (taken >= given->results().size()) {
            continue;
        }
        const std::string& text = given->results()[taken];
        if (given == flags.Set) {
            if (!LabelSetting(options, text, settings, error)) {
                return false;
            }
            continue;
        }
        for (const auto& [option, param] : flags.Named) {
            if (option == given && !Setting(*param, text, settings, error)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace tarvolk
