// tarvolk tools: the driver's tool library, or with --rack (or a profile's
// rack) the drills loaded in the machine.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>

#include "hostkit/RecordText.h"
#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/cli/StandardOutput.h"
#include "tools/tarvolk/files/PrintableName.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/ToolFitting.h"
#include "tools/tarvolk/job/ToolRack.h"
#include "tools/tarvolk/lengths/LengthText.h"
#include "tools/tarvolk/report/ToolsJson.h"

namespace tarvolk {
namespace {

// Shared by both listings, so a diameter reads the same in the library and in a rack.
std::string DiameterText(const ToolRec& tool) { return MillimetresText(Micrometres(tool.Diameter)); }

// The JSON document on standard output ("-") or whole into its file.
int WriteJson(const std::string& path, const std::string& json, const std::vector<std::string>& read)
{
    if (path == "-") {
        return Print(json);
    }
    std::vector<std::string> notes;
    std::string error;
    // The order matters: the write is tried only when the path may be replaced. Both calls report
    // through the same error string.
    if (!JsonFileReplaceable(path, error) || !WriteWholeFile(path, json, read, notes, error)) {
        return Fail(error);
    }
    NoteAll(notes);
    return Ok;
}

// The library's tools, as many as the descriptor says and its table holds.
std::span<const ToolRec> LibraryOf(const DriverDescr& descriptor)
{
    const int32_t tools = descriptor.ToolCount; // copies: the record is packed
    const int32_t most = descriptor.MaxTools;
    // Clamped at both ends: a count of 40 with room for 32 gives 32 tools, and a negative count
    // gives none, where a bare cast to size_t would turn it into a huge length.
    return {descriptor.ToolTablePtr, static_cast<std::size_t>(std::max(0, std::min(tools, most)))};
}

int ShowLibrary(const Session& session, const std::string& json)
{
    const DriverDescr& descriptor = *session.Descriptor;
    if (!json.empty()) {
        // A failed write ends the command, and so does "-", which has already used standard
        // output. After a file has been written, the text listing follows.
        if (const int written = WriteJson(json, LibraryJson(LibraryOf(descriptor)), {}); written != Ok || json == "-") {
            return written;
        }
    }
    std::string text = "Tool library: " + std::to_string(descriptor.ToolCount) + " tools\n";
    // Both limits are tested, so a ToolCount above MaxTools does not read past the table. The
    // first column is the place in the table, counted from 1, and is separate from the tool
    // number.
    for (int32_t k = 0; k < descriptor.ToolCount && k < descriptor.MaxTools; ++k) {
        const ToolRec& tool = descriptor.ToolTablePtr[k];
        // Holds the fixed columns alone. The name is appended to the string afterwards, so its
        // length has no bearing on this buffer.
        char line[96];
        std::snprintf(line, sizeof line, "  %3d  T%-5d %8s mm  ", static_cast<int>(k + 1),
                      static_cast<int>(tool.ToolNumber), DiameterText(tool).c_str());
        text += line + hostkit::RecordText(tool.Name) + "\n";
    }
    return Print(text);
}

// The rack as fitting sees it: each drill with its line, the spares marked.
int ShowRack(const Session& session, const std::string& path, const std::string& json)
{
    ToolRack rack;
    std::string error;
    if (!ReadToolRack(path, rack, error)) {
        return Fail(error);
    }
    // The library's tools are handed over for comparison. A message here is a warning only, and
    // the rack is still listed.
    if (const std::string inches = RackInInches(rack, AtHand(LibraryOf(*session.Descriptor))); !inches.empty()) {
        Note("warning: " + inches);
    }
    if (!json.empty()) {
        if (const int written = WriteJson(json, RackJson(rack), {path}); written != Ok || json == "-") {
            return written;
        }
    }
    std::string text =
        "Rack " + PrintableName(rack.Name) + ": " + Counted(rack.Drills.size(), "drill", "drills") + "\n";
    for (const RackDrill& drill : rack.Drills) {
        // SpareOf is 0 for a drill that is no spare; otherwise it is the number of the tool that
        // does the drilling at this size, so 3 names tool 3 in the text.
        const std::string spare =
            drill.SpareOf == 0 ? "" : ", a spare: " + ToolLabel(drill.SpareOf) + " drills this size";
        char line[96];
        std::snprintf(line, sizeof line, "  T%-5d %8s mm  line %d", static_cast<int>(drill.Tool.ToolNumber),
                      DiameterText(drill.Tool).c_str(), drill.Line);
        text += line + spare + "\n";
    }
    return Print(text);
}

} // namespace

Command AddToolsCommand(CLI::App& parent, Session& session)
{
    CLI::App* app = parent.add_subcommand("tools", "list the driver's tool library, or a rack's drills");
    // Owned jointly with the callback, which runs after this function has returned.
    auto rack = std::make_shared<std::string>();
    auto json = std::make_shared<std::string>();
    app->add_option("--rack", *rack,
                    "list the drills of this rack file instead (see drill --rack; a profile's rack too)")
        ->type_name("FILE");
    AddJsonOption(*app, *json);
    AddLibraryOption(*app);
    AddProfileReading(*app, "drill"); // the rack a profile names is the one drill fits to
    // The choice is made when the command runs, once the options have been read: an empty rack
    // path means the library, a filled one the rack.
    return {app, [rack, json, &session] {
                return rack->empty() ? ShowLibrary(session, *json) : ShowRack(session, *rack, *json);
            }};
}

} // namespace tarvolk
