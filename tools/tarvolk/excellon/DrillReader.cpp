/*
 * Makes one reading of drill text: each line is cleaned, parsed into an event and applied to a
 * Machine, which fills file and result as it goes. A strict pass that meets a line ours never has
 * returns true with ForeignLine and ForeignCode set. False means a line could not be followed, or
 * an open path not closed. Read is set only once the whole text has been followed.
 */
#include "tools/tarvolk/excellon/DrillReader.h"

#include <algorithm>

#include "tools/tarvolk/excellon/DrillMachine.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"

namespace tarvolk::excellon {
namespace {

std::string Where(const std::string& name, int line, std::string_view code)
{
    return name + ":" + std::to_string(line) + ": '" + Printable(code) + "': ";
}

} // namespace

bool ReadPass(LineReader& lines, const std::string& name, const PassOptions& options, DrillFile& file,
              PassResult& result, std::string& error)
{
    file = DrillFile{};
    file.Step = StepOf(options.Format);
    file.Hits.reserve(std::min(options.HolesExpected, static_cast<std::size_t>(HoleLimit)));
    result = PassResult{};
    // Built after both resets: its constructor may already set result.Units.
    Machine machine(options, file, result);
    Line line;
    std::string cleaned;
    Event event;
    std::string why;
    const bool usualAhead = options.Strict && options.UsualLinesAhead;
    for (;;) {
        if (usualAhead) {
            // Runs before each Next, which then fetches the line that needs the general path.
            machine.TakeUsualLines(lines);
        }
        if (!lines.Next(line)) {
            break;
        }
        const std::string_view code = CleanCode(line.Code, cleaned);
        if (machine.Ended()) {
            // A program of ours may end in its tool statistics; another writer's text after its end is not read.
            const bool statistics = code.substr(0, 3) == "M47";
            if (options.Strict && !code.empty() && !statistics) {
                result.ForeignLine = line.Number;
                result.ForeignCode = std::string(line.Code);
                return true;
            }
            result.LinesAfterEnd += !code.empty() && !statistics ? 1 : 0;
            continue;
        }
        machine.SetLine(line.Number);
        if (!line.Comment.empty()) {
            // Before the code, so units or digits named in a comment already apply to its own
            // line.
            machine.OnComment(line.Comment);
        }
        why.clear();
        if (!ParseCode(code, event, why) || !machine.Apply(event, why)) {
            // Asked first, since NotOurs() leaves why unset.
            if (machine.IsForeign()) {
                result.ForeignLine = line.Number;
                result.ForeignCode = std::string(line.Code);
                return true;
            }
            error = Where(name, line.Number, line.Code) + why;
            return false;
        }
        if (options.Strict && !line.Comment.empty()) {
            result.ForeignLine = line.Number; // our programs have no comments
            result.ForeignCode = std::string(line.Code) + ";" + std::string(line.Comment);
            return true;
        }
    }
    if (!machine.Finish(why)) {
        error = name + ": " + why;
        return false;
    }
    result.Read = true;
    return true;
}

} // namespace tarvolk::excellon
