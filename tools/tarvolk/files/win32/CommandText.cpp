/*
 * Keeps text in UTF-8 inside the program and turns it from and to the UTF-16 of Windows for
 * arguments and console output.
 */
#include "tools/tarvolk/files/CommandText.h"

#include <io.h>
#include <windows.h>

#include <shellapi.h> // after windows.h, whose types it uses

#include "hostkit/WideText.h"

namespace tarvolk {

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    // argv went through the active code page, which loses characters it lacks; the wide command
    // line still has them.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(hostkit::Utf8Text(wide[i]));
    }
    LocalFree(static_cast<HLOCAL>(wide));
    return arguments;
}

bool PrintText(std::FILE* stream, const std::string& text)
{
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which gets the bytes unchanged.
    if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == 0) {
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    }
    std::fflush(stream); // what went through the stream before stays before
    const std::wstring wide = hostkit::WideText(text);
    DWORD written = 0;
    // Both counts are in UTF-16 units, not in bytes of text.
    return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0 &&
           written == wide.size();
}

} // namespace tarvolk
