/*
 * Carries the machine model from option text to MachineSettings in two steps. AddMachineOptions
 * puts typical values into the flags as text and binds the options to them, so that parsing
 * overwrites just what is given; MachineOf then converts the text into numbers. Both steps use the
 * same parsers, the first only to refuse a bad value while its place in the command line or
 * profile is still known. The flags must stay in place from the one call to the other.
 */
#include "tools/tarvolk/cli/MachineOptions.h"

#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/report/CostReport.h"

namespace tarvolk {
namespace {

// Checks made as the options are parsed, so that a profile's bad value is
// named by its line.
CLI::Validator MachineValue(const char* option, bool zeroAllowed)
{
    // The validator keeps the pointer, not a copy of the name, so option must outlive the parse,
    // as the string literals passed below do. The number itself is dropped here; MachineOf parses
    // the text again.
    return Checked([option, zeroAllowed](const std::string& text, std::string& error) {
        double value = 0;
        return ParseMachineValue(option, text, zeroAllowed, value, error);
    });
}

CLI::Validator AxisValues(const char* option)
{
    return Checked([option](const std::string& text, std::string& error) {
        double x = 0;
        double y = 0;
        return ParseAxisValues(option, text, x, y, error);
    });
}

CLI::Validator MachinePosition(const char* option)
{
    return Checked([option](const std::string& text, std::string& error) {
        order::Position at;
        // Empty text means no position is set, which is how --tool-change-at and --park begin, so
        // a profile that writes them back as empty must be accepted.
        return text.empty() || ParsePosition(option, text, at, error);
    });
}

} // namespace

void AddMachineOptions(CLI::App& app, MachineFlags& flags)
{
    // Only the X axis is written out, as one number that stands for both axes, so X and Y need
    // equal typical values for this text to describe them. MachineOf reads the text back even when
    // the user gave nothing, and sets both axes from it.
    const MachineSettings typical;
    // Their typical values, so that a profile written from them says them.
    flags.RapidSpeed = SettingText(typical.X.Speed);
    flags.Acceleration = SettingText(typical.X.Acceleration);
    flags.HitTime = SettingText(typical.HitTime);
    flags.ToolChangeTime = SettingText(typical.ToolChangeTime);
    const std::string group =
        "Machine (for the time estimate and the order drill minimises; the defaults are typical values)";
    app.add_option("--rapid-speed", flags.RapidSpeed,
                   "rapid speed of each axis, mm/s, or X,Y for each its own (default " + SettingText(typical.X.Speed) +
                       ")")
        ->type_name("MM/S")
        ->check(AxisValues("--rapid-speed"))
        ->group(group);
    app.add_option("--acceleration", flags.Acceleration,
                   "acceleration and braking of each axis, mm/s^2, or X,Y (default " +
                       SettingText(typical.X.Acceleration) + ", about 0.2 g)")
        ->type_name("MM/S2")
        ->check(AxisValues("--acceleration"))
        ->group(group);
    // Zero is allowed for the two times, and the flag here must agree with the one MachineOf
    // passes for the same option; otherwise a value could pass the parse and be refused
    // afterwards.
    app.add_option("--hit-time", flags.HitTime,
                   "seconds for one hole: down, drill, up (default " + SettingText(typical.HitTime) + ")")
        ->type_name("S")
        ->check(MachineValue("--hit-time", true))
        ->group(group);
    app.add_option("--tool-change-time", flags.ToolChangeTime,
                   "seconds for a tool change (default " + SettingText(typical.ToolChangeTime) + ")")
        ->type_name("S")
        ->check(MachineValue("--tool-change-time", true))
        ->group(group);
    app.add_option("--tool-change-at", flags.ToolChangeAt,
                   "where the machine goes to change tools, in mm (default: where it is)")
        ->type_name("X,Y")
        ->check(MachinePosition("--tool-change-at"))
        ->group(group);
    app.add_option("--park", flags.Park, "where the machine goes after the last hole, in mm (default: it stays)")
        ->type_name("X,Y")
        ->check(MachinePosition("--park"))
        ->group(group);
}

bool MachineOf(const MachineFlags& flags, MachineSettings& machine, std::string& error)
{
    // In each of these helpers empty text counts as success and leaves the setting at the value
    // the caller passed in.
    const auto set = [&](const char* option, const std::string& text, bool zeroAllowed, double& value) {
        return text.empty() || ParseMachineValue(option, text, zeroAllowed, value, error);
    };
    const auto axes = [&](const char* option, const std::string& text, double& x, double& y) {
        return text.empty() || ParseAxisValues(option, text, x, y, error);
    };
    // The position is parsed into a local first, so that a refused text leaves the optional as it
    // was instead of holding a half-read position.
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
    // Evaluation stops at the first refusal, so error is about that one option. The settings
    // before it have already been written by then, so machine is not to be used after false.
    return axes("--rapid-speed", flags.RapidSpeed, machine.X.Speed, machine.Y.Speed) &&
           axes("--acceleration", flags.Acceleration, machine.X.Acceleration, machine.Y.Acceleration) &&
           set("--hit-time", flags.HitTime, true, machine.HitTime) &&
           set("--tool-change-time", flags.ToolChangeTime, true, machine.ToolChangeTime) &&
           position("--tool-change-at", flags.ToolChangeAt, machine.ToolChangeAt) &&
           position("--park", flags.Park, machine.Park);
}

} // namespace tarvolk
