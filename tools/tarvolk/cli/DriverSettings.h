// How every command that loads the driver ends its options: --library, an
// option per driver parameter, the profile's --config and --print-config;
// and its work, called once parsed with the profile read ("" for none).
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/cli/Session.h"

namespace tarvolk {

// params must live as long as the command (a field of its shared options).
Command WithDriverSettings(CLI::App& app, Session& session, ParamFlags& params,
                           std::function<int(const std::string& profile)> work);

} // namespace tarvolk
