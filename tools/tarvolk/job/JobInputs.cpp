#include "tools/tarvolk/job/JobInputs.h"

#include <cctype>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/files/InputFile.h"

namespace tarvolk {
namespace {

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
    const char next = line[1];
    return (next >= '0' && next <= '9') || next == '-' || next == '+' || next == '.';
}

// The whole input, read as far as it goes.
bool ReadAll(InputFile& file, std::string& bytes, std::string& error)
{
    while (file.ReadMore(bytes)) {
    }
    error = file.Error();
    return error.empty();
}

bool ReadOne(const std::string& path, const InputOptions& options, std::size_t index, JobInput& job, std::string& error)
{
    InputFile file;
    if (!file.Open(path, error)) {
        return false;
    }
    excellon::DrillInput input;
    input.Bytes.reserve(file.SizeHint());
    while (input.Bytes.size() < 4096 && file.ReadMore(input.Bytes)) {
    }
    const std::string name = path == "-" ? "<stdin>" : path;
    const bool drillFile = LooksLikeDrillFile(input.Bytes);
    std::vector<ListedHole> holes;
    if (drillFile) {
        input.More = [&file](std::string& text) { return file.ReadMore(text); };
        ImportResult imported;
        if (!ImportExcellon(input, name, imported, error, options.DrillFiles) || !file.Error().empty()) {
            error = file.Error().empty() ? error : file.Error();
            return false;
        }
        holes = std::move(imported.Holes);
        job.Notes.insert(job.Notes.end(), imported.Notes.begin(), imported.Notes.end());
    } else {
        HoleList list;
        if (!ReadAll(file, input.Bytes, error) || !ParseHoleList(input.Bytes, name, options.Unit, list, error)) {
            return false;
        }
        holes = std::move(list.Holes);
    }
    job.Inputs.push_back({name, drillFile, holes.size()});
    for (ListedHole& hole : holes) {
        if (!CheckOneMoreHole(job.Holes.size(), error)) {
            error = name + ":" + std::to_string(hole.Line) + ": " + error + (index > 0 ? " (the inputs together)" : "");
            return false;
        }
        hole.Source = static_cast<int>(index);
        job.Holes.push_back(hole);
    }
    return true;
}

} // namespace

std::string JobInput::Where(const ListedHole& hole) const
{
    const std::size_t source = static_cast<std::size_t>(hole.Source);
    return (source < Inputs.size() ? Inputs[source].Name : "?") + ":" + std::to_string(hole.Line);
}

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

bool ReadJobInputs(const std::vector<std::string>& paths, const InputOptions& options, JobInput& job,
                   std::string& error)
{
    job = JobInput{};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!ReadOne(paths[i], options, i, job, error)) {
            return false;
        }
    }
    return true;
}

std::string InputsReport(const JobInput& job)
{
    std::string text;
    for (const InputSummary& input : job.Inputs) {
        text += (text.empty() ? "" : ", ") + std::to_string(input.Holes) + (text.empty() ? " holes from " : " from ") +
                input.Name + (input.DrillFile ? " (drill file)" : " (hole list)");
    }
    return text;
}

} // namespace tarvolk
