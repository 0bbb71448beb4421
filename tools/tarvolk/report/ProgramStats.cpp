#include "tools/tarvolk/report/ProgramStats.h"

#include <cmath>

#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/job/ExcellonImport.h"
#include "tools/tarvolk/report/CostReport.h"

namespace tarvolk {

namespace {

bool ImportHoles(const std::string& bytes, const std::string& name, ProgramHoles& holes, std::string& error)
{
    ImportResult imported;
    if (!ImportExcellon(bytes, name, imported, error)) {
        return false;
    }
    for (const ListedHole& h : imported.Holes) {
        holes.Holes.push_back({h.X.Value, h.Y.Value, ToMicrometres(h.Diameter).Value});
    }
    holes.Notes.insert(holes.Notes.end(), imported.Notes.begin(), imported.Notes.end());
    return true;
}

} // namespace

bool ReadProgramHoles(const std::string& bytes, const std::string& name, const ProgramReading& reading,
                      ProgramHoles& holes, std::string& error)
{
    if (reading.Import) {
        return ImportHoles(bytes, name, holes, error);
    }
    // Another writer's file may hold bytes that are no program text (in its
    // comments): then it is read in the coding named, as the importer would.
    std::string text;
    const bool decoded = DecodeTape(bytes, reading.Coding, text, error);
    if (const std::string line = decoded ? ForeignHeaderLine(text) : ""; !line.empty()) {
        holes.Notes.push_back(name + ": the header line '" + line + "' is another writer's: read as `import` reads it");
        return ImportHoles(bytes, name, holes, error);
    }
    // In the coding the bytes are in, as the map reads it.
    ReadProgram program;
    std::string note;
    if (!ParseProgramInItsCoding(bytes, reading.Coding, reading.Digits, program, note, error)) {
        error = name + ": " + error +
                (decoded ? " (a file of another writer: --import)"
                         : " (is it written with other --output-code or --even-parity settings?)");
        return false;
    }
    if (!note.empty()) {
        holes.Notes.push_back(name + ": " + note);
    }
    holes.Holes.reserve(program.Holes.size());
    for (const ReadHole& h : program.Holes) {
        holes.Holes.push_back({static_cast<double>(h.X) * reading.MillimetresPerUnit,
                               static_cast<double>(h.Y) * reading.MillimetresPerUnit, h.ToolNumber});
    }
    return true;
}

std::string StatsReport(const std::string& name, std::span<const CostHole> holes, const MachineSettings& machine)
{
    const CostRow rows[] = {{"as-given", CostOf(holes, machine)}, {"by-tool", CostOf(GroupedByTool(holes), machine)}};
    return name + ": " + std::to_string(rows[0].Cost.Holes) + " holes, " + std::to_string(rows[0].Cost.Tools) +
           " tools\n" + CostTable(rows, machine, "");
}

} // namespace tarvolk
