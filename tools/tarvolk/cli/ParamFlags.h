// The driver's parameters as options of a subcommand: one --NAME per record
// of the parameter table, named from its label, and --set LABEL=VALUE.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/Job.h"
#include "tools/tarvolk/job/ParamOptions.h"

namespace tarvolk {

struct ParamFlags {
    CLI::App* App = nullptr;
    std::vector<std::pair<const CLI::Option*, const ParamOption*>> Named;
    const CLI::Option* Set = nullptr;
};

// A parameter whose name another option of app already has stays reachable
// through --set only.
ParamFlags AddParamFlags(CLI::App& app, const std::vector<ParamOption>& options);

// The settings as given, in command-line order (a later one wins). Fails on
// a label no parameter has or a value the parameter does not allow.
bool CollectSettings(const ParamFlags& flags, const std::vector<ParamOption>& options,
                     std::vector<hostkit::ParamSetting>& settings, std::string& error);

} // namespace tarvolk
