/*
 * Declares the two slot options as plain text, which SlotOptionsOf later parses into SlotOptions.
 */
#include "tools/tarvolk/cli/SlotFlags.h"

#include <cstdio>

namespace tarvolk {

void AddSlotOptions(CLI::App& app, SlotFlags& flags)
{
    char cusp[32];
    // The default shown in the help is taken from a fresh SlotOptions, so the two cannot drift
    // apart.
    std::snprintf(cusp, sizeof cusp, "%g", SlotOptions{}.Cusp.Value);
    app.add_option("--slots", flags.Choice,
                   "what a drill file's slots (G85) and routes become: refuse (the default: naming each line), "
                   "drill (each straight one a row of overlapping hits of its tool) or skip (left out, with a list "
                   "of their lines)")
        ->type_name("WHAT");
    app.add_option("--slot-cusp", flags.Cusp,
                   std::string("with --slots drill, the highest ridge two neighbouring hits may leave on a slot's "
                               "wall, in mm (default ") +
                       cusp + "); the step between hits follows from it and the tool's size")
        ->type_name("MM");
}

bool SlotOptionsOf(const SlotFlags& flags, SlotOptions& options, std::string& error)
{
    // The choice is parsed first, and its failure leaves the cusp unparsed. With an empty Cusp,
    // options.Cusp keeps the value the caller passed in.
    return ParseSlotChoice(flags.Choice, options.Choice, error) &&
           (flags.Cusp.empty() || ParseSlotCusp(flags.Cusp, options.Cusp, error));
}

} // namespace tarvolk
