/*
 * Turns the text of a drill tape into a DrillFile, with notes on whatever had to be assumed. An
 * entry point strips the byte order mark, finds the coding from the first block and wraps the
 * bytes in a Source, from which each pass takes a new LineReader over the same text. A strict pass
 * runs first unless the caller asks for another writer's file; when it reports a foreign line, the
 * tolerant passes read the text again and may repeat it under other zeros or another scale. Only
 * the pass that stands is described in the notes added here, so these helpers run after the last
 * reading.
 */
#include "tools/tarvolk/excellon/DrillText.h"

#include <algorithm>
#include <cmath>

#include "tools/tarvolk/excellon/DrillReader.h"
#include "tools/tarvolk/excellon/NumberFormat.h"
#include "tools/tarvolk/excellon/NumberWords.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/ScaleCheck.h"
#include "tools/tarvolk/lengths/LengthText.h"

namespace tarvolk::excellon {
namespace {

constexpr std::size_t FirstBlock = 4096; // enough to tell the coding

// The text of the input in its coding, decoded as more of it is read; a
// whole text in plain coding is read where it stands, without a copy. A
// tape's bytes are dropped once decoded (a byte is a character): the text is
// given the room the bytes had, and only the text is kept.
class Source {
public:
    // Takes over the bytes read so far: a coded tape is decoded at once and its bytes given up,
    // while plain bytes stay in the input. The input is held by pointer and must outlive this
    // object.
    Source(DrillInput& input, const TapeCoding& coding) : Input_(&input), Coding_(coding)
    {
        // Plain() looks at Coding_, which the initialiser list has already set.
        if (!Plain()) {
            Decoded_.reserve(input.Bytes.capacity());
            DecodeTapeInto(input.Bytes, 0, Coding_, Decoded_, Error_);
            // Must come before the swap below, which leaves Bytes empty: the offset of the next
            // block is the size of this one.
            Offset_ = input.Bytes.size();
            // Swapping with a temporary gives the memory back; clear() would normally keep the
            // capacity.
            std::string().swap(input.Bytes);
        }
    }
    // Holds only a view of the text, so the caller's bytes must outlive this object. Input_ stays
    // null, which is how Lines() knows that nothing more can be read.
    Source(std::string_view whole, const TapeCoding& coding) : Whole_(whole), Coding_(coding)
    {
        // The whole tape is decoded here, so a decoding error is already known before the first
        // pass begins.
        if (!Plain()) {
            DecodeTapeInto(whole, 0, Coding_, Decoded_, Error_);
        }
    }

    // Called once for each pass. The reader's way to get more text may point back into this
    // object, so the object must stay in place while a reader is in use.
    LineReader Lines()
    {
        if (Input_ == nullptr) {
            return LineReader(Plain() ? Whole_ : std::string_view(Decoded_));
        }
        // Both arms are std::string lvalues, so the conditional itself makes no copy of the text.
        return {Plain() ? Input_->Bytes : Decoded_, More()};
    }
    const std::string& Error() const { return Error_; }

private:
    // A tape is plain when it is neither EIA nor punched with parity; either one means that its
    // bytes must be decoded.
    bool Plain() const { return !Coding_.Eia && !Coding_.Parity; }
    MoreText More()
    {
        // After a decoding error no more is asked for, in this pass or a later one; the text then
        // ends where decoding stopped, and Pass() reports the error.
        if (!Input_->More || !Error_.empty()) {
            return {};
        }
        // Plain bytes are already text, so the input's own reader serves without a decoding step.
        if (Plain()) {
            return Input_->More;
        }
        // Bytes serves as a buffer for one block at a time: emptied, filled by the input, then
        // decoded into text. Capturing this ties the function to the life of the Source.
        return [this](std::string& text) {
            Input_->Bytes.clear();
            const bool more =
                Input_->More(Input_->Bytes) && DecodeTapeInto(Input_->Bytes, Offset_, Coding_, text, Error_);
            // Moved on only after decoding, which needs the offset of the block's first byte. With
            // 4096 bytes behind it, a block of 1000 is decoded at offset 4096 and the next at
            // 5096.
            Offset_ += Input_->Bytes.size();
            return more;
        };
    }

    DrillInput* Input_ = nullptr;
    std::string_view Whole_;
    TapeCoding Coding_;
    std::size_t Offset_ = 0; // of the bytes not yet read, in the whole input
    std::string Decoded_;
    std::string Error_;
};

// One reading of the text from its start. A strict pass that meets a foreign line also returns
// true here; the caller must look at result.ForeignLine.
bool Pass(Source& source, const std::string& name, const PassOptions& options, DrillFile& file, PassResult& result,
          std::string& error)
{
    LineReader lines = source.Lines();
    if (!ReadPass(lines, name, options, file, result, error)) {
        return false;
    }
    // To the line reader a decoding error looks like the end of the text, so ReadPass can succeed
    // on a tape cut short. Without this check that part would pass for the whole program.
    if (!source.Error().empty()) {
        error = name + ": " + source.Error();
        return false;
    }
    return true;
}

// A number with its noun: 1 gives the singular, and any other number, 0 included, the plural.
std::string Count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What a pass met that the user should hear of.
void NotePass(const std::string& name, const PassResult& result, DrillFile& file)
{
    if (result.Wider > 0) {
        const NumberFormat& f = result.Format;
        // For a 2:4 format and the digits 12345678: with leading zeros kept, two integer digits
        // are counted from the left, giving 12.345678; otherwise four decimals are counted from
        // the right, giving 1234.5678. Counts of a resolution have no such split and are tested
        // first.
        const std::string rule = f.Counts ? "as counts of the resolution"
                                 : f.Zeros == ZerosKept::Leading
                                     ? "with " + std::to_string(f.IntegerDigits) + " integer digits, as libgerbv does"
                                     : "with " + std::to_string(f.DecimalDigits) + " decimals, as libgerbv does";
        file.Notes.push_back("warning: " + name + ": " + Count(result.Wider, "coordinate has", "coordinates have") +
                             " more digits than the format's " + std::to_string(f.Width()) + " (first at line " +
                             std::to_string(result.FirstWiderLine) + "): read " + rule +
                             "; other readers may read such numbers otherwise");
        // Read with the format's integer digits, the widest have decimals more: their step is the file's.
        if (!f.Counts && f.Zeros == ZerosKept::Leading && result.Widest > static_cast<std::size_t>(f.Width())) {
            // With a 2:4 format, width 6, and a widest coordinate of 8 digits, the decimals become
            // 4 + 2 = 6. The minimum below lets this make the file's step finer but not coarser.
            NumberFormat finer = f;
            finer.DecimalDigits += static_cast<int>(result.Widest) - f.Width();
            file.Step = std::min(file.Step, StepOf(finer));
        }
    }
    if (!result.UnknownSettings.empty()) {
        file.Notes.push_back(name + ": header line " + std::to_string(result.UnknownSettings.front()) +
                             (result.UnknownSettings.size() > 1
                                  ? " and " + Count(result.UnknownSettings.size() - 1, "other", "others")
                                  : "") +
                             " set nothing this reader knows; they move no hole");
    }
    for (const PassResult::Redefinition& again : result.Redefined) {
        file.Notes.push_back("warning: " + name + ": T" + std::to_string(again.Tool) +
                             " is defined with two diameters, at lines " + std::to_string(again.First) + " and " +
                             std::to_string(again.Again) + ": the first is taken");
    }
    if (result.MovesUp > 0) {
        // One move and several need different sentences, since the line number in front belongs
        // only to the first.
        const bool one = result.MovesUp == 1;
        file.Notes.push_back("warning: " + name + ":" + std::to_string(result.FirstMoveUpLine) + ": " +
                             (one ? "a coordinate" : Count(result.MovesUp, "coordinates", "coordinates")) +
                             " in route mode with the tool up (after M16 or G00, before G05)" +
                             (one ? " is a move, not a hole: G05 before it drills it"
                                  : ", the first here, are moves, not holes: G05 before them drills them"));
    }
    if (result.LinesAfterEnd > 0) {
        file.Notes.push_back(name + ": " + Count(result.LinesAfterEnd, "line", "lines") +
                             " after the end of the program (M30) not read");
    }
}

std::string UnitsName(bool inch) { return inch ? "inches" : "millimetres"; }

// Where the units of another writer's file came from, where the file does
// not name them in a units line; what --units could not change.
void NoteUnits(const std::string& name, const ReadOptions& options, const PassResult& result, DrillFile& file)
{
    // The units as the pass ended, so a units line met on the way is already counted in.
    const std::string units = UnitsName(result.Format.Inch);
    const std::string line = std::to_string(result.UnitsLine);
    // A file with no holes, slots or tools has no lengths that the assumed units could affect, so
    // the note is left out for it.
    const bool anything = !file.Hits.empty() || !file.Slots.empty() || !file.Tools.empty();
    switch (result.Units) {
    case UnitsSource::Assumed:
        if (anything) {
            file.Notes.push_back(name + ": names no units (METRIC, INCH, M71 or M72); read in " + units +
                                 " (--units mm or --units inch says otherwise)");
        }
        break;
    case UnitsSource::ToolComments:
        file.Notes.push_back(name + ": names no units; read in " + units + ", the units of its tool comments (line " +
                             line + "; --units says otherwise)");
        break;
    case UnitsSource::Comment:
        file.Notes.push_back(name + ": read in " + units + ", as the writer's comment at line " + line + " says");
        break;
    case UnitsSource::Line:
        // A units line wins over --units, so the user is told that the option had no effect.
        if (options.Units.has_value()) {
            file.Notes.push_back(name + ": --units " + DrillUnitsWord(*options.Units) +
                                 " not taken: the file names its units");
        }
        break;
    // The user named these units, so there is no assumption to report.
    case UnitsSource::Option:
        break;
    }
}

// The list must not be empty, as front() and back() are read; both uses in NoteToolComments test
// for that first. Only the ends are named: tools 1, 2 and 5 give "T1 to T5".
std::string ToolRange(const std::vector<int32_t>& tools)
{
    std::string range = "T";
    range += std::to_string(tools.front());
    if (tools.size() > 1) {
        range += " to T";
        range += std::to_string(tools.back());
    }
    return range;
}

// "line 2", "lines 2 to 5".
std::string CommentLines(const PassResult& result)
{
    if (result.FirstCommentLine == result.LastCommentLine) {
        return "line " + std::to_string(result.FirstCommentLine);
    }
    return "lines " + std::to_string(result.FirstCommentLine) + " to " + std::to_string(result.LastCommentLine);
}

// Tools the writer's comments size, in the order they are drilled, and
// the hole counts they give that the file does not drill.
void NoteToolComments(const std::string& name, const PassResult& result, DrillFile& file)
{
    if (result.ToolsInOrder && !result.CommentSized.empty()) {
        file.Notes.push_back(name + ": no tool is selected in the file; " + ToolRange(result.CommentSized) +
                             (result.CommentSized.size() == 1 ? " follows" : " follow") +
                             " the order of the comments that size them, changing at each M00");
    }
    if (!result.CommentSized.empty()) {
        // An empty list of disagreements proves nothing by itself: it is also empty where the
        // comments give no counts. Agreement is claimed only when counts were given.
        const bool agree = result.QuantitiesGiven && result.Quantities.empty();
        file.Notes.push_back(name + ": " + Count(result.CommentSized.size(), "tool", "tools") + " (" +
                             ToolRange(result.CommentSized) + ") sized by the writer's comments, " +
                             CommentLines(result) + (agree ? "; the hole counts they give agree" : ""));
    }
    for (const PassResult::Quantity& q : result.Quantities) {
        file.Notes.push_back("warning: " + name + ":" + std::to_string(q.Line) + ": the comment gives T" +
                             std::to_string(q.Tool) + " " + Count(static_cast<std::size_t>(q.Said), "hole", "holes") +
                             ", and the file drills " + std::to_string(q.Drilled) + " with it");
    }
    for (const PassResult::SizeClash& c : result.SizeClashes) {
        // The other size is the one that stands, whether it comes from a comment or from the
        // file's own definition, so the warning says which line to look at.
        const std::string other = c.OtherIsComment ? "the comment at line " : "the file's definition at line ";
        file.Notes.push_back("warning: " + name + ":" + std::to_string(c.Line) + ": the comment sizes T" +
                             std::to_string(c.Tool) + " " + MillimetresText(c.Said) + " mm, and " + other +
                             std::to_string(c.OtherLine) + " " + MillimetresText(c.Other) + " mm, which is taken");
    }
}

// --resolution with a program whose header says otherwise: the option wins.
void NoteResolution(const std::string& name, const ReadOptions& options, DrillFile& file)
{
    // What 000.00 says a unit is at this digit count (any the parameter holds).
    const double headerUnit = std::pow(10.0, 3.0 - static_cast<double>(options.OurDigits));
    // With 5 digits the header's unit is 10^(3-5) = 0.01 mm, with 6 it is 0.001 mm. The two units
    // are compared as a ratio, within 1e-9, because both are floating point and may differ by
    // rounding alone.
    if (options.ResolutionGiven && file.HasHeader &&
        std::fabs(options.OurResolution.MillimetresPerUnit / headerUnit - 1) > 1e-9) {
        file.Notes.push_back(name + ": read in units of --resolution, not as its header's METRIC,LZ,000.00 says");
    }
}

// --format, --zeros and --units with this driver's own program, whose
// header names them all: said as not taken, as --units is for a file that
// names its units.
void NoteOwnHeader(const std::string& name, const ReadOptions& options, DrillFile& file)
{
    // Gathered first and joined afterwards, so that several options make one note and none makes
    // no note.
    std::vector<std::string> given;
    if (options.Format) {
        given.push_back("--format " + FormatWord(*options.Format));
    }
    if (options.Zeros) {
        given.push_back(std::string("--zeros ") + ZerosWord(*options.Zeros));
    }
    if (options.Units) {
        given.push_back(std::string("--units ") + DrillUnitsWord(*options.Units));
    }
    std::string said;
    for (const std::string& option : given) {
        said += (said.empty() ? "" : ", ") + option;
    }
    if (!said.empty()) {
        file.Notes.push_back(name + ": " + said + " not taken: the file is this driver's program, whose header " +
                             "names its units, zeros and digits");
    }
}

// Sets up the reading by this driver's own rules: millimetres, leading zeros kept, and whole
// counts of the resolution. These hold from the first line, which matters for a program that has
// no header to state them.
bool StrictPass(Source& source, const std::string& name, const ReadOptions& options, DrillFile& file,
                PassResult& result, std::string& error)
{
    PassOptions strict;
    strict.Strict = true;
    strict.Format.Inch = false;
    strict.Format.Zeros = ZerosKept::Leading;
    // The clamp also keeps at least one digit: 0 becomes 1, and 25 becomes 18.
    strict.Format.IntegerDigits = std::clamp(options.OurDigits, 1, 18); // no field is read past 18 digits
    strict.Format.DecimalDigits = 0;
    strict.Format.Counts = options.OurResolution;
    strict.ZerosKnown = true;
    // When --resolution is given, the header's template must not replace the unit set above.
    strict.HeaderDecides = !options.ResolutionGiven;
    strict.UsualLinesAhead = options.UsualLinesAhead;
    strict.HolesExpected = options.HolesExpected;
    return Pass(source, name, strict, file, result, error);
}

// The zeros and digits the command line gives another writer's file.
void CommandLineHints(const ReadOptions& options, PassOptions& pass)
{
    // Fills the tolerant pass's options. What the user gave is stored both as a hint and in the
    // starting format; the flags tell the pass which of it was given and which is only a default.
    pass.ZerosKnown = options.Zeros.has_value();
    pass.FormatForced = options.Format.has_value();
    pass.UnitsGiven = options.Units.has_value();
    pass.Hints.Zeros = options.Zeros;
    pass.Hints.Units = options.Units;
    if (options.Format.has_value()) {
        pass.Hints.IntegerDigits = options.Format->Integer;
        pass.Hints.DecimalDigits = options.Format->Decimal;
    }
    // An empty optional compares unequal to Millimetre, so without --units this is true and the
    // format starts in inches. It replaces the whole format, so the digits and zeros must be set
    // after it.
    pass.Format = DefaultFormat(pass.Hints.Units != LengthUnit::Millimetre); // inches unless said
    if (pass.FormatForced) {
        pass.Format.IntegerDigits = pass.Hints.IntegerDigits;
        pass.Format.DecimalDigits = pass.Hints.DecimalDigits;
    }
    // Without --zeros the first pass starts with leading zeros kept; TolerantPasses() may change
    // that from the evidence.
    pass.Format.Zeros = pass.Hints.Zeros.value_or(ZerosKept::Leading);
}

// Another writer's file: read once, and again under TZ when its digits say
// that its leading zeros are left out; a format guessed is then checked for
// its scale (ScaleCheck.h).
bool TolerantPasses(Source& source, const std::string& name, const ReadOptions& options, DrillFile& file,
                    std::string& error)
{
    PassOptions pass;
    PassResult result;
    CommandLineHints(options, pass);
    if (!Pass(source, name, pass, file, result, error)) {
        return false;
    }
    // Copied because a second pass writes to the same result, and with the zeros then known it
    // gathers no evidence. The scale check and the notes still need what the first pass found.
    const DigitEvidence evidence = result.Evidence;
    // The digits count as guessed when neither --format nor the file gave them, the zeros when
    // evidence had to be gathered.
    const Guessed guessed{!pass.FormatForced && !result.DigitsNamed, evidence.Any};
    std::string reason;
    if (evidence.Any) {
        ZerosKept zeros = ZerosKept::Leading;
        // Where the digits do not settle the zeros, reading stops with an error instead of
        // choosing, since the wrong choice would move holes.
        if (!ZerosFromDigits(evidence, result.Format.Width(), zeros, reason)) {
            error = name + ": the header names no zeros (LZ or TZ), and the digits do not settle it: " + reason +
                    "; give --zeros lz or --zeros tz";
            return false;
        }
        // Only trailing zeros call for a new pass: the first one already began with leading zeros
        // kept, so its reading stands if that is the answer.
        if (zeros == ZerosKept::Trailing) {
            pass.Hints.Zeros = ZerosKept::Trailing;
            pass.ZerosKnown = true;
            pass.Format.Zeros = ZerosKept::Trailing;
            if (!Pass(source, name, pass, file, result, error)) {
                return false;
            }
        }
    }
    // Lets the scale check read the text again with options of its own without knowing about
    // Source.
    const ReadAgain again = [&](const PassOptions& o, DrillFile& f, PassResult& r, std::string& e) {
        return Pass(source, name, o, f, r, e);
    };
    std::string settled;
    if (!SettleScale(name, guessed, evidence, reason, {pass, file, result}, again, settled, error)) {
        return false;
    }
    // At most one of these three notes is added. The scale check's own words come first, then an
    // assumption made from the digits, then what the user or a comment said.
    if (!settled.empty()) {
        file.Notes.push_back(settled);
    } else if (evidence.Any) {
        file.Notes.push_back(name + ": the header names no zeros; assumed " + DescribeFormat(result.Format) +
                             ", since " + reason + " (--zeros and --format override)");
    } else if (options.Zeros.has_value() || (result.CommentHinted && !result.ZerosNamed)) {
        // If both the option and a comment gave the zeros, the note credits the option.
        file.Notes.push_back(name + ": read as " + DescribeFormat(result.Format) +
                             (options.Zeros.has_value() ? ", as --zeros says" : ", as the writer's comment says"));
    }
    if (result.ToolImplied) {
        file.Notes.push_back(name + ": holes come before any tool is selected; the file defines one tool, T" +
                             std::to_string(result.ImpliedTool) + ", so they are drilled with it");
    }
    NotePass(name, result, file);
    NoteUnits(name, options, result, file);
    NoteToolComments(name, result, file);
    return true;
}

} // namespace

namespace {

// The input read from source, in the coding found.
bool ReadSource(Source& source, const TapeCoding& coding, const std::string& name, const ReadOptions& options,
                DrillFile& file, std::string& error)
{
    // Holds the strict pass's outcome only; the tolerant passes keep a result of their own.
    PassResult result;
    if (options.Writer == Expect::Other) {
        result.ForeignLine = 0;
    } else if (!StrictPass(source, name, options, file, result, error)) {
        return false;
    }
    // The caller accepts only this driver's programs, so the first foreign line is an error and no
    // tolerant reading is tried.
    if (result.ForeignLine.has_value() && options.Writer == Expect::Ours) {
        error = name + ":" + std::to_string(*result.ForeignLine) + ": '" + Printable(result.ForeignCode) +
                "': not a line of this driver's programs";
        return false;
    }
    if (result.ForeignLine.has_value()) {
        const std::string foreign = *result.ForeignLine == 0
                                        ? "--import says so"
                                        : "line " + std::to_string(*result.ForeignLine) + " '" +
                                              Printable(result.ForeignCode) + "' is not in this driver's dialect";
        if (!TolerantPasses(source, name, options, file, error)) {
            return false;
        }
        // Set only once the tolerant reading has succeeded; on failure the function has already
        // returned.
        file.Writer = Dialect::Other;
        file.ForeignReason = foreign;
    } else {
        file.Writer = Dialect::Ours;
        NoteResolution(name, options, file);
        NoteOwnHeader(name, options, file);
        NotePass(name, result, file);
    }
    // Applies to both writers. The note goes in front of the others, since the coding affects how
    // all the rest was read.
    if (options.Coding.has_value() && coding != *options.Coding) {
        file.Notes.insert(file.Notes.begin(), name + ": " + OtherCodingNote(coding));
    }
    file.Coding = coding;
    return true;
}

} // namespace

// Reads from an input that may still be arriving. The input is used up on the way: its mark is
// removed, and a coded tape's bytes are dropped.
bool ReadDrillText(DrillInput& input, const std::string& name, const ReadOptions& options, DrillFile& file,
                   std::string& error)
{
    // Each call adds to Bytes, so the body is empty. The loop ends when the block is full, when
    // there is no way to read more, or when the input gives no more; a short file simply stays
    // short.
    while (input.Bytes.size() < FirstBlock && input.More && input.More(input.Bytes)) {
    }
    // The difference in size is the length of the mark: 100 bytes that leave 97 have 3 erased, and
    // without a mark nothing is. The view is used only for its size, before the erase changes the
    // string.
    input.Bytes.erase(0, input.Bytes.size() - WithoutByteOrderMark(input.Bytes).size());
    // Noted before the Source is built, because that empties Bytes for a coded tape and a full
    // file would then look empty.
    const bool empty = input.Bytes.empty();
    // substr() stops at the end of a shorter text, so less than a full block is allowed.
    const TapeCoding coding = DetectCoding(std::string_view(input.Bytes).substr(0, FirstBlock), options.Coding);
    Source source(input, coding);
    if (!ReadSource(source, coding, name, options, file, error)) {
        return false;
    }
    file.Empty = empty;
    return true;
}

bool ReadDrillText(const std::string& bytes, const std::string& name, const ReadOptions& options, DrillFile& file,
                   std::string& error)
{
    // A view past the mark, so plain text is read in the caller's string without a copy.
    const std::string_view text = WithoutByteOrderMark(bytes);
    const TapeCoding coding = DetectCoding(text.substr(0, FirstBlock), options.Coding);
    Source source(text, coding);
    if (!ReadSource(source, coding, name, options, file, error)) {
        return false;
    }
    // Can be asked this late, unlike in the other overload, because the view still covers the
    // caller's untouched bytes.
    file.Empty = text.empty();
    return true;
}

std::vector<std::string> ReadingNotes(const DrillFile& file, const std::string& name, Expect asked)
{
    std::vector<std::string> notes;
    // A caller who asked for Expect::Other already knows this, and under Expect::Ours a foreign
    // file is an error, so the reason is given only where the reader made the choice.
    if (file.Writer == Dialect::Other && asked == Expect::Any) {
        notes.push_back(name + ": read as another writer's file: " + file.ForeignReason);
    }
    notes.insert(notes.end(), file.Notes.begin(), file.Notes.end());
    return notes;
}

} // namespace tarvolk::excellon
