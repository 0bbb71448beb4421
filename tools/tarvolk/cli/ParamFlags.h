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
    const std::vector<ParamOption>* Options = nullptr; // the table they were made from
    std::vector<std::pair<CLI::Option*, const ParamOption*>> Named;
    CLI::Option* Set = nullptr;
};

// A parameter whose name another option of app already has stays reachable
// through --set only. Each value is checked as it is parsed. options must
// outlive the parse.
ParamFlags AddParamFlags(CLI::App& app, const std::vector<ParamOption>& options);

// The settings, a later one winning: a profile's values first (--set's, then
// each parameter's own), then the command line's in command-line order, so
// that the command line wins whichever way it names a parameter. Fails on a
// label no parameter has or a value the parameter does not allow.
bool CollectSettings(const ParamFlags& flags, std::vector<hostkit::ParamSetting>& settings, std::string& error);

} // namespace tarvolk
