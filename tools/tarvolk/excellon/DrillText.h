// The one reader of drill text, for `import`, `map`, `stats` and `drill`:
// the tape's coding found, then the file read as this driver's own program
// (strictly: every code one this driver writes) or, at the first code it
// never writes, as another writer's file (tolerantly: every code of drill
// text this reader knows), each assumption said in a note.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/DrillFile.h"
#include "tools/tarvolk/excellon/NumberFormat.h"
#include "tools/tarvolk/excellon/NumberWords.h"
#include "tools/tarvolk/excellon/TapeDecoding.h"
#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk::excellon {

enum class Expect {
    Any,   // ours, or another writer's at the first code ours never has
    Ours,  // a program of this driver, or an error
    Other, // another writer's file, read tolerantly from its start
};

struct ReadOptions {
    Expect Writer = Expect::Any;
    // The coding the parameters name, tried first; else found from the bytes.
    std::optional<TapeCoding> Coding;
    // Our programs without a header say nothing of their numbers: they are
    // counts of this resolution, written with this many digits.
    Resolution OurResolution;
    int32_t OurDigits = 5;
    // --resolution given: it, not our header, says what a unit is.
    bool ResolutionGiven = false;
    // Another writer's file: --zeros and --format (I:D), over what the file
    // says; none: as it says.
    std::optional<ZerosKept> Zeros;
    std::optional<DigitPair> Format;
    // --units: where the file names none.
    std::optional<LengthUnit> Units;
    // Our programs' usual lines read where they stand (DrillReader.h);
    // false: every line by the general path, as a check of the first.
    bool UsualLinesAhead = true;
    // The holes the text is known to drill (a read-back knows them): room
    // is made for them at once, not as they come.
    std::size_t HolesExpected = 0;
};

// The input as it is read: the bytes so far, and how to read more (none:
// the bytes are all). Reading stops where the text does, or at the first
// line that cannot be read, such as the 200001st hole.
struct DrillInput {
    std::string Bytes;
    MoreText More;
};

// Reads input into file; on failure error is "NAME:LINE: 'CODE': reason"
// or "NAME: reason". The notes of file say what was assumed.
bool ReadDrillText(DrillInput& input, const std::string& name, const ReadOptions& options, DrillFile& file,
                   std::string& error);
bool ReadDrillText(const std::string& bytes, const std::string& name, const ReadOptions& options, DrillFile& file,
                   std::string& error);

// What a reading assumed, for the user: that the file was read as another
// writer's, where the reader was left to choose (Expect::Any), then the
// file's own notes.
std::vector<std::string> ReadingNotes(const DrillFile& file, const std::string& name, Expect asked);

} // namespace tarvolk::excellon
