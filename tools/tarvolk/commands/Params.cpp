// tarvolk params: the driver's parameter table, as a settings dialog shows it.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/ParamFlags.h"

namespace tarvolk {
namespace {

std::string Range(const ParamOption& option)
{
    if (option.Kind != TARVOLK_KIND_CHOICE) {
        return std::to_string(option.Min) + " to " + std::to_string(option.Max);
    }
    std::string text;
    for (std::size_t i = 0; i < option.Choices.size(); ++i) {
        text += (i == 0 ? "" : " | ") + std::to_string(i) + " " + MarkedLabel(option.Choices[i]);
    }
    return text;
}

int ShowParams(const ParamFlags& flags, Session& session)
{
    std::string error;
    if (!ApplyParamFlags(session, flags, error)) {
        return Fail(error);
    }
    std::printf("Parameters of %s (%s, programs %s)\n\n", session.Name().c_str(), session.ModuleName().c_str(),
                session.FileExtension().c_str());
    for (const ParamOption& option : session.Options) {
        std::string label = MarkedLabel(option.Label);
        label.resize(std::max<std::size_t>(label.size(), 28), ' ');
        std::printf("  %s %s\n      --%s  %s\n", label.c_str(),
                    DescribeValue(option, session.Value(option.Index)).c_str(), option.OptionName.c_str(),
                    Range(option).c_str());
    }
    return Ok;
}

} // namespace

Command AddParamsCommand(CLI::App& parent, Session& session)
{
    auto flags = std::make_shared<ParamFlags>();
    CLI::App* app = parent.add_subcommand("params", "show the driver's parameters (with any options applied)");
    AddLibraryOption(*app);
    *flags = AddParamFlags(*app, session.Options);
    return {app, [flags, &session] { return ShowParams(*flags, session); }};
}

} // namespace tarvolk
