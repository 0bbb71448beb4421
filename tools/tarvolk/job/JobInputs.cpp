/*
 * Gathers the inputs of one job, drill files and hole lists mixed, into a single JobInputs.
 * ReadJobInputs first refuses a file named twice, then hands each path to ReadOne, which reads a
 * first block, judges from it which kind of file it is, and passes that text on to the matching
 * reader so that nothing is read twice. Each input keeps its own holes and, where it has none, the
 * reason; only after the last is read does SomeHoles decide whether those reasons are notes or the
 * job's error.
 */
#include "tools/tarvolk/job/JobInputs.h"

#include <algorithm>
#include <cctype>

#include "tools/tarvolk/excellon/Plating.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/TapeDecoding.h"
#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/files/WholeFile.h"
#include "tools/tarvolk/job/ListInput.h"

namespace tarvolk {
namespace {

constexpr std::size_t FirstBlock = 4096; // enough to tell a drill file from a list

// Only line is raised to upper case, so word must be given in capitals: "inch,tz" then matches
// "INCH". It is a prefix test, and a line shorter than word never matches. The cast keeps bytes
// above 127 from reaching toupper as negative values, which is undefined.
bool StartsWithWord(std::string_view line, std::string_view word)
{
    if (line.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

// A code letter followed by a number (T1, X-2, M48, G90).
bool CodeAndNumber(std::string_view line, std::string_view letters)
{
    if (line.size() < 2 ||
        letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])))) == std::string_view::npos) {
        return false;
    }
    // The second character keeps a list's header from passing for a code: "x,y,diameter" has a
    // comma after its X, while "X-2" and "T1" go on as numbers do.
    const char next = line[1];
    return (next >= '0' && next <= '9') || next == '-' || next == '+' || next == '.';
}

// A punched tape's bytes (EIA, even parity) whose text is a drill file's: a
// line of digits and separators alone may be EIA codes too ("1;1;1").
bool LooksLikeTape(std::string_view first)
{
    const TapeCoding coding = DetectCoding(first, std::nullopt);
    std::string text;
    std::string error;
    // The text is decoded only where a coding other than the default was detected, and the decoded
    // text must itself start like a drill file. The decoder's error is dropped, since a failure
    // here only means the input is no tape.
    return coding != TapeCoding{} && DecodeTapeInto(first, 0, coding, text, error) && LooksLikeDrillFile(text);
}

// Takes over text, the part of input already read, so the caller must not use it afterwards. The
// result is built in a local, and read and notes change only once the import has succeeded.
bool ReadDrillFile(TextInput& input, std::string& text, const InputOptions& options, ReadInput& read,
                   std::vector<std::string>& notes, std::string& error)
{
    ImportResult imported;
    ImportOptions reading = options.DrillFiles;
    reading.DrillingNoneNoted = true; // the job as a whole must have holes
    if (!ImportExcellonInput(input, std::move(text), imported, error, reading)) {
        return false;
    }
    read.Holes = std::move(imported.Holes);
    read.Slots = std::move(imported.Slots);
    read.NoHoles = std::move(imported.NoHoles);
    read.Step = imported.Step;
    notes.insert(notes.end(), imported.Notes.begin(), imported.Notes.end());
    return true;
}

// --units, --zeros and --format say how a drill file's numbers read; a hole
// list's numbers are decimals, and --inch or --mm gives their units.
void NoteDrillFileOptions(const std::string& name, const ImportOptions& given, std::vector<std::string>& notes)
{
    std::vector<std::string> named;
    if (given.Units.has_value()) {
        named.emplace_back(given.Units == LengthUnit::Inch ? "--units inch" : "--units mm");
    }
    if (given.Zeros.has_value()) {
        named.emplace_back("--zeros");
    }
    if (given.Format.has_value()) {
        named.emplace_back("--format");
    }
    if (named.empty()) {
        return;
    }
    std::string said = named.front();
    for (std::size_t i = 1; i < named.size(); ++i) {
        // Joins the names as a sentence does: three options give "--units mm, --zeros and
        // --format", two give "--zeros and --format".
        said += (i + 1 == named.size() ? " and " : ", ") + named[i];
    }
    notes.push_back(name + ": " + said + " not taken: " + (named.size() == 1 ? "it is" : "they are") +
                    " for drill files; a hole list's units are set by --inch or --mm");
}

// One file named twice would drill every hole of it twice, over itself.
bool NamedOnce(const std::vector<std::string>& paths, std::string& error)
{
    for (std::size_t later = 1; later < paths.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            // "-" is compared as a word and never given to SameFile, as it names a stream and not
            // a path. Two spellings of one file are caught too, and the error then adds the
            // second, as in "a.drl is named twice (as ./a.drl)".
            const bool stdinTwice = paths[earlier] == "-" && paths[later] == "-";
            if (stdinTwice ||
                (paths[earlier] != "-" && paths[later] != "-" && SameFile(paths[earlier], paths[later]))) {
                const std::string as = paths[earlier] == paths[later] ? "" : " (as " + paths[later] + ")";
                error = (stdinTwice ? std::string("standard input (-)") : paths[earlier]) + " is named twice" + as +
                        ": its holes would be drilled twice over each other; for copies of a board, name it "
                        "once and give --panel";
                return false;
            }
        }
    }
    return true;
}

// Holes whose file does not say their plating take what its name says (board-NPTH.drl).
void PlatingByName(ReadInput& read)
{
    const std::optional<bool> named = excellon::PlatingOfName(read.Name);
    if (!named.has_value()) {
        return;
    }
    for (ListedHole& hole : read.Holes) {
        hole.Plated = hole.Plated.has_value() ? hole.Plated : named;
    }
}

bool ReadOne(const std::string& path, const InputOptions& options, JobInputs& job, std::string& error)
{
    TextInput input;
    if (!OpenList(input, path, error)) {
        return false;
    }
    std::string text;
    // One call may give less than a block, so it reads on until the block is full or the input
    // ends. The text is kept for the reader chosen below, since standard input can't be read again
    // from its start.
    while (text.size() < FirstBlock && input.More(text)) {
    }
    ReadInput read;
    read.Name = input.Name();
    read.DrillFile = LooksLikeDrillFile(text) || LooksLikeTape(text);
    if (read.DrillFile) {
        // Read whole: not copied as it grows. A hole list is read a block at a time.
        text.reserve(input.FirstRoom());
        if (!ReadDrillFile(input, text, options, read, job.Notes, error)) {
            return false;
        }
    } else {
        read.MillimetresAssumed = !options.UnitGiven;
        NoteDrillFileOptions(read.Name, options.DrillFiles, job.Notes);
        HoleList list;
        // Room for a hole per 16 bytes, so 32000 bytes reserve 2000; the cap keeps a huge file
        // from reserving more than the limit and one.
        list.Holes.reserve(std::min<std::size_t>(input.SizeHint() / 16, HoleLimit + 1));
        const auto parse = [&](excellon::LineReader& lines) {
            return ParseHoleLines(lines, read.Name, options.Unit, list, error, &input);
        };
        if (!ParseInputLines(input, text, parse, error)) {
            // A list without holes is a note beside other inputs, as a drill file without any is.
            if (list.NoHoles.empty() || error != list.NoHoles) {
                return false;
            }
            read.NoHoles = std::move(list.NoHoles);
            error.clear();
        }
        read.Holes = std::move(list.Holes);
    }
    // Done for both kinds of input: the list parser leaves Plated unset, so for a hole list the
    // file's name is the only source.
    PlatingByName(read);
    std::size_t total = 0;
    for (const ReadInput& earlier : job.Inputs) {
        total += earlier.Holes.size();
    }
    // A first input is left to its reader's own limit; from the second on the sum counts. With a
    // limit of 1000 and 990 holes before, an input of 20 fails at its index 10, the 1001st hole,
    // whose line the error names. The index is in range because the sum has just been found to
    // pass the limit.
    if (!job.Inputs.empty() && total + read.Holes.size() > static_cast<std::size_t>(HoleLimit)) {
        const ListedHole& passing = read.Holes[static_cast<std::size_t>(HoleLimit) - total];
        error = read.Name + ":" + std::to_string(passing.Line) + ": more than " + std::to_string(HoleLimit) +
                " holes, the most a job can drill (the inputs together)";
        return false;
    }
    job.Inputs.push_back(std::move(read));
    return true;
}

// The inputs together have holes: each input without any is a note;
// where none has any, the first one's reason is the error (or, where none
// may have any, a note).
bool SomeHoles(JobInputs& job, bool noneAllowed, std::string& error)
{
    // Slots count as well, so an input of slots alone is enough for a job.
    const bool some = std::any_of(job.Inputs.begin(), job.Inputs.end(),
                                  [](const ReadInput& input) { return !input.Holes.empty() || !input.Slots.empty(); });
    for (const ReadInput& input : job.Inputs) {
        if (input.NoHoles.empty()) {
            continue;
        }
        if (!some && noneAllowed) {
            job.Notes.push_back(input.NoHoles);
            continue;
        }
        if (!some) {
            error = input.NoHoles + (job.Inputs.size() > 1 ? ", nor do the other inputs" : "");
            return false;
        }
        job.Notes.push_back(input.NoHoles + "; the job drills the other inputs' holes");
    }
    return true;
}

} // namespace

std::vector<JobInput> JobInputs::Views() const
{
    std::vector<JobInput> views;
    for (const ReadInput& input : Inputs) {
        views.push_back({input.Name, input.Holes, input.MillimetresAssumed});
    }
    return views;
}

// The first line that is neither blank nor a '#' comment decides alone: "M48" or "%" gives true,
// "1.5,2,0.8" or "x,y,diameter" false. Text without such a line gives false, so an empty file is
// read as a hole list.
bool LooksLikeDrillFile(std::string_view first)
{
    excellon::LineReader lines(WithoutByteOrderMark(first));
    int number = 0;
    std::string_view line;
    while (lines.NextRaw(number, line)) {
        line = excellon::Trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        return line[0] == '%' || line[0] == ';' || CodeAndNumber(line, "TXYMGRN") || StartsWithWord(line, "INCH") ||
               StartsWithWord(line, "METRIC") || StartsWithWord(line, "FMAT") || StartsWithWord(line, "ICI") ||
               StartsWithWord(line, "VER,") || StartsWithWord(line, "R,");
    }
    return false;
}

// Returns the message only where the whole text parses as a hole list with at least one hole,
// otherwise an empty string. Millimetres serve as well as inches here, as the holes read are
// thrown away.
std::string HoleListGiven(const std::string& text, const std::string& name, const std::string& run)
{
    const std::string_view first = std::string_view(text).substr(0, FirstBlock);
    HoleList list;
    std::string error;
    if (LooksLikeDrillFile(first) || LooksLikeTape(first) ||
        !ParseHoleList(text, name, LengthUnit::Millimetre, list, error)) {
        return {};
    }
    return name + ": a hole list, not a drill program: " + run;
}

bool ReadJobInputs(const std::vector<std::string>& paths, const InputOptions& options, JobInputs& job,
                   std::string& error)
{
    // Starts from an empty job, since the hole total and the test for a first input in ReadOne
    // count what is already in it.
    job = JobInputs{};
    if (!NamedOnce(paths, error)) {
        return false;
    }
    for (const std::string& path : paths) {
        if (!ReadOne(path, options, job, error)) {
            return false;
        }
    }
    return SomeHoles(job, options.NoneAllowed, error);
}

std::string InputsReport(const JobInputs& job)
{
    std::string text;
    for (const ReadInput& input : job.Inputs) {
        // Only the first input spells out the noun: "1 hole from a.drl (drill file), 30 from b.csv
        // (hole list)".
        text += (text.empty() ? "" : ", ") + std::to_string(input.Holes.size()) +
                (!text.empty()             ? " from "
                 : input.Holes.size() == 1 ? " hole from "
                                           : " holes from ") +
                input.Name + (input.DrillFile ? " (drill file)" : " (hole list)");
    }
    return text;
}

} // namespace tarvolk
