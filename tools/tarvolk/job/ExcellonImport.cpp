/*
 * Turns drill file text into holes with a position, a diameter, a source line and plating, or into
 * one error that says why not. The text, whole or fetched piece by piece, is parsed into a
 * DrillFile. Tools without a diameter may then be sized from a rack, which has to happen before
 * the holes are built, since that stage refuses a drilled tool without one. Slots are applied
 * first there, then diameters are looked up, and notes gather in the result along the way. Callers
 * that already hold a parsed file can enter at that last stage.
 */
#include "tools/tarvolk/job/ExcellonImport.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "tools/tarvolk/job/ToolFitting.h"

namespace tarvolk {
namespace {

// Why a file gave no holes.
std::string NoHoles(const excellon::DrillFile& file, const std::string& name, bool empty)
{
    return name + ": no holes: " +
           (empty             ? "the file is empty"
            : file.HeaderOpen ? "the file ends inside its header (M48 without %): it is cut off"
                              : "the file drills none");
}

// The diameter of each tool that drills, checked once.
bool ToolDiameters(const excellon::DrillFile& file, const std::string& name,
                   const std::vector<excellon::DrillHit>& hits, std::map<int32_t, Millimetres>& diameters,
                   std::string& error)
{
    for (const excellon::DrillHit& hit : hits) {
        // Only a tool's first hit gets past this, so a missing diameter is reported at the line
        // where the tool first drills.
        if (diameters.count(hit.Tool) != 0) {
            continue;
        }
        const auto tool = file.Tools.find(hit.Tool);
        const std::string where = name + ":" + std::to_string(hit.Line) + ": ";
        if (tool == file.Tools.end() || !tool->second.Diameter.has_value()) {
            error = where + "tool T" + std::to_string(hit.Tool) + " has no diameter in the file";
            return false;
        }
        if (!CheckDiameter(*tool->second.Diameter, error)) {
            // A bad diameter is reported at the tool's own line, not at the hit's.
            error = name + ":" + std::to_string(tool->second.Line) + ": " + error;
            return false;
        }
        diameters[hit.Tool] = *tool->second.Diameter;
    }
    return true;
}

// A tool the file drills with and gives no diameter takes the rack's, said
// once; one the rack has not either is an error that says what to give.
bool SizesFromRack(excellon::DrillFile& file, const std::string& name, const ImportOptions& options, std::string& error)
{
    // Slots count as uses too, so a tool that only cuts slots is also sized. Hits come first, so
    // an error may name a hit's line although a slot earlier in the file uses the same tool.
    std::vector<std::pair<int32_t, int>> used; // tool, line
    for (const excellon::DrillHit& hit : file.Hits) {
        used.emplace_back(hit.Tool, hit.Line);
    }
    for (const excellon::DrillSlot& slot : file.Slots) {
        used.emplace_back(slot.Tool, slot.Line);
    }
    std::size_t taken = 0;
    for (const auto& [number, line] : used) {
        const auto known = file.Tools.find(number);
        // A size filled in below makes the tool's later uses stop here, so taken counts tools, not
        // uses: T1 used three times and T2 once, both unsized, give 2.
        if (known != file.Tools.end() && known->second.Diameter.has_value()) {
            continue;
        }
        const auto size = options.ToolSizes.find(number);
        if (size == options.ToolSizes.end()) {
            error = name + ":" + std::to_string(line) + ": tool T" + std::to_string(number) +
                    " has no diameter in the file" +
                    (options.ToolSizesFrom.empty()
                         ? std::string(": give --rack FILE with the drills the program was written for, or write "
                                       "it with a tool table")
                         : ", nor in " + options.ToolSizesFrom);
            return false;
        }
        // Adds the tool where the file never defined it; an existing entry keeps its other fields,
        // such as its plating.
        file.Tools[number].Diameter = size->second;
        ++taken;
    }
    if (taken > 0) {
        file.Notes.push_back(name + ": " + std::to_string(taken) + (taken == 1 ? " tool" : " tools") +
                             " without a diameter in the file sized by " + options.ToolSizesFrom);
    }
    return true;
}

} // namespace

// With noneNoted, a complete file that drills nothing succeeds, its reason in result.NoHoles. On
// failure the result may already hold notes and slots, so it is not to be used.
bool HolesOfDrillFile(const excellon::DrillFile& file, const std::string& name, const SlotOptions& slots,
                      ImportResult& result, std::string& error, bool noneNoted)
{
    result = ImportResult{};
    result.Notes = file.Notes;
    result.Step = file.Step;
    std::vector<excellon::DrillHit> hits = file.Hits;
    std::map<int32_t, Millimetres> diameters;
    // The order matters: ToolDiameters checks the hits as ApplySlots leaves them, and the loop
    // below relies on each of their tools having passed.
    if (!ApplySlots(file, name, slots, hits, result.Notes, error) ||
        !ToolDiameters(file, name, hits, diameters, error) ||
        (slots.Choice == SlotChoice::Keep && !KeptSlots(file, name, result.Slots, error))) {
        return false;
    }
    const bool none = hits.empty() && result.Slots.empty(); // slots kept alone are something to compare
    // A file without its end code or with its header still open may have lost its holes, so it
    // stays an error even with noneNoted.
    if (none && noneNoted && file.Ended && !file.HeaderOpen) {
        result.NoHoles = NoHoles(file, name, false);
        return true;
    }
    if (none) {
        error = NoHoles(file, name, false);
        return false;
    }
    if (file.Writer == excellon::Dialect::Other && file.HeaderOpen) {
        result.Notes.push_back("warning: " + name + " ends inside its header (M48 without %): it may be cut off");
    } else if (!file.Ended) {
        result.Notes.push_back("warning: " + name + " has no end code (M30): it may be cut off");
    }
    result.Holes.reserve(hits.size());
    for (const excellon::DrillHit& hit : hits) {
        const std::optional<bool> plated = file.Tools.at(hit.Tool).Plated; // ToolDiameters found every tool
        // The test is whether the tool states its plating, not what it states: a tool marked false
        // stays non-plated in a file marked true, and one that says nothing takes the file's.
        result.Holes.push_back({hit.At.X, hit.At.Y, diameters[hit.Tool], hit.Line, plated ? plated : file.Plated});
    }
    return true;
}

bool ImportExcellon(excellon::DrillInput& input, const std::string& name, ImportResult& result, std::string& error,
                    const ImportOptions& options)
{
    excellon::ReadOptions reading;
    reading.OurResolution = options.OurResolution.value_or(Resolution{});
    // Tells the reader whether the resolution was given or is just the default put in above.
    reading.ResolutionGiven = options.OurResolution.has_value();
    reading.Zeros = options.Zeros;
    reading.Format = options.Format;
    reading.Units = options.Units;
    excellon::DrillFile file;
    if (!excellon::ReadDrillText(input, name, reading, file, error)) {
        return false;
    }
    if (file.Empty) {
        error = NoHoles(file, name, true);
        return false;
    }
    // Without a rack on offer, an unsized tool is left for ToolDiameters to refuse, whose message
    // does not suggest --rack.
    if (options.RackOffered && !SizesFromRack(file, name, options, error)) {
        return false;
    }
    return HolesOfDrillFile(file, name, options.Slots, result, error, options.DrillingNoneNoted);
}

bool ImportExcellon(const std::string& text, const std::string& name, ImportResult& result, std::string& error,
                    const ImportOptions& options)
{
    // The text is complete, so there is no function to fetch more.
    excellon::DrillInput input{text, {}};
    return ImportExcellon(input, name, result, error, options);
}

bool ImportExcellonInput(TextInput& input, std::string text, ImportResult& result, std::string& error,
                         const ImportOptions& options)
{
    excellon::DrillInput drill{std::move(text), [&input](std::string& more) { return input.More(more); }};
    const bool read = ImportExcellon(drill, input.Name(), result, error, options);
    // Checked even after a successful read, because input that broke off early can still parse as
    // a shorter file. The input's problem also replaces any parse error it caused.
    if (const std::string problem = DrillInputProblem(input); !problem.empty()) {
        error = problem; // the text stopped where the input did
        return false;
    }
    return read;
}

bool ImportExcellonFile(const std::string& path, ImportResult& result, std::string& error, const ImportOptions& options)
{
    TextInput input;
    if (!OpenList(input, path, error)) {
        return false;
    }
    // Starts empty with room reserved; all the content arrives through input.More during parsing.
    std::string text;
    text.reserve(input.FirstRoom());
    return ImportExcellonInput(input, std::move(text), result, error, options);
}

} // namespace tarvolk
