// How `drill` and `import` read a drill file: --zeros and --format where
// the file does not say (or says wrong), --slots and --slot-cusp for its
// slots and routes.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "tools/tarvolk/job/Slots.h"

namespace tarvolk {

struct SlotFlags {
    std::string Choice = "refuse";
    std::string Cusp; // empty: the default
};

// Values are checked as they are read, so that a profile's is named by its
// file and line.
void AddDrillFileOptions(CLI::App& app, std::string& zeros, std::string& format, SlotFlags& slots);

bool SlotOptionsOf(const SlotFlags& flags, SlotOptions& options, std::string& error);

} // namespace tarvolk
