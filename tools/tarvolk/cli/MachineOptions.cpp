#include "tools/tarvolk/cli/MachineOptions.h"

#include "tools/tarvolk/report/CostReport.h"

namespace tarvolk {

void AddMachineOptions(CLI::App& app, MachineFlags& flags)
{
    const MachineSettings typical;
    const std::string group = "Machine (for the time estimate; the defaults are typical values)";
    app.add_option("--rapid-speed", flags.RapidSpeed,
                   "rapid speed of each axis, mm/s (default " + SettingText(typical.RapidSpeed) + ")")
        ->type_name("MM/S")
        ->group(group);
    app.add_option("--hit-time", flags.HitTime,
                   "seconds for one hole: down, drill, up (default " + SettingText(typical.HitTime) + ")")
        ->type_name("S")
        ->group(group);
    app.add_option("--tool-change-time", flags.ToolChangeTime,
                   "seconds for a tool change (default " + SettingText(typical.ToolChangeTime) + ")")
        ->type_name("S")
        ->group(group);
}

bool MachineOf(const MachineFlags& flags, MachineSettings& machine, std::string& error)
{
    const auto set = [&](const char* option, const std::string& text, bool zeroAllowed, double& value) {
        return text.empty() || ParseMachineValue(option, text, zeroAllowed, value, error);
    };
    return set("--rapid-speed", flags.RapidSpeed, false, machine.RapidSpeed) &&
           set("--hit-time", flags.HitTime, true, machine.HitTime) &&
           set("--tool-change-time", flags.ToolChangeTime, true, machine.ToolChangeTime);
}

} // namespace tarvolk
