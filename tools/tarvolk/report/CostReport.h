// The job-cost table `tarvolk drill` prints after drilling and `tarvolk
// stats` prints for a program: one row per order of the same holes, and a
// line naming the machine model's settings.
#pragma once

#include <span>
#include <string>

#include "tools/tarvolk/report/JobCost.h"

namespace tarvolk {

struct CostRow {
    std::string Order; // "written", "as-given", "by-tool"
    JobCost Cost;
};

// The table's lines and the machine settings it assumed, each line
// starting with prefix.
std::string CostTable(std::span<const CostRow> rows, const MachineSettings& machine, const std::string& prefix);

// A machine setting as the table and the options' help show it: "250", "0.15".
std::string SettingText(double value);

// A machine setting from its option text: speeds above 0, times of 0 or
// more, as plain decimals.
bool ParseMachineValue(const std::string& option, const std::string& text, bool zeroAllowed, double& value,
                       std::string& error);

// A limit of both axes ("250") or of each ("250,200": X, then Y), above 0.
bool ParseAxisValues(const std::string& option, const std::string& text, double& x, double& y, std::string& error);

// A position "X,Y" in millimetres.
bool ParsePosition(const std::string& option, const std::string& text, order::Position& position, std::string& error);

} // namespace tarvolk
