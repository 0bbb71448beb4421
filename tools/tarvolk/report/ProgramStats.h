// What `tarvolk stats` tells about a drill program: its holes in the file's
// order, read by the one reader of drill text as our own program or as
// another writer's file, its slots counted, and the job-cost table.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/report/CostReport.h"
#include "tools/tarvolk/report/JobCost.h"

namespace tarvolk {

struct ProgramHoles {
    std::vector<CostHole> Holes; // tools by number
    std::size_t Slots = 0;       // slots (G85) and routed paths, which are no holes
    std::string SlotLines;       // where they start: "12, 14"
    std::vector<std::string> Notes;
    std::map<int32_t, std::optional<Millimetres>> Diameters; // each tool's, where the program says it
};

// The job-cost rows of the file's order ("as-given") and of the holes
// grouped by tool ("by-tool").
std::vector<CostRow> StatsRows(std::span<const CostHole> holes, const MachineSettings& machine);

bool ReadProgramHoles(const std::string& bytes, const std::string& name, const excellon::ReadOptions& reading,
                      ProgramHoles& holes, std::string& error);

// "NAME: N holes, M tools", then the table for the file's order and for the
// holes grouped by tool.
std::string StatsReport(const std::string& name, std::span<const CostHole> holes, const MachineSettings& machine);

} // namespace tarvolk
