// tarvolk tools: the driver's tool library.
#include <cstdio>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/job/ToolFitting.h"

namespace tarvolk {
namespace {

int ShowTools(const Session& session)
{
    const DriverDescr& descriptor = *session.Descriptor;
    std::printf("Tool library: %d tools\n", static_cast<int>(descriptor.ToolCount));
    for (int32_t k = 0; k < descriptor.ToolCount && k < descriptor.MaxTools; ++k) {
        const ToolRec& tool = descriptor.ToolTablePtr[k];
        std::printf("  %3d  T%-5d %8s mm  %s\n", static_cast<int>(k + 1), static_cast<int>(tool.ToolNumber),
                    Millimetres(tool.Diameter).c_str(), std::string(tool.Name.Chars, tool.Name.Length).c_str());
    }
    return Ok;
}

} // namespace

Command AddToolsCommand(CLI::App& parent, Session& session)
{
    CLI::App* app = parent.add_subcommand("tools", "list the driver's tool library");
    AddLibraryOption(*app);
    return {app, [&session] { return ShowTools(session); }};
}

} // namespace tarvolk
