// The library loaded with LoadLibrary; the program's own path from its module.
// Names and words go through the wide calls, so that a folder named in any
// language works.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "hostkit/HostPlatform.h"
#include "hostkit/SystemError.h"
#include "hostkit/WideText.h"

namespace hostkit {

std::string SystemErrorText(unsigned long code)
{
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text / sizeof text[0], nullptr);
    std::string message = Utf8Text(text, length);
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

namespace platform {

std::string ProgramDirectory()
{
    std::vector<wchar_t> path(32768); // the longest path Windows has
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    const std::string full = Utf8Text(path.data(), length);
    const std::string::size_type slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

std::string LibraryPathWhenNotBeside(const std::string& beside) { return beside; }

char PathSeparator() { return '\\'; }

std::string EnvironmentValue(const char* name)
{
    const wchar_t* value = _wgetenv(WideText(name).c_str());
    return value != nullptr ? Utf8Text(value) : std::string();
}

void* OpenLibrary(const std::string& path, std::string& error)
{
    // UTF-8, as every name of ours; a host's path that is not UTF-8 is in the
    // ANSI code page, as the C API took it before.
    HMODULE module = IsUtf8(path) ? LoadLibraryW(WideText(path).c_str()) : LoadLibraryA(path.c_str());
    if (module == nullptr) {
        const DWORD code = GetLastError();
        const std::string reason = SystemErrorText(code);
        error = "cannot load " + path + ": " + (reason.empty() ? "" : reason + " ") + "(error " + std::to_string(code) +
                ")";
    }
    return reinterpret_cast<void*>(module);
}

void* FindExport(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void CloseLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

} // namespace platform
} // namespace hostkit
