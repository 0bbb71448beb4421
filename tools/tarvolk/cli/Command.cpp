#include "tools/tarvolk/cli/Command.h"

#include <cstdio>

#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/files/CommandText.h"

namespace tarvolk {

int Fail(const std::string& message, int code)
{
    Note(message);
    return code;
}

// UTF-8 bytes, or the characters themselves in a Windows console.
void Note(const std::string& message) { PrintText(stderr, "tarvolk: " + message + "\n"); }

std::string DefaultOutput(const std::string& input, const std::string& extension)
{
    if (input == "-") {
        return input; // a filter: standard input to standard output, never a file named "-.csv"
    }
    const std::string::size_type slash = input.find_last_of("/\\");
    const std::string::size_type dot = input.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? input.substr(0, dot) : input) + extension;
}

std::string Destination(const std::string& path) { return path == "-" ? "standard output" : path; }

bool ApplyParamFlags(Session& session, const ParamFlags& flags, std::string& error)
{
    std::vector<hostkit::ParamSetting> settings;
    if (!CollectSettings(flags, session.Options, settings, error)) {
        return false;
    }
    for (const hostkit::ParamSetting& setting : settings) {
        session.Api.SetParamValue(setting.Index, setting.Value);
    }
    return true;
}

void AddLibraryOption(CLI::App& app)
{
    app.add_option("--library", CLI::callback_t{},
                   "the driver library (default: beside this program, or $TARVOLK_LIBRARY)")
        ->type_name("PATH")
        ->expected(1)
        ->configurable(false); // loaded before any profile is read
}

} // namespace tarvolk
