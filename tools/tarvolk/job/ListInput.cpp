/*
 * Opens the inputs of a job under one byte limit and tells a real end of text from an early one.
 * ReadDrillFileText reads to the end first and only then asks DrillInputProblem, since errors show
 * up while reading.
 */
#include "tools/tarvolk/job/ListInput.h"

namespace tarvolk {

bool OpenList(TextInput& input, const std::string& path, std::string& error)
{
    return input.Open(SourceOf(path, MostListBytes), error);
}

std::string DrillInputProblem(const TextInput& input)
{
    if (!input.Error().empty()) {
        return input.Error();
    }
    return input.Stopped() ? input.Name() + ": " + PastMostBytes(MostListBytes) +
                                 " without its end; no drill file of a job is that long"
                           : "";
}

bool ReadDrillFileText(const std::string& path, std::string& text, std::string& error)
{
    TextInput input;
    if (!OpenList(input, path, error)) {
        return false;
    }
    text.clear();
    ReadRest(input, text);
    error = DrillInputProblem(input);
    return error.empty();
}

bool ParseInputLines(TextInput& input, std::string& text, const std::function<bool(excellon::LineReader&)>& parse,
                     std::string& error)
{
    // The reader fetches more text from input as parse asks for lines, so a read can fail halfway
    // through parse.
    excellon::LineReader lines(text, [&input](std::string& more) { return input.More(more); });
    const bool parsed = parse(lines);
    // Tested before parsed, because lines cut short may still parse well.
    if (!input.Error().empty()) {
        error = input.Error();
        return false;
    }
    return parsed;
}

} // namespace tarvolk
