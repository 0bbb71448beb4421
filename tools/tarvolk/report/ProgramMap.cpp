#include "tools/tarvolk/report/ProgramMap.h"

#include <set>

#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/files/WholeFile.h"

namespace tarvolk {
namespace {

// Our own programs end with M30 in every style that writes a header.
bool Whole(const ReadProgram& program, int32_t style, const std::string& title, std::string& error)
{
    const bool framed = StyleWritesFraming(style);
    if (program.Holes.empty() && !(framed && program.HeaderOpen)) {
        error = title + ": the program drills no holes";
        return false;
    }
    if (framed && (program.HeaderOpen || !program.Ended)) {
        error = title +
                (program.HeaderOpen ? ": the program ends inside its header" : ": the program has no end code (M30)") +
                ": it is cut off";
        return false;
    }
    return true;
}

// Tools a program that defines tools drills with but does not define: drawn
// with the diameter unknown, never an invented one.
void NoteUndefinedTools(const ReadProgram& program, const std::string& title, std::vector<std::string>& notes)
{
    if (program.Diameters.empty()) {
        return; // no definitions at all: the legend says so for every tool
    }
    std::set<int32_t> undefined;
    for (const ReadHole& hole : program.Holes) {
        if (program.Diameters.count(hole.ToolNumber) == 0) {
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

} // namespace

bool ProgramMapPage(const ProgramMapRequest& request, const std::string& bytes, std::string& page,
                    std::vector<std::string>& notes, std::string& error)
{
    const ProgramSettings& settings = request.Settings;
    ReadProgram program;
    std::string note;
    if (!ParseProgramInItsCoding(bytes, settings.Coding, settings.Digits, program, note, error)) {
        error = "cannot read the program back for the map: " + error;
        return false;
    }
    if (!note.empty()) {
        notes.push_back(note);
    }
    if (!Whole(program, settings.Style, request.Map.Title, error)) {
        return false;
    }
    NoteUndefinedTools(program, request.Map.Title, notes);
    page = DrillMapSvg(program, request.Map);
    return true;
}

bool WriteProgramMap(const ProgramMapRequest& request, const std::string& bytes, const std::string& path,
                     std::vector<std::string>& notes, std::string& error)
{
    std::string page;
    return ProgramMapPage(request, bytes, page, notes, error) &&
           WriteWholeFile(path, page, request.Inputs, notes, error);
}

} // namespace tarvolk
