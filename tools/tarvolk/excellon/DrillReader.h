// One pass over drill text: each line's event (Codes.h) applied as a
// machine would, to a DrillFile. Strict, it takes only what this driver
// writes and stops at the first other code; tolerant, it follows every
// code of drill text it knows, and refuses the rest with the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/Codes.h"
#include "tools/tarvolk/excellon/DrillFile.h"
#include "tools/tarvolk/excellon/NumberFormat.h"
#include "tools/tarvolk/excellon/Tokenizer.h"

namespace tarvolk::excellon {

struct PassOptions {
    bool Strict = false;
    NumberFormat Format;       // as the file starts
    FormatHints Hints;         // digits and zeros from the command line or the comments
    bool FormatForced = false; // --format: the header's template does not count
    bool ZerosKnown = false;   // by the options or the comments: no evidence is gathered
    bool HeaderDecides = true; // our header's template counts (not when --resolution is given)
    bool UnitsGiven = false;   // --units: Hints.Units says them where the file names none
    // Strict: the usual lines (UsualLines.h) followed where they stand;
    // false: every line by the general path, for tests that hold the two alike.
    bool UsualLinesAhead = true;
    std::size_t HolesExpected = 0; // room made for them at once (at most HoleLimit)
};

// Where the units of another writer's file came from, the weakest first:
// a later one wins over an earlier, a units line over all.
enum class UnitsSource { Assumed, ToolComments, Comment, Option, Line };

// How a pass ended.
struct PassResult {
    bool Read = false;              // the whole text was read
    std::optional<int> ForeignLine; // strict: the first line that is not ours
    std::string ForeignCode;
    bool ZerosNamed = false;    // by a units line
    bool CommentHinted = false; // a writer's comment said the digits or the zeros
    bool DigitsNamed = false;   // by a units line's template or a writer's comment
    DigitEvidence Evidence;
    std::size_t Widest = 0;   // the most digits of a coordinate without a point
    SizeTemplate Sizes;       // the digits the tool sizes are written in
    NumberFormat Format;      // as the file ended
    bool ToolImplied = false; // holes before any selection, with the only tool defined
    int32_t ImpliedTool = 0;
    std::size_t Wider = 0; // coordinates with more digits than the format
    int FirstWiderLine = 0;
    std::size_t LinesAfterEnd = 0; // codes after M30 that were not read
    std::size_t MovesUp = 0;       // coordinates routed with the tool up: no hole drilled
    int FirstMoveUpLine = 0;
    std::vector<int> UnknownSettings; // header lines of no setting this reader knows
    // Our programs: a tool defined again with another diameter (its number,
    // the line that stands and the one that does not).
    struct Redefinition {
        int32_t Tool;
        int First;
        int Again;
    };
    std::vector<Redefinition> Redefined;
    UnitsSource Units = UnitsSource::Assumed;
    int UnitsLine = 0; // the line of the comment that named them
    // Tools sized by the writer's comments, and whether they follow the
    // comments' order (no tool is selected in the file).
    std::vector<int32_t> CommentSized;
    int FirstCommentLine = 0;
    int LastCommentLine = 0;
    bool ToolsInOrder = false;
    bool QuantitiesGiven = false;
    struct Quantity { // a hole count of a comment that disagrees
        int32_t Tool;
        int Line;
        int64_t Said;
        std::size_t Drilled;
    };
    std::vector<Quantity> Quantities;
    struct SizeClash { // a comment's size that another line gives otherwise
        int32_t Tool;
        int Line;
        Millimetres Said;
        int OtherLine;
        Millimetres Other; // which stands
        bool OtherIsComment;
    };
    std::vector<SizeClash> SizeClashes;
};

// Reads the lines into file; on a line that cannot be read, returns false
// with error as "NAME:LINE: 'CODE': reason".
bool ReadPass(LineReader& lines, const std::string& name, const PassOptions& options, DrillFile& file,
              PassResult& result, std::string& error);

} // namespace tarvolk::excellon
