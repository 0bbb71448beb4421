/*
 * Adds the driver options, then wraps the work so that the profile is asked for when the command
 * runs, not here.
 */
#include "tools/tarvolk/cli/DriverSettings.h"

#include <utility>

#include "tools/tarvolk/cli/Profile.h"

namespace tarvolk {

Command WithDriverSettings(CLI::App& app, Session& session, ParamFlags& params,
                           std::function<int(const std::string& profile)> work)
{
    AddLibraryOption(app);
    // Assigned first, because AddProfileOptions takes the filled params.
    params = AddParamFlags(app, session.Options);
    AddProfileOptions(app, params);
    return {&app, [&app, work = std::move(work)] { return work(ProfileRead(app)); }};
}

} // namespace tarvolk
