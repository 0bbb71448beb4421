// The library loaded with dlopen; the program's own path from /proc.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "hostkit/HostPlatform.h"

namespace hostkit {

namespace platform {

std::string ProgramDirectory()
{
    char path[PATH_MAX] = {};
    // readlink adds no terminator and returns -1 on failure, so the string is built from the
    // length, and a failure gives an empty one.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string full(path, length > 0 ? static_cast<std::size_t>(length) : 0U);
    const std::string::size_type slash = full.find_last_of('/');
    // "/opt/app/host" gives "/opt/app"; "/host" gives an empty string, which still joins correctly
    // with the separator.
    return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

char PathSeparator() { return '/'; }

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string LibraryPathWhenNotBeside(const std::string& beside)
{
    // Tests only that the file exists, not that it can be loaded.
    return access(beside.c_str(), F_OK) == 0 ? beside : std::string(LibraryFileName());
}

void* OpenLibrary(const std::string& path, std::string& error)
{
    // RTLD_NOW makes unresolved functions fail here instead of at a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Read once and kept, since dlerror clears its message when called.
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason");
    }
    return handle;
}

void* FindExport(void* handle, const char* name) { return dlsym(handle, name); }

void CloseLibrary(void* handle) { dlclose(handle); }

} // namespace platform
} // namespace hostkit
