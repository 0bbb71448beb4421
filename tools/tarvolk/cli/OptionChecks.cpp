#include "tools/tarvolk/cli/OptionChecks.h"

#include <utility>

#include "tools/tarvolk/files/FileSystem.h"
#include "tools/tarvolk/files/TextInput.h"

namespace tarvolk {
namespace {

// The message without the option's name, which CLI11 puts before it.
std::string WithoutName(const std::string& error)
{
    const std::string::size_type space = error.find(' ');
    return error.rfind("--", 0) == 0 && space != std::string::npos ? error.substr(space + 1) : error;
}

} // namespace

CLI::Validator Checked(std::function<bool(const std::string& text, std::string& error)> accepts)
{
    return {[accepts = std::move(accepts)](std::string& text) {
                std::string error;
                if (accepts(text, error)) {
                    return std::string();
                }
                return WithoutName(error);
            },
            ""};
}

void Refuse(const std::string& error)
{
    const std::string::size_type space = error.find(' ');
    throw CLI::ValidationError(error.substr(0, space), WithoutName(error));
}

namespace {

// Whether text begins as our reports do: an object whose first keys are
// "version" and "command" (another program's JSON, a project file, is not
// ours to replace).
bool BeginsAsOurReport(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return true; // nothing to lose
    }
    const std::size_t version = text.find("\"version\"", first);
    const std::size_t command = text.find("\"command\"", first);
    return text[first] == '{' && version != std::string::npos && command != std::string::npos && version < command &&
           text.find_first_not_of(" \t\r\n", first + 1) == version;
}

} // namespace

bool JsonFileReplaceable(const std::string& path, std::string& error)
{
    if (path == "-" || files::KindOf(path) != files::Kind::Regular) {
        return true; // nothing there, or a device; a folder is refused as any output's is
    }
    TextInput input;
    std::string text;
    if (!input.Open(SourceOf(path, 4096), error)) {
        return false;
    }
    while (text.find("\"command\"") == std::string::npos && input.More(text)) {
    }
    if (BeginsAsOurReport(text)) {
        return true;
    }
    error = path + ": is there and is no report of ours: --json replaces only an earlier report (name another "
                   "file for it)";
    return false;
}

CLI::Option* AddJsonOption(CLI::App& app, std::string& path, const std::string& help)
{
    return app
        .add_option_function<std::string>(
            "--json", [&path](const std::string& text) { path = text.empty() ? "-" : text; }, help)
        ->type_name("FILE")
        ->expected(0, 1)
        ->configurable(false); // a job's file, never a profile's
}

} // namespace tarvolk
