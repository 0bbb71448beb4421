// tarvolk tools: the driver's tool library.
#include <cstdio>

#include "hostkit/RecordText.h"
#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/job/ToolFitting.h"

namespace tarvolk {
namespace {

int ShowTools(const Session& session)
{
    const DriverDescr& descriptor = *session.Descriptor;
    std::string text = "Tool library: " + std::to_string(descriptor.ToolCount) + " tools\n";
    for (int32_t k = 0; k < descriptor.ToolCount && k < descriptor.MaxTools; ++k) {
        const ToolRec& tool = descriptor.ToolTablePtr[k];
        char line[96];
        std::snprintf(line, sizeof line, "  %3d  T%-5d %8s mm  ", static_cast<int>(k + 1),
                      static_cast<int>(tool.ToolNumber), Millimetres(tool.Diameter).c_str());
        text += line + hostkit::RecordText(tool.Name) + "\n";
    }
    std::string error;
    return WriteStandardOutput(text, error) ? Ok : Fail(error);
}

} // namespace

Command AddToolsCommand(CLI::App& parent, Session& session)
{
    CLI::App* app = parent.add_subcommand("tools", "list the driver's tool library");
    AddLibraryOption(*app);
    return {app, [&session] { return ShowTools(session); }};
}

} // namespace tarvolk
