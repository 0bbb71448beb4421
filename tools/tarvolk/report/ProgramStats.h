// What `tarvolk stats` tells about a drill program: its holes in the file's
// order, read as our own program (through the program reader) or as another
// writer's file (through the importer), and the job-cost table for them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/ProgramReader.h"
#include "tools/tarvolk/report/JobCost.h"

namespace tarvolk {

struct ProgramReading {
    bool Import = false;              // another writer's file: the importer reads it
                                      // (as it does a file whose header is not ours)
    int32_t Digits = 5;               // our own program: its coordinate digit count,
    TapeCoding Coding;                // its tape coding
    double MillimetresPerUnit = 0.01; // and its resolution
};

struct ProgramHoles {
    std::vector<CostHole> Holes; // millimetres; tools by number, imported ones by diameter (um)
    std::vector<std::string> Notes;
};

bool ReadProgramHoles(const std::string& bytes, const std::string& name, const ProgramReading& reading,
                      ProgramHoles& holes, std::string& error);

// "NAME: N holes, M tools", then the table for the file's order and for the
// holes grouped by tool.
std::string StatsReport(const std::string& name, std::span<const CostHole> holes, const MachineSettings& machine);

} // namespace tarvolk
