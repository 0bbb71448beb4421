// A drill file as a hole list: every hole the one reader of drill text
// (excellon/DrillText.h) finds, with its tool's diameter; slots and routes
// as the user chooses (Slots.h). For `import`, and for `drill` of a drill
// file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/job/HoleList.h"
#include "tools/tarvolk/job/ListInput.h"
#include "tools/tarvolk/job/Slots.h"

namespace tarvolk {

struct ImportResult {
    std::vector<ListedHole> Holes; // millimetres
    std::vector<ListedSlot> Slots; // under SlotChoice::Keep
    Millimetres Step{0.001};       // the finest step the file's numbers were written in
    std::vector<std::string> Notes;
    std::string NoHoles; // why a whole file gave none, where that is a note
};

// What the user says about the file, over what it says itself.
struct ImportOptions {
    std::optional<excellon::ZerosKept> Zeros;  // none: as the file says
    std::optional<excellon::DigitPair> Format; // none: as the file says
    std::optional<LengthUnit> Units;           // none: as the file says
    SlotOptions Slots;
    // One input of several: a whole file that drills none (KiCad writes one
    // for a board without non-plated holes) gives no holes and a note.
    bool DrillingNoneNoted = false;
    // --resolution: what a unit of our program is, over its header.
    std::optional<Resolution> OurResolution{};
    // The drills a program was written for (compare --rack): the diameter
    // of a tool the file gives none, as our programs of the standard style
    // have it; RackOffered: the command takes --rack, and its error says so.
    bool RackOffered = false;
    std::map<int32_t, Millimetres> ToolSizes{};
    std::string ToolSizesFrom{}; // the rack's file, for the note
};

// The holes of a file already read; fails for a hole whose tool has no
// diameter (or one no drill has), for slots refused, and for a file
// without holes, saying why (unless noneNoted, where the file is whole:
// then result.NoHoles says why).
bool HolesOfDrillFile(const excellon::DrillFile& file, const std::string& name, const SlotOptions& slots,
                      ImportResult& result, std::string& error, bool noneNoted = false);

bool ImportExcellon(excellon::DrillInput& input, const std::string& name, ImportResult& result, std::string& error,
                    const ImportOptions& options = {});
bool ImportExcellon(const std::string& text, const std::string& name, ImportResult& result, std::string& error,
                    const ImportOptions& options = {});

// The drill file input is open on, text holding what was read of it
// already: read only as far as it is read, so an endless input stops at the
// driver's hole limit, or past MostListBytes.
bool ImportExcellonInput(TextInput& input, std::string text, ImportResult& result, std::string& error,
                         const ImportOptions& options = {});

// The file at path ("-" is standard input), read as ImportExcellonInput
// reads it, UTF-16 with a mark decoded as for every list.
bool ImportExcellonFile(const std::string& path, ImportResult& result, std::string& error,
                        const ImportOptions& options = {});

} // namespace tarvolk
