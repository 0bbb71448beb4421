// tarvolk compare A B: whether two sets of holes (drill files of any
// writer, our programs, hole lists) are the same within tolerances; exit
// 0 the same, 1 different, 2 trouble (as diff and cmp).
#include <algorithm>
#include <memory>
#include <new>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/DrillFileFlags.h"
#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/ListInput.h"
#include "tools/tarvolk/job/OptionNumber.h"
#include "tools/tarvolk/job/ToolRack.h"
#include "tools/tarvolk/report/CompareJson.h"
#include "tools/tarvolk/report/CompareMap.h"

namespace tarvolk {
namespace {

// Turns a `compare` command line into two sides of holes, a report of their differences and an
// exit code. The options are bound to one shared CompareArgs, on which Compare runs after parsing.
// ReadSides takes in the rack, settles which files make up each side, reads A and then B, and
// fixes the tolerances last, since the default position tolerance depends on what was read.
// CompareSides fills the one CompareOutcome from which text, JSON and map are made. Map and JSON
// files are written before standard output, so the report appears only once they are in place.
struct CompareArgs {
    std::string A, B;                      // one file a side
    std::vector<std::string> ManyA, ManyB; // -a, -b: several a side
    std::optional<Millimetres> Tolerance;  // not said: the coarser unit of the two sides
    CompareTolerances Within;              // --diameter-tolerance, --moved-within, --slot-cusp
    bool Inch = false;
    bool Millimetre = false;
    ImportOptions DrillFiles;       // --slots too: compare (slots kept) or skip
    std::optional<Resolution> Step; // --resolution: of our programs
    std::string Rack;               // --rack: the drills of a program without a tool table
    std::string Map;
    std::string Json; // "-": standard output; empty: not given
};

// Compare passes Trouble to Fail at each refusal, so that a script can tell "could not compare"
// (2) from "compared and found different" (1).
enum CompareExit { Same = 0, Different = 1, Trouble = 2 };

// The one check behind the three length options; option only names the culprit in the message. "0"
// is accepted, "-0.1" is refused. On refusal length keeps its old value.
bool ParseLength(const std::string& option, const std::string& text, Millimetres& length, std::string& error)
{
    double value = 0;
    if (!ParseOptionNumber(text, NumberFloor::ZeroOrMore, value)) {
        error = option + " takes millimetres, 0 or more, not '" + text + "'";
        return false;
    }
    length = Millimetres(value);
    return true;
}

// A parser handed to AddParsedOption has no argument for the option's name, so each length option
// gets a wrapper that supplies it for the message.
bool ParsePositionTolerance(const std::string& text, Millimetres& length, std::string& error)
{
    return ParseLength("--tolerance", text, length, error);
}
bool ParseDiameterTolerance(const std::string& text, Millimetres& length, std::string& error)
{
    return ParseLength("--diameter-tolerance", text, length, error);
}
bool ParseMovedWithin(const std::string& text, Millimetres& length, std::string& error)
{
    return ParseLength("--moved-within", text, length, error);
}

// Slots compared as slots (the default), or left out of the drill files.
bool ParseCompareSlots(const std::string& text, SlotChoice& choice, std::string& error)
{
    // Both words pass this one test, so the next line need only look for skip. "keep" is refused,
    // although the enumerator is called that, and a refusal leaves choice as it was.
    if (text == "compare" || text == "skip") {
        choice = text == "skip" ? SlotChoice::Skip : SlotChoice::Keep;
        return true;
    }
    error = "--slots takes compare or skip, not '" + text + "'";
    return false;
}

// Standard input once in all (it is read once), and no file twice on a
// side (its holes would count twice); one file on both sides is fine.
bool NamedOnce(const std::vector<std::string>& a, const std::vector<std::string>& b, std::string& error)
{
    // The count runs over both sides together: `-a - -b -` and `-a - -a -` both come to 2 and are
    // refused.
    if (std::count(a.begin(), a.end(), "-") + std::count(b.begin(), b.end(), "-") > 1) {
        error = "- names standard input for one side only: it can be read once (give the other side as a file)";
        return false;
    }
    // Each side is checked by itself, in pairs: three files give (0,1), (0,2) and (1,2), a single
    // file gives none. Pointers are looped over so that the message can tell A from B by address.
    for (const auto* side : {&a, &b}) {
        for (std::size_t later = 1; later < side->size(); ++later) {
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                const std::string& first = (*side)[earlier];
                const std::string& second = (*side)[later];
                // "-" is no path to look up, and the count above already keeps it from standing
                // twice. SameFile is asked rather than the names compared because two spellings,
                // such as board.drl and ./board.drl, can mean one file; the message then gives
                // both.
                if (first != "-" && second != "-" && SameFile(first, second)) {
                    error = first + " is named twice on side " + (side == &a ? "A" : "B") +
                            (first == second ? "" : " (as " + second + ")") +
                            ": its holes would count twice there; name it once (it may stand on both sides)";
                    return false;
                }
            }
        }
    }
    return true;
}

// The files of each side: A and B, or -a and -b, never both ways.
bool SidesOf(const CompareArgs& args, std::vector<std::string>& a, std::vector<std::string>& b, std::string& error)
{
    // One filled position is enough to count, so `compare x.drl -b y.drl` is refused as a mixture
    // instead of silently dropping x.drl.
    const bool positional = !args.A.empty() || !args.B.empty();
    const bool named = !args.ManyA.empty() || !args.ManyB.empty();
    if (positional && named) {
        error = "name the sides either as A B or with -a and -b, not both ways (see tarvolk compare --help)";
        return false;
    }
    // A missing position becomes a list holding one empty string, while -a without -b leaves b an
    // empty list. The test below covers both forms, and asks empty() before front(), which an
    // empty vector does not allow. `compare x.drl` gives b = {""} and is refused there.
    a = named ? args.ManyA : std::vector<std::string>{args.A};
    b = named ? args.ManyB : std::vector<std::string>{args.B};
    if (a.empty() || a.front().empty() || b.empty() || b.front().empty()) {
        error = "compare takes two sides: A B, or -a FILE ... -b FILE ... (see tarvolk compare --help)";
        return false;
    }
    return NamedOnce(a, b, error);
}

// Call this only after both sides are read: the default position tolerance is worked out from
// outcome.A and outcome.B.
void Settings(const CompareArgs& args, CompareOutcome& outcome)
{
    CompareTolerances& t = outcome.Tolerances;
    // Copies the tolerances the options set directly. Position is not among them, so it must be
    // assigned after this copy, which would otherwise overwrite it.
    t = args.Within;
    outcome.PositionGiven = args.Tolerance.has_value();
    t.Position =
        outcome.PositionGiven ? *args.Tolerance : DefaultPositionTolerance(outcome.A, outcome.B, outcome.PositionFrom);
}

// How drill files are read: --resolution for our programs, and the rack's
// drills for tools a program gives no diameter.
bool DrillFileReading(const CompareArgs& args, ImportOptions& reading, std::string& error)
{
    // Starts from the parsed options; the fields below are laid over them, so this assignment has
    // to stay first.
    reading = args.DrillFiles;
    reading.OurResolution = args.Step;
    reading.RackOffered = true;
    if (args.Rack.empty()) {
        return true;
    }
    ToolRack rack;
    if (!ReadToolRack(args.Rack, rack, error)) {
        return false;
    }
    // A rack line `T3 0.80` becomes the entry 3 -> 0.80, for a program that uses T3 without giving
    // its diameter.
    for (const RackDrill& drill : rack.Drills) {
        const int32_t number = drill.Tool.ToolNumber; // a packed field, copied before it is bound
        reading.ToolSizes.emplace(number, drill.Diameter);
    }
    reading.ToolSizesFrom = rack.Name;
    return true;
}

// The || chain fixes the order and stops at the first failure, whose reason is then in error.
// DrillFileReading has to precede both reads, because it fills the drill file options that reading
// starts without.
bool ReadSides(const CompareArgs& args, CompareOutcome& outcome, std::vector<std::string>& inputs, std::string& error)
{
    std::vector<std::string> a, b;
    // The second value tells a unit that was asked for from one merely assumed: --mm and no flag
    // both give millimetres, but only the first counts as said.
    InputOptions reading{args.Inch ? LengthUnit::Inch : LengthUnit::Millimetre, args.Inch || args.Millimetre, {}, true};
    if (!DrillFileReading(args, reading.DrillFiles, error) || !SidesOf(args, a, b, error) ||
        !ReadCompareSide(a, reading, outcome.A, error) || !ReadCompareSide(b, reading, outcome.B, error)) {
        return false;
    }
    inputs = a;
    inputs.insert(inputs.end(), b.begin(), b.end());
    Settings(args, outcome);
    return true;
}

// "board-PTH.drl + board-NPTH.drl against board.exc".
std::string MapTitle(const CompareOutcome& outcome)
{
    std::string title;
    for (const CompareSide* side : {&outcome.A, &outcome.B}) {
        // The title is empty only while A is handled, so " against " lands once, before B's names.
        title += title.empty() ? "" : " against ";
        for (std::size_t i = 0; i < side->Files.size(); ++i) {
            title += (i == 0 ? "" : " + ") + side->Files[i].Name;
        }
    }
    return title;
}

int Compare(const CompareArgs& args)
{
    CompareOutcome outcome;
    std::vector<std::string> inputs;
    std::string error;
    const bool jsonGiven = !args.Json.empty();
    // The JSON destination is checked before any side is read, so a refusal there costs no reading
    // and leaves standard input untouched.
    if ((jsonGiven && !JsonFileReplaceable(args.Json, error)) || !ReadSides(args, outcome, inputs, error)) {
        return Fail(error, Trouble);
    }
    NoteAll(outcome.A.Notes);
    NoteAll(outcome.B.Notes);
    CompareSides(outcome);
    // The hint is sought after CompareSides and after the sides' own notes were told, so Note says
    // it here once. The copy stored below must be in place before CompareJson runs.
    if (const std::string hint = InchHint(outcome); !hint.empty()) {
        Note(hint);
        // When files on both sides had millimetres assumed, the hint goes to A; B gets it when
        // none of A's files did.
        const bool ofA = std::any_of(outcome.A.Files.begin(), outcome.A.Files.end(),
                                     [](const CompareFile& file) { return file.MillimetresAssumed; });
        (ofA ? outcome.A : outcome.B).Notes.push_back(hint); // for the JSON
    }
    const bool jsonOut = args.Json == "-";
    // JSON and map are complete in memory before an output is written, so trouble in making either
    // leaves no file half done.
    const std::string json = jsonGiven ? CompareJson(outcome) : std::string();
    const std::string map = args.Map.empty() ? std::string() : CompareMapSvg(outcome, MapTitle(outcome));
    std::vector<Output> outputs;
    if (!args.Map.empty()) {
        outputs.push_back({args.Map, map});
    }
    if (jsonGiven && !jsonOut) {
        outputs.push_back({args.Json, json});
    }
    std::vector<std::string> notes;
    // Skipped when neither a map nor a JSON file is wanted. A failure ends the command before the
    // report, and the notes are told either way.
    if (!outputs.empty() && !WriteTogether(outputs, inputs, notes, error)) {
        NoteAll(notes);
        return Fail(error, Trouble);
    }
    NoteAll(notes);
    // Print would not do here: it returns 1 when the write fails, which from this command means
    // Different. A full disk has to end in 2.
    if (!WriteStandardOutput(jsonOut ? json : CompareText(outcome), error)) {
        return Fail(error, Trouble);
    }
    // Told last, so that a run ending in trouble does not announce its map.
    if (!args.Map.empty()) {
        Note("compare map -> " + Destination(args.Map));
    }
    return outcome.Same() ? Same : Different;
}

// --tolerance goes through Optionally so that leaving it out stays visible to Settings, which then
// picks the default. The other two write straight into Within, whose initial values stand when
// they are not given.
void AddToleranceOptions(CLI::App& app, CompareArgs& args)
{
    AddParsedOption(app, "--tolerance", args.Tolerance, Optionally(ParsePositionTolerance), "",
                    "how far apart two holes may be and be the same, in mm (default: the coarser unit of the two "
                    "sides, such as our program's 0.01 mm or a 2:4 inch file's 0.00254 mm; the report says it)")
        ->type_name("MM");
    AddParsedOption(app, "--diameter-tolerance", args.Within.Diameter, ParseDiameterTolerance, "",
                    "how far apart two diameters may be and be the same, in mm (default 0.01: the step our "
                    "programs write diameters in)")
        ->type_name("MM");
    AddParsedOption(app, "--moved-within", args.Within.MovedWithin, ParseMovedWithin, "",
                    "how near a hole of B must be to one of A to be it moved, rather than one missing and one "
                    "extra, in mm (default 1)")
        ->type_name("MM");
}

void AddSlotOptions(CLI::App& app, CompareArgs& args)
{
    // Set before parsing, since an option left out does not touch it. ImportOptions is shared with
    // import and drill, so compare states its own default here.
    args.DrillFiles.Slots.Choice = SlotChoice::Keep;
    AddParsedOption(app, "--slots", args.DrillFiles.Slots.Choice, ParseCompareSlots, "compare",
                    "compare (the default): a drill file's slots (G85) and routes as slots, each held to a slot of "
                    "the other side or to the row of hits that drills it there (hits on its ends and its centre "
                    "line, one size, spaced as drill --slots drill spaces them), and reported as one; skip: left out")
        ->type_name("compare|skip");
    // Stored with the tolerances rather than with the drill file's slot options: here the ridge
    // decides which rows of hits may pass for a slot, not how one is drilled.
    AddParsedOption(app, "--slot-cusp", args.Within.SlotCusp, WhereGiven(ParseSlotCusp), "",
                    "the highest ridge a row of hits may leave on a slot's wall, in mm, as drill --slot-cusp "
                    "(default 0.01): the widest step between hits follows from it and their drill's size")
        ->type_name("MM");
}

} // namespace

Command AddCompareCommand(CLI::App& parent)
{
    // The options refer to fields of this object and the callback reads it after this function has
    // returned. The callback's copy of the pointer keeps it alive.
    auto args = std::make_shared<CompareArgs>();
    CLI::App* app = parent.add_subcommand(
        "compare", "whether two sets of holes are the same: drill files of any writer, our programs, hole lists");
    app->add_option("A", args->A, "the holes that should be drilled (a drill file, a program or a hole list)");
    app->add_option("B", args->B, "the holes compared with them");
    // CLI11 lets a vector option swallow the words after it. With that turned off each -a takes
    // one file, and repeating it appends.
    app->add_option("-a", args->ManyA,
                    "a file of side A, for a side of several files (a board's plated and non-plated drill files): "
                    "-a board-PTH.drl -a board-NPTH.drl -b board.nc")
        ->type_name("FILE")
        ->allow_extra_args(false);
    app->add_option("-b", args->ManyB, "a file of side B; each side given by -a and -b, or both as A B")
        ->type_name("FILE")
        ->allow_extra_args(false);
    AddToleranceOptions(*app, *args);
    // Kept for the excludes below. As the two flags cannot be combined, ReadSides can choose the
    // unit from Inch alone.
    CLI::Option* inch =
        app->add_flag("--inch", args->Inch, "the hole lists are in inches (drill files say their units)");
    app->add_flag("--mm", args->Millimetre, "the hole lists are in millimetres (the default)")->excludes(inch);
    AddDrillNumberOptions(*app, {args->DrillFiles.Zeros, args->DrillFiles.Format, args->DrillFiles.Units});
    AddParsedOption(*app, "--resolution", args->Step, Optionally(ParseResolution), "",
                    "millimetres per coordinate unit of our programs, as drill --resolution wrote them (default: "
                    "as the program's header says, else 0.01)")
        ->type_name("MM");
    app->add_option("--rack", args->Rack,
                    "the drills a program without a tool table was written for, as drill --rack takes them (T3 "
                    "0.80): the diameter of each of its tools the file gives none")
        ->type_name("FILE");
    AddSlotOptions(*app, *args);
    app->add_option("--map", args->Map, "also draw both sides on one board, the differences marked, as an SVG page")
        ->type_name("FILE.svg")
        ->configurable(false);
    // A bare --json stands for "-", the value Compare tests for standard output.
    AddJsonOption(*app, args->Json,
                  "the report as JSON: on standard output in place of the text, or into FILE (--json=FILE)")
        ->type_name("[FILE]")
        ->default_str("-");
    app->footer("Exit codes: 0 the same within the tolerances, 1 different, 2 trouble (a file that cannot be read, "
                "a wrong option).");
    return {app, [args] {
                // Holes and report texts grow with the inputs, so memory can run out at many
                // points in Compare; caught here, it still ends in 2, not in a code that could be
                // taken for a result.
                try {
                    return Compare(*args);
                } catch (const std::bad_alloc&) {
                    return Fail("out of memory: the inputs are too large for this machine", Trouble);
                }
            }};
}

} // namespace tarvolk
