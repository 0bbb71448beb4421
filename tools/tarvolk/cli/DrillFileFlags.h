// How the commands read a drill file: --zeros, --format and --units where
// the file does not say (or says wrong), for every command that reads one;
// --slots and --slot-cusp for its slots and routes, for `drill` and `import`.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "tools/tarvolk/excellon/NumberFormat.h"
#include "tools/tarvolk/excellon/NumberWords.h"
#include "tools/tarvolk/job/Slots.h"

namespace tarvolk {

// What the user says of a drill file's numbers, over what it says itself.
struct DrillNumberFlags {
    std::optional<excellon::ZerosKept>& Zeros;
    std::optional<excellon::DigitPair>& Format;
    std::optional<LengthUnit>& Units;
};

// Values are checked as they are read, so that a profile's is named by its
// file and line.
void AddDrillNumberOptions(CLI::App& app, const DrillNumberFlags& numbers);
void AddDrillFileOptions(CLI::App& app, const DrillNumberFlags& numbers, SlotOptions& slots);

} // namespace tarvolk
