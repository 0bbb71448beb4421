#include "tools/tarvolk/report/CostReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tools/tarvolk/job/OptionNumber.h"

namespace tarvolk {
namespace {

std::string Decimal(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

} // namespace

std::string SettingText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string CostTable(std::span<const CostRow> rows, const MachineSettings& machine, const std::string& prefix)
{
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%-10s %12s %14s %14s\n", "order", "tool changes", "travel", "machine time");
    out += prefix + line;
    for (const CostRow& row : rows) {
        std::snprintf(line, sizeof line, "%-10s %12s %11s mm %14s\n", row.Order.c_str(),
                      std::to_string(row.Cost.ToolChanges).c_str(), Decimal(row.Cost.Travel, 1).c_str(),
                      Duration(row.Cost.Seconds).c_str());
        out += prefix + line;
    }
    out += prefix + "machine time at " + SettingText(machine.RapidSpeed) + " mm/s rapids (both axes at once), " +
           SettingText(machine.HitTime) + " s a hit, " + SettingText(machine.ToolChangeTime) + " s a tool change\n";
    return out;
}

bool ParseMachineValue(const std::string& option, const std::string& text, bool zeroAllowed, double& value,
                       std::string& error)
{
    const NumberFloor floor = zeroAllowed ? NumberFloor::ZeroOrMore : NumberFloor::AboveZero;
    if (!ParseOptionNumber(text, floor, value, nullptr, std::chars_format::fixed)) { // plain decimals
        error =
            option + " takes a number " + (zeroAllowed ? "of 0 or more" : "greater than 0") + ", not '" + text + "'";
        return false;
    }
    return true;
}

} // namespace tarvolk
