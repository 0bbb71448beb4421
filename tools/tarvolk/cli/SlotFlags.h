// --slots and --slot-cusp: what `drill` and `import` do with a drill file's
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

void AddSlotOptions(CLI::App& app, SlotFlags& flags);

bool SlotOptionsOf(const SlotFlags& flags, SlotOptions& options, std::string& error);

} // namespace tarvolk
