#include "hostkit/DriverHost.h"

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace hostkit {
namespace {

template <typename Fn> bool Resolve(void* handle, const char* name, Fn& fn, std::string& error)
{
#if defined(_WIN32)
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle), name);
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
#else
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
#endif
    if (fn == nullptr) {
        error = std::string("the library has no export ") + name;
        return false;
    }
    return true;
}

std::string ProgramDirectory()
{
#if defined(_WIN32)
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full(path, length);
    const std::string::size_type slash = full.find_last_of("\\/");
#else
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string full(path, length > 0 ? static_cast<std::size_t>(length) : 0U);
    const std::string::size_type slash = full.find_last_of('/');
#endif
    return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

void FillError(DriverError& error, uint32_t code, uint32_t flags, uint32_t count, const uintptr_t* parameters)
{
    error.Raised = true;
    error.Code = code;
    error.Flags = flags;
    error.ParameterCount = count;
    for (uint32_t i = 0; i < count && i < TARVOLK_EXCEPTION_PARAMETERS; ++i) {
        error.Parameters[i] = parameters[i];
    }
    const auto* object = reinterpret_cast<const TarvolkError*>(error.Parameters[TARVOLK_EXC_ERROR]);
    if (code == TARVOLK_EXCEPTION_CODE && object != nullptr) {
        error.ErrorNumber = object->ErrorNumber;
        error.Message = object->Message != nullptr ? object->Message : "";
    }
}

#if defined(_WIN32)
struct GuardedRun {
    const std::function<void()>* Work;
    DWORD ThreadId;
    DriverError Error;
};

GuardedRun* ActiveRun = nullptr;

LONG CALLBACK EndThreadOnDriverError(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (ActiveRun == nullptr || record->ExceptionCode != TARVOLK_EXCEPTION_CODE ||
        GetCurrentThreadId() != ActiveRun->ThreadId) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    FillError(ActiveRun->Error, record->ExceptionCode, record->ExceptionFlags, record->NumberParameters,
              reinterpret_cast<const uintptr_t*>(record->ExceptionInformation));
    ExitThread(1); // the exception cannot be continued: the work ends here
}

DWORD WINAPI RunWork(LPVOID parameter)
{
    auto* run = static_cast<GuardedRun*>(parameter);
    (*run->Work)();
    return 0;
}
#endif

} // namespace

const char* LibraryFileName()
{
    return TARVOLK_LIBRARY_FILE; // the DLL's name, or the Linux soname: set by the build
}

std::string DefaultLibraryPath()
{
    const char* overridden = std::getenv("TARVOLK_LIBRARY");
    if (overridden != nullptr && overridden[0] != '\0') {
        return overridden;
    }
#if defined(_WIN32)
    return ProgramDirectory() + "\\" + LibraryFileName();
#else
    // Installed, the library is not beside the command but in the library
    // directory: the bare soname lets the loader find it through the
    // program's run path and the system's search list.
    std::string beside = ProgramDirectory() + "/" + LibraryFileName();
    return access(beside.c_str(), F_OK) == 0 ? beside : std::string(LibraryFileName());
#endif
}

bool LoadDriver(const std::string& path, DriverApi& api, std::string& error)
{
    api = DriverApi{};
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    void* handle = module;
#else
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason");
        return false;
    }
#endif
    api.Handle = handle;
    const bool resolved =
        Resolve(handle, "GetDescrPtr440", api.GetDescrPtr440, error) &&
        Resolve(handle, "GetParamPtr", api.GetParamPtr, error) &&
        Resolve(handle, "SetParamValue", api.SetParamValue, error) &&
        Resolve(handle, "OpenEquip", api.OpenEquip, error) && Resolve(handle, "OpenLayer", api.OpenLayer, error) &&
        Resolve(handle, "Comment", api.Comment, error) && Resolve(handle, "DrillHole", api.DrillHole, error) &&
        Resolve(handle, "CloseEquip", api.CloseEquip, error);
    if (!resolved) {
        UnloadDriver(api);
    }
    return resolved;
}

void UnloadDriver(DriverApi& api)
{
    if (api.Handle != nullptr) {
#if defined(_WIN32)
        FreeLibrary(static_cast<HMODULE>(api.Handle));
#else
        dlclose(api.Handle);
#endif
    }
    api = DriverApi{};
}

DriverError RunCatchingDriverError(const std::function<void()>& work)
{
#if defined(_WIN32)
    GuardedRun run{&work, 0, DriverError{}};
    PVOID handler = AddVectoredExceptionHandler(1, EndThreadOnDriverError);
    ActiveRun = &run;
    HANDLE thread = CreateThread(nullptr, 0, RunWork, &run, CREATE_SUSPENDED, &run.ThreadId);
    if (thread != nullptr) {
        ResumeThread(thread);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    } else {
        work(); // no thread to be had: run unguarded rather than not at all
    }
    ActiveRun = nullptr;
    RemoveVectoredExceptionHandler(handler);
    return run.Error;
#else
    DriverError error;
    try {
        work();
    } catch (const TarvolkException& exception) {
        FillError(error, exception.ExceptionCode, exception.ExceptionFlags, exception.NumberParameters,
                  exception.ExceptionInformation);
    }
    return error;
#endif
}

} // namespace hostkit
