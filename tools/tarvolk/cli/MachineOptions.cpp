/*
 * Ties the machine options to parsers that write into the caller's MachineSettings. Small
 * factories build each parser around its option's name, which is handed on to the parsing function
 * together with the text. The defaults quoted in the help come from a fresh MachineSettings, not
 * from the one passed in.
 */
#include "tools/tarvolk/cli/MachineOptions.h"

#include <optional>

#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/report/CostReport.h"

namespace tarvolk {
namespace {

// A parser of one setting, naming its option in what it refuses.
auto Setting(const char* option, bool zeroAllowed)
{
    // Captures the pointer, not the characters, so option must outlive the parser; the callers
    // below pass string literals.
    return [option, zeroAllowed](const std::string& text, double& value, std::string& error) {
        return ParseMachineValue(option, text, zeroAllowed, value, error);
    };
}

// Both axes' limits at once: "250", or X,Y.
auto Axes(const char* option, double order::AxisLimits::*limit)
{
    // limit is a pointer to member, so one parser serves both speed and acceleration: given
    // &order::AxisLimits::Speed, it fills machine.X.Speed and machine.Y.Speed from one text.
    return [option, limit](const std::string& text, MachineSettings& machine, std::string& error) {
        return ParseAxisValues(option, text, machine.X.*limit, machine.Y.*limit, error);
    };
}

auto Place(const char* option)
{
    return [option](const std::string& text, std::optional<order::Position>& at, std::string& error) {
        order::Position parsed;
        // Parsed into a local first, so a refused text leaves at as it was.
        if (!ParsePosition(option, text, parsed, error)) {
            return false;
        }
        at = parsed;
        return true;
    };
}

} // namespace

void AddMachineOptions(CLI::App& app, MachineSettings& machine)
{
    const MachineSettings typical;
    const std::string group =
        "Machine (for the time estimate and the order drill minimises; the defaults are typical values)";
    // Bound to the whole machine rather than one field, since a single value sets both axes; the
    // default quoted is the X axis's.
    AddParsedOption(
        app, "--rapid-speed", machine, Axes("--rapid-speed", &order::AxisLimits::Speed), SettingText(typical.X.Speed),
        "rapid speed of each axis, mm/s, or X,Y for each its own (default " + SettingText(typical.X.Speed) + ")")
        ->type_name("MM/S")
        ->group(group);
    AddParsedOption(app, "--acceleration", machine, Axes("--acceleration", &order::AxisLimits::Acceleration),
                    SettingText(typical.X.Acceleration),
                    "acceleration and braking of each axis, mm/s^2, or X,Y (default " +
                        SettingText(typical.X.Acceleration) + ", about 0.2 g)")
        ->type_name("MM/S2")
        ->group(group);
    AddParsedOption(app, "--hit-time", machine.HitTime, Setting("--hit-time", true), SettingText(typical.HitTime),
                    "seconds for one hole: down, drill, up (default " + SettingText(typical.HitTime) + ")")
        ->type_name("S")
        ->group(group);
    AddParsedOption(app, "--tool-change-time", machine.ToolChangeTime, Setting("--tool-change-time", true),
                    SettingText(typical.ToolChangeTime),
                    "seconds for a tool change (default " + SettingText(typical.ToolChangeTime) + ")")
        ->type_name("S")
        ->group(group);
    // No default is quoted as a value, because an empty optional already stands for changing tools
    // where the machine is.
    AddParsedOption(app, "--tool-change-at", machine.ToolChangeAt, WhereGiven(Place("--tool-change-at")), "",
                    "where the machine goes to change tools, in mm (default: where it is)")
        ->type_name("X,Y")
        ->group(group);
    AddParsedOption(app, "--park", machine.Park, WhereGiven(Place("--park")), "",
                    "where the machine goes after the last hole, in mm (default: it stays)")
        ->type_name("X,Y")
        ->group(group);
}

} // namespace tarvolk
