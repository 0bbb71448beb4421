/*
 * Turns the text of a drill program into a drill map, as an SVG page or a file. The text is
 * parsed, refused if it is empty or cut off, converted from millimetres to whole grid steps, and
 * drawn. Failures come back as false with an error, while remarks are appended to the caller's
 * notes as each stage passes.
 */
#include "tools/tarvolk/report/ProgramMap.h"

#include <cmath>
#include <set>

#include "tools/tarvolk/files/WholeFile.h"

namespace tarvolk {
namespace {

// Our own programs end with M30 in every style that writes a header.
bool Whole(const excellon::DrillFile& file, FormatStyle style, const std::string& title, std::string& error)
{
    // The end code and the closed header are demanded only where the style writes them and the
    // file was recognised as ours; another writer's file need only drill something.
    const bool framed = StyleWritesFraming(style) && file.Writer == excellon::Dialect::Ours;
    // A framed program cut off in its header has no holes either; it is let through here to get
    // the more exact message below.
    if (file.Hits.empty() && file.Slots.empty() && !(framed && file.HeaderOpen)) {
        error = title + ": the program drills no holes";
        return false;
    }
    if (framed && (file.HeaderOpen || !file.Ended)) {
        error = title +
                (file.HeaderOpen ? ": the program ends inside its header" : ": the program has no end code (M30)") +
                ": it is cut off";
        return false;
    }
    return true;
}

// Tools a file that defines tools drills with but does not define: drawn
// with the diameter unknown, never an invented one.
void NoteUndefinedTools(const MapContent& content, const std::string& title, std::vector<std::string>& notes)
{
    if (content.Diameters.empty()) {
        return; // no definitions at all: the legend says so for every tool
    }
    // The set names each tool once, in ascending order: holes drilled with 7, 3 and 7 give "T3,
    // T7".
    std::set<int32_t> undefined;
    for (const MapHole& hole : content.Holes) {
        if (content.Diameters.count(hole.ToolNumber) == 0) {
            undefined.insert(hole.ToolNumber);
        }
    }
    std::string tools;
    for (const int32_t tool : undefined) {
        tools += (tools.empty() ? "T" : ", T") + std::to_string(tool);
    }
    if (!tools.empty()) {
        notes.push_back("warning: " + title + ": " + tools +
                        " drill holes but have no diameter in the file: drawn as unknown");
    }
}

// The nearest whole step; positions are far within 64 bits of steps.
int64_t OnGrid(Millimetres length, Resolution grid) { return static_cast<int64_t>(NearestUnits(length, grid)); }

} // namespace

// Gives the content in whole steps and, through grid, the size of that step. The two belong
// together: drawn with another grid, the same numbers would put the holes elsewhere.
MapContent MapContentOf(const excellon::DrillFile& file, Resolution& grid)
{
    // A file without a positive step falls back to 0.001, which also keeps the divisor from being
    // zero. At that step a position of 2.54 becomes 2540.
    const Resolution unit{file.Step.Value > 0 ? file.Step.Value : 0.001};
    grid = unit;
    MapContent content;
    content.Holes.reserve(file.Hits.size());
    for (const excellon::DrillHit& hit : file.Hits) {
        content.Holes.push_back({OnGrid(hit.At.X, unit), OnGrid(hit.At.Y, unit), hit.Tool});
    }
    for (const excellon::DrillSlot& slot : file.Slots) {
        MapSlot drawn{slot.Tool, {}};
        for (const excellon::RouteSegment& s : slot.Segments) {
            drawn.Segments.push_back({OnGrid(s.From.X, unit), OnGrid(s.From.Y, unit), OnGrid(s.To.X, unit),
                                      OnGrid(s.To.Y, unit), s.Arc, s.Clockwise, OnGrid(s.Centre.X, unit),
                                      OnGrid(s.Centre.Y, unit)});
        }
        content.Slots.push_back(std::move(drawn));
    }
    for (const auto& [number, tool] : file.Tools) {
        // A tool listed without a diameter is left out, so that it counts as undefined along with
        // those not listed at all.
        if (tool.Diameter.has_value()) {
            content.Diameters[number] = *tool.Diameter;
        }
    }
    return content;
}

// Fills the page only on success. Notes already added stay there when a later check fails, so a
// refused program still comes with what was assumed in reading it.
bool ProgramMapPage(const ProgramMapRequest& request, const std::string& bytes, std::string& page,
                    std::vector<std::string>& notes, std::string& error)
{
    excellon::DrillFile file;
    if (!excellon::ReadDrillText(bytes, request.Map.Title, request.Reading, file, error)) {
        error = "cannot read the program for the map: " + error;
        return false;
    }
    // Added before the check for completeness, since a wrong assumption about the format may be
    // what explains the refusal.
    const std::vector<std::string> assumed = excellon::ReadingNotes(file, request.Map.Title, request.Reading.Writer);
    notes.insert(notes.end(), assumed.begin(), assumed.end());
    if (!Whole(file, request.Style, request.Map.Title, error)) {
        return false;
    }
    // A copy, because the grid of the request is replaced by the file's own; the conversion has to
    // run before the drawing, which reads it.
    MapOptions options = request.Map;
    const MapContent content = MapContentOf(file, options.Grid);
    NoteUndefinedTools(content, request.Map.Title, notes);
    page = DrillMapSvg(content, options);
    return true;
}

bool WriteProgramMap(const ProgramMapRequest& request, const std::string& bytes, const std::string& path,
                     std::vector<std::string>& notes, std::string& error)
{
    std::string page;
    // The page is complete in memory before the path is touched: a program that cannot be read or
    // is cut off leaves any file there as it was.
    return ProgramMapPage(request, bytes, page, notes, error) &&
           WriteWholeFile(path, page, request.Inputs, notes, error);
}

} // namespace tarvolk
