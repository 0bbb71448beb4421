/*
 * Registers the options that say how a drill file is read, in two layers: the number options can
 * be added alone, and AddDrillFileOptions puts the slot options on top of them. Parsed values are
 * written through references into the caller's own variables, so those must outlive the parse.
 */
#include "tools/tarvolk/cli/DrillFileFlags.h"

#include <cstdio>

#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/excellon/NumberFormat.h"

namespace tarvolk {

namespace {

void AddSlotOptions(CLI::App& app, SlotOptions& slots)
{
    // The default quoted in the help comes from a fresh SlotOptions, not from slots, so changing
    // it in the struct changes the help too. %g prints at most six significant digits, which fits
    // well within 32 bytes.
    char cusp[32];
    std::snprintf(cusp, sizeof cusp, "%g", SlotOptions{}.Cusp.Value);
    AddParsedOption(app, "--slots", slots.Choice, ParseSlotChoice, "refuse",
                    "what a drill file's slots (G85) and routes become: refuse (the default: naming each line), "
                    "drill (each straight one a row of overlapping hits of its tool) or skip (left out, with a list "
                    "of their lines)")
        ->type_name("WHAT");
    AddParsedOption(app, "--slot-cusp", slots.Cusp, WhereGiven(ParseSlotCusp), "",
                    std::string("with --slots drill, the highest ridge two neighbouring hits may leave on a slot's "
                                "wall, in mm (default ") +
                        cusp + "); the step between hits follows from it and the tool's size")
        ->type_name("MM");
}

} // namespace

// numbers is const, yet its members are references, so the options still set the caller's
// optionals; one left empty means the user said nothing.
void AddDrillNumberOptions(CLI::App& app, const DrillNumberFlags& numbers)
{
    AddWordOption(app, "--zeros", numbers.Zeros, excellon::ParseZeros, excellon::ZerosWord,
                  "a drill file's zeros where it does not say: lz (leading zeros kept, trailing ones left out) "
                  "or tz (trailing zeros kept)")
        ->type_name("lz|tz");
    AddWordOption(app, "--format", numbers.Format, excellon::ParseFormatOption, excellon::FormatWord,
                  "a drill file's digits before and after the implied point, such as 2:4, over what it says")
        ->type_name("I:D");
    AddWordOption(app, "--units", numbers.Units, excellon::ParseDrillUnits, excellon::DrillUnitsWord,
                  "a drill file's units where it names none (no METRIC, INCH, M71 or M72): mm or inch, over what "
                  "its comments say")
        ->type_name("mm|inch");
}

void AddDrillFileOptions(CLI::App& app, const DrillNumberFlags& numbers, SlotOptions& slots)
{
    AddDrillNumberOptions(app, numbers);
    AddSlotOptions(app, slots);
}

} // namespace tarvolk
