// The library loaded with LoadLibrary; the program's own path from its module.
#include <windows.h>

#include "hostkit/HostPlatform.h"
#include "hostkit/SystemError.h"

namespace hostkit {

std::string SystemErrorText(unsigned long code)
{
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

namespace platform {

std::string ProgramDirectory()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string full(path, length);
    const std::string::size_type slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

std::string LibraryPathWhenNotBeside(const std::string& beside) { return beside; }

char PathSeparator() { return '\\'; }

void* OpenLibrary(const std::string& path, std::string& error)
{
    HMODULE module = LoadLibraryA(path.c_str());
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
