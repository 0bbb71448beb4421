/*
 * Reads drill text into a flat list of holes with their tools, then costs that list twice: in the
 * order given and regrouped by tool. ReadProgramHoles runs first, and the report functions work
 * from its holes and the machine's settings without going back to the text.
 */
#include "tools/tarvolk/report/ProgramStats.h"

namespace tarvolk {

bool ReadProgramHoles(const std::string& bytes, const std::string& name, const excellon::ReadOptions& reading,
                      ProgramHoles& holes, std::string& error)
{
    excellon::DrillFile file;
    if (!excellon::ReadDrillText(bytes, name, reading, file, error)) {
        return false;
    }
    const std::vector<std::string> assumed = excellon::ReadingNotes(file, name, reading.Writer);
    // Notes, Holes and SlotLines are appended to while Slots is overwritten, so each program needs
    // a fresh ProgramHoles. A failed read has returned before touching it.
    holes.Notes.insert(holes.Notes.end(), assumed.begin(), assumed.end());
    holes.Holes.reserve(file.Hits.size());
    for (const excellon::DrillHit& hit : file.Hits) {
        holes.Holes.push_back({hit.At.X, hit.At.Y, hit.Tool});
    }
    for (const auto& [number, tool] : file.Tools) {
        holes.Diameters[number] = tool.Diameter;
    }
    holes.Slots = file.Slots.size();
    for (const excellon::DrillSlot& slot : file.Slots) {
        holes.SlotLines += (holes.SlotLines.empty() ? "" : ", ") + std::to_string(slot.Line);
    }
    return true;
}

std::vector<CostRow> StatsRows(std::span<const CostHole> holes, const MachineSettings& machine)
{
    return {{"as-given", CostOf(holes, machine)}, {"by-tool", CostOf(GroupedByTool(holes), machine)}};
}

std::string StatsReport(const std::string& name, std::span<const CostHole> holes, const MachineSettings& machine)
{
    const std::vector<CostRow> rows = StatsRows(holes, machine);
    const auto counted = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + (n == 1 ? one : many);
    };
    // The heading takes its counts from the as-given row, so rows[0] must stay that one.
    return name + ": " + counted(rows[0].Cost.Holes, " hole, ", " holes, ") +
           counted(rows[0].Cost.Tools, " tool\n", " tools\n") + CostTable(rows, machine, "");
}

} // namespace tarvolk
