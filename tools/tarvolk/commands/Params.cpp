// tarvolk params: the driver's parameter table, as a settings dialog shows it.
#include <algorithm>
#include <memory>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/DriverSettings.h"
#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/cli/StandardOutput.h"

namespace tarvolk {
namespace {

// The flags go into the session before the table is built, so the values shown have them applied;
// a flag that is refused ends the command with its error and no table.
int ShowParams(const ParamFlags& flags, Session& session)
{
    std::string error;
    if (!ApplyParamFlags(session, flags, error)) {
        return Fail(error);
    }
    std::string text = "Parameters of " + session.Name() + " (" + session.ModuleName() + ", programs " +
                       session.FileExtension() + ")\n\n";
    for (const ParamOption& option : session.Options) {
        std::string label = MarkedLabel(option.Label);
        // Pads short labels to 28 columns; the max keeps a longer label whole, where a plain
        // resize would cut it.
        label.resize(std::max<std::size_t>(label.size(), 28), ' ');
        text += "  " + label + " " + DescribeValue(option, session.Value(option.Index)) + "\n      --" +
                option.OptionName + "  " + AllowedValues(option, true) + "\n";
    }
    return Print(text);
}

} // namespace

Command AddParamsCommand(CLI::App& parent, Session& session)
{
    // Shared, because the callback runs after this function has returned and still needs the
    // parsed flags. The session is held by reference and must outlive the command.
    auto flags = std::make_shared<ParamFlags>();
    CLI::App* app = parent.add_subcommand("params", "show the driver's parameters (with any options applied)");
    return WithDriverSettings(*app, session, *flags,
                              [flags, &session](const std::string&) { return ShowParams(*flags, session); });
}

} // namespace tarvolk
