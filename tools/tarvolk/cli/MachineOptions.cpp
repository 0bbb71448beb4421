#include "tools/tarvolk/cli/MachineOptions.h"

#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/report/CostReport.h"

namespace tarvolk {
namespace {

CLI::Validator MachineValue(const char* option, bool zeroAllowed)
{
    return Checked([option, zeroAllowed](const std::string& text, std::string& error) {
        double value = 0;
        return ParseMachineValue(option, text, zeroAllowed, value, error);
    });
}

} // namespace

void AddMachineOptions(CLI::App& app, MachineFlags& flags)
{
    const MachineSettings typical;
    flags = {SettingText(typical.RapidSpeed), SettingText(typical.HitTime), SettingText(typical.ToolChangeTime)};
    const std::string group = "Machine (for the time estimate; the defaults are typical values)";
    app.add_option("--rapid-speed", flags.RapidSpeed,
                   "rapid speed of each axis, mm/s (default " + flags.RapidSpeed + ")")
        ->type_name("MM/S")
        ->check(MachineValue("--rapid-speed", false))
        ->group(group);
    app.add_option("--hit-time", flags.HitTime, "seconds for one hole: down, drill, up (default " + flags.HitTime + ")")
        ->type_name("S")
        ->check(MachineValue("--hit-time", true))
        ->group(group);
    app.add_option("--tool-change-time", flags.ToolChangeTime,
                   "seconds for a tool change (default " + flags.ToolChangeTime + ")")
        ->type_name("S")
        ->check(MachineValue("--tool-change-time", true))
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
