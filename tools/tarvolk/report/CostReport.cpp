/*
 * Prints the table of estimated costs for each drilling order, and parses the machine options that
 * such an estimate rests on. The parsers share one pattern: the text is read into locals, checked
 * against the bounds below, and stored only when all checks pass, so on failure they return false
 * with a message in error and leave the caller's value alone.
 */
#include "tools/tarvolk/report/CostReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tools/tarvolk/job/OptionNumber.h"

namespace tarvolk {
namespace {

// Bounds of what a machine has, so that every figure of the estimate is one
// (1e300 s a tool change printed a time of -9223372036854775808 s).
constexpr double MostSeconds = 3600;      // a hit or a tool change
constexpr double LeastAxisValue = 0.001;  // mm/s or mm/s^2
constexpr double MostAxisValue = 1000000; // 1 km/s, or about 100 g
constexpr double MostPosition = 100000;   // mm: 100 m of travel

std::string Decimal(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// "250" where both axes agree, else "250,200" (X, then Y).
std::string AxisText(double x, double y) { return x == y ? SettingText(x) : SettingText(x) + "," + SettingText(y); }

std::string PositionText(const order::Position& p) { return SettingText(p.X.Value) + "," + SettingText(p.Y.Value); }

// The text split at its one comma, if it has one.
bool SplitPair(const std::string& text, std::string& first, std::string& second)
{
    // Text with no comma or with two, such as "1,2,3", is refused. Empty halves pass here and are
    // left to the number parser.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
        return false;
    }
    first = text.substr(0, comma);
    second = text.substr(comma + 1);
    return true;
}

} // namespace

std::string SettingText(double value)
{
    char text[64];
    // %g drops trailing zeros and keeps six significant digits, so 250 prints as "250" and 0.5 as
    // "0.5".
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
        // Travel is 11 wide plus " mm", which makes the 14 of its heading; change the two formats
        // together.
        std::snprintf(line, sizeof line, "%-10s %12s %11s mm %14s\n", row.Order.c_str(),
                      std::to_string(row.Cost.ToolChanges).c_str(), Decimal(row.Cost.Travel, 1).c_str(),
                      Duration(row.Cost.Seconds).c_str());
        out += prefix + line;
    }
    out += prefix + "machine time at " + AxisText(machine.X.Speed, machine.Y.Speed) + " mm/s rapids, " +
           AxisText(machine.X.Acceleration, machine.Y.Acceleration) + " mm/s^2 (each axis, both at once), " +
           SettingText(machine.HitTime) + " s a hit, " + SettingText(machine.ToolChangeTime) + " s a tool change";
    // The tool change place and the park position are optional and are mentioned only when set.
    if (machine.ToolChangeAt) {
        out += " at " + PositionText(*machine.ToolChangeAt);
    }
    if (machine.Park) {
        out += ", park at " + PositionText(*machine.Park);
    }
    return out + "\n";
}

bool ParseMachineValue(const std::string& option, const std::string& text, bool zeroAllowed, double& value,
                       std::string& error)
{
    double parsed = 0;
    const NumberFloor floor = zeroAllowed ? NumberFloor::ZeroOrMore : NumberFloor::AboveZero;
    if (!ParseOptionNumber(text, floor, parsed, nullptr)) {
        error =
            option + " takes a number " + (zeroAllowed ? "of 0 or more" : "greater than 0") + ", not '" + text + "'";
        return false;
    }
    // The bound itself is accepted: 3600 passes, 3600.5 does not.
    if (parsed > MostSeconds) {
        error = option + " takes at most " + SettingText(MostSeconds) + " s, what no machine takes longer for, not '" +
                text + "'";
        return false;
    }
    value = parsed;
    return true;
}

bool ParseAxisValues(const std::string& option, const std::string& text, double& x, double& y, std::string& error)
{
    // Both halves start as the whole text, so a single number serves both axes: "250" gives 250
    // and 250, while "250,200" is split and overwrites them. A comma that does not split cleanly
    // is an error.
    std::string first = text;
    std::string second = text;
    double a = 0;
    double b = 0;
    if ((text.find(',') != std::string::npos && !SplitPair(text, first, second)) ||
        !ParseOptionNumber(first, NumberFloor::AboveZero, a, nullptr) ||
        !ParseOptionNumber(second, NumberFloor::AboveZero, b, nullptr)) {
        error = option + " takes a number greater than 0, or two (X,Y), not '" + text + "'";
        return false;
    }
    // Testing the smaller value against the lower bound and the larger against the upper covers
    // both axes, so "0.0005,200" is refused for its X alone.
    if (std::fmin(a, b) < LeastAxisValue || std::fmax(a, b) > MostAxisValue) {
        // The limits are spelled out because SettingText would print the upper one as 1e+06. They
        // have to follow LeastAxisValue and MostAxisValue if those change.
        error = option + " takes 0.001 to 1000000" + ", what machines have, not '" + text + "'";
        return false;
    }
    x = a;
    y = b;
    return true;
}

bool ParsePosition(const std::string& option, const std::string& text, order::Position& position, std::string& error)
{
    std::string first;
    std::string second;
    double x = 0;
    double y = 0;
    // Unlike the other options, a position has no floor, since coordinates may be negative. Both
    // numbers are required here; one alone fails in SplitPair.
    if (!SplitPair(text, first, second) || !ParseOptionNumber(first, NumberFloor::None, x, nullptr) ||
        !ParseOptionNumber(second, NumberFloor::None, y, nullptr)) {
        error = option + " takes a position X,Y in millimetres, not '" + text + "'";
        return false;
    }
    // The limit holds for each axis by itself, not for the distance from zero, so -100000,100000
    // is still accepted.
    if (std::fmax(std::fabs(x), std::fabs(y)) > MostPosition) {
        error =
            option + " takes a position within " + SettingText(MostPosition) + " mm of the zero, not '" + text + "'";
        return false;
    }
    position = {Millimetres(x), Millimetres(y)};
    return true;
}

} // namespace tarvolk
