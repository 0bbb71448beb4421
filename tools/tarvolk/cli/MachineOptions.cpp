#include "tools/tarvolk/cli/MachineOptions.h"

#include "tools/tarvolk/report/CostReport.h"

namespace tarvolk {

void AddMachineOptions(CLI::App& app, MachineFlags& flags)
{
    const MachineSettings typical;
    const std::string group =
        "Machine (for the time estimate and the order drill minimises; the defaults are typical values)";
    app.add_option("--rapid-speed", flags.RapidSpeed,
                   "rapid speed of each axis, mm/s, or X,Y for each its own (default " + SettingText(typical.X.Speed) +
                       ")")
        ->type_name("MM/S")
        ->group(group);
    app.add_option("--acceleration", flags.Acceleration,
                   "acceleration and braking of each axis, mm/s^2, or X,Y (default " +
                       SettingText(typical.X.Acceleration) + ", about 0.2 g)")
        ->type_name("MM/S2")
        ->group(group);
    app.add_option("--hit-time", flags.HitTime,
                   "seconds for one hole: down, drill, up (default " + SettingText(typical.HitTime) + ")")
        ->type_name("S")
        ->group(group);
    app.add_option("--tool-change-time", flags.ToolChangeTime,
                   "seconds for a tool change (default " + SettingText(typical.ToolChangeTime) + ")")
        ->type_name("S")
        ->group(group);
    app.add_option("--tool-change-at", flags.ToolChangeAt,
                   "where the machine goes to change tools, in mm (default: where it is)")
        ->type_name("X,Y")
        ->group(group);
    app.add_option("--park", flags.Park, "where the machine goes after the last hole, in mm (default: it stays)")
        ->type_name("X,Y")
        ->group(group);
}

bool MachineOf(const MachineFlags& flags, MachineSettings& machine, std::string& error)
{
    const auto set = [&](const char* option, const std::string& text, bool zeroAllowed, double& value) {
        return text.empty() || ParseMachineValue(option, text, zeroAllowed, value, error);
    };
    const auto axes = [&](const char* option, const std::string& text, double& x, double& y) {
        return text.empty() || ParseAxisValues(option, text, x, y, error);
    };
    const auto position = [&](const char* option, const std::string& text, std::optional<order::Position>& at) {
        order::Position parsed;
        if (text.empty()) {
            return true;
        }
        if (!ParsePosition(option, text, parsed, error)) {
            return false;
        }
        at = parsed;
        return true;
    };
    return axes("--rapid-speed", flags.RapidSpeed, machine.X.Speed, machine.Y.Speed) &&
           axes("--acceleration", flags.Acceleration, machine.X.Acceleration, machine.Y.Acceleration) &&
           set("--hit-time", flags.HitTime, true, machine.HitTime) &&
           set("--tool-change-time", flags.ToolChangeTime, true, machine.ToolChangeTime) &&
           position("--tool-change-at", flags.ToolChangeAt, machine.ToolChangeAt) &&
           position("--park", flags.Park, machine.Park);
}

} // namespace tarvolk
