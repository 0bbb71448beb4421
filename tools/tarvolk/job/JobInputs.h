// What `drill` reads: hole lists and drill files, told apart by their
// content, several of them making one job (the plated and the non-plated
// file of a board, or lists and drill files mixed).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tarvolk/job/DrillJob.h"
#include "tools/tarvolk/job/ExcellonImport.h"
#include "tools/tarvolk/job/HoleList.h"

namespace tarvolk {

struct ReadInput {
    std::string Name; // as messages name it ("<stdin>" for -)
    bool DrillFile = false;
    bool MillimetresAssumed = false; // a hole list read in mm for want of --mm or --inch
    std::vector<ListedHole> Holes;
    std::vector<ListedSlot> Slots;   // a drill file's, kept as slots (SlotChoice::Keep)
    std::optional<Millimetres> Step; // a drill file's: the finest step of its numbers
    std::string NoHoles;             // why an input gave none: a note beside the other inputs
};

struct JobInputs {
    std::vector<ReadInput> Inputs;
    std::vector<std::string> Notes; // what each input's reading assumed
    // The inputs as the job is made of them.
    std::vector<JobInput> Views() const;
};

struct InputOptions {
    LengthUnit Unit = LengthUnit::Millimetre; // of hole lists: drill files say their own
    bool UnitGiven = false;                   // --mm or --inch
    ImportOptions DrillFiles;
    // compare: inputs that drill nothing together are a side of no holes, not an error.
    bool NoneAllowed = false;
};

// Whether the first lines of a text are drill text rather than a hole list:
// its first line that is no '#' comment begins with a code (%, M48, a ';'
// comment, T1, X1, G90, INCH, METRIC ...) and not with a field of a list.
bool LooksLikeDrillFile(std::string_view first);

// For a command that reads drill programs alone (map, stats): where text
// is a hole list rather than drill text, why it is refused and what to run
// ("board.csv: a hole list, not a drill program: " + run); else empty.
std::string HoleListGiven(const std::string& text, const std::string& name, const std::string& run);

// Reads every input; stops at the first error, and at the hole that passes
// the driver's limit, whichever input it is in. A whole drill file that
// drills none is a note where another input has holes (or NoneAllowed),
// and else the error.
bool ReadJobInputs(const std::vector<std::string>& paths, const InputOptions& options, JobInputs& job,
                   std::string& error);

// "349 holes from board.csv (hole list)", or one line for several inputs.
std::string InputsReport(const JobInputs& job);

} // namespace tarvolk
