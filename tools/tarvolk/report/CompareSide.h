// One side of `tarvolk compare`: its files, read as `drill` reads its
// inputs (JobInputs.h), their holes together, their drill files' slots and
// routes kept as slots (SlotCompare.h), and the coarsest unit its drill
// files were written in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/tarvolk/job/JobInputs.h"
#include "tools/tarvolk/report/HoleCompare.h"
#include "tools/tarvolk/report/SlotCompare.h"

namespace tarvolk {

struct CompareFile {
    std::string Name; // as messages name it
    bool DrillFile = false;
    std::size_t Holes = 0;
    std::size_t Slots = 0;
    std::optional<Millimetres> Step; // a drill file's
    bool MillimetresAssumed = false; // a hole list read in mm for want of --mm or --inch
};

struct CompareSide {
    std::vector<CompareFile> Files;
    std::vector<CompareHole> Holes; // CompareHole::Input indexes Files
    std::vector<CompareSlot> Slots; // as do CompareSlot::Input
    std::vector<std::string> Notes;
    // The file of the coarsest step, where any file has one.
    std::optional<std::size_t> Coarsest() const;
};

bool ReadCompareSide(const std::vector<std::string>& paths, const InputOptions& options, CompareSide& side,
                     std::string& error);

// The default position tolerance: the coarser step of the two sides (a
// program's 0.01 mm, a 2:4 inch file's 0.00254 mm), 0.01 mm where neither
// side is a drill file; and the file it comes from (empty: none).
Millimetres DefaultPositionTolerance(const CompareSide& a, const CompareSide& b, std::string& from);

} // namespace tarvolk
