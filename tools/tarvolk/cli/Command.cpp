#include "tools/tarvolk/cli/Command.h"

#include <algorithm>
#include <cstdio>

#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/files/CommandText.h"
#include "tools/tarvolk/files/PrintableName.h"

namespace tarvolk {

int Fail(const std::string& message, int code)
{
    Note(message);
    return code;
}

// UTF-8 bytes, or the characters themselves in a Windows console. A name
// in a message is the user's: its control bytes are shown escaped, a line
// at a time, so that no name moves the cursor or rewrites the terminal.
void Note(const std::string& message)
{
    std::string text;
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        text += "tarvolk: " + PrintableName(std::string_view(message).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    PrintText(stderr, text);
}

void NoteAll(const std::vector<std::string>& messages)
{
    for (const std::string& message : messages) {
        Note(message);
    }
}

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

bool ApplyParamFlags(Session& session, const ParamFlags& flags, std::string& error)
{
    std::vector<hostkit::ParamSetting> settings;
    if (!CollectSettings(flags, settings, error)) {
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
