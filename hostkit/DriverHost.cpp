/*
 * Turns a library file into a filled DriverApi and back, and copies the fields of a raised driver
 * exception into a DriverError. Loading is all or nothing: LoadDriver leaves either every entry
 * point set or an empty DriverApi with the reason in error.
 */
#include "hostkit/DriverHost.h"

#include "hostkit/HostPlatform.h"

namespace hostkit {
namespace {

// The cast takes its type from the field passed as fn, so the compiler cannot notice a name paired
// with the wrong field.
template <typename Fn> bool Resolve(void* handle, const char* name, Fn& fn, std::string& error)
{
    fn = reinterpret_cast<Fn>(platform::FindExport(handle, name));
    if (fn == nullptr) {
        error = std::string("the library has no export ") + name;
        return false;
    }
    return true;
}

} // namespace

// The DLL's name, or the Linux soname: set by the build.
const char* LibraryFileName() { return TARVOLK_LIBRARY_FILE; }

std::string DefaultLibraryPath()
{
    // A variable that is set but empty counts as unset.
    if (std::string overridden = platform::EnvironmentValue("TARVOLK_LIBRARY"); !overridden.empty()) {
        return overridden;
    }
    return platform::LibraryPathWhenNotBeside(platform::ProgramDirectory() + platform::PathSeparator() +
                                              LibraryFileName());
}

bool LoadDriver(const std::string& path, DriverApi& api, std::string& error)
{
    // The reset forgets any handle already in api without closing it, so call UnloadDriver first
    // when reusing one.
    api = DriverApi{};
    void* handle = platform::OpenLibrary(path, error);
    if (handle == nullptr) {
        return false;
    }
    // Stored before the exports are resolved, because UnloadDriver closes the library through this
    // field when one is missing.
    api.Handle = handle;
    // The chain stops at the first missing export, so error names that one.
    const bool resolved =
        Resolve(handle, "GetDescrPtr440", api.GetDescrPtr440, error) &&
        Resolve(handle, "GetParamPtr", api.GetParamPtr, error) &&
        Resolve(handle, "SetParamValue", api.SetParamValue, error) &&
        Resolve(handle, "OpenEquip", api.OpenEquip, error) && Resolve(handle, "OpenLayer", api.OpenLayer, error) &&
        Resolve(handle, "Comment", api.Comment, error) && Resolve(handle, "DrillHole", api.DrillHole, error) &&
        Resolve(handle, "CloseEquip", api.CloseEquip, error);
    if (!resolved) {
        error = path + ": " + error;
        UnloadDriver(api);
    }
    return resolved;
}

void UnloadDriver(DriverApi& api)
{
    if (api.Handle != nullptr) {
        platform::CloseLibrary(api.Handle);
    }
    // Clearing the handle makes a second call do nothing.
    api = DriverApi{};
}

void FillDriverError(DriverError& error, uint32_t code, uint32_t flags, uint32_t count, const uintptr_t* parameters)
{
    error.Raised = true;
    error.Code = code;
    error.Flags = flags;
    error.ParameterCount = count;
    // ParameterCount keeps the count as raised, while the copy stops at the array's size; entries
    // past count stay as they were.
    for (uint32_t i = 0; i < count && i < TARVOLK_EXCEPTION_PARAMETERS; ++i) {
        error.Parameters[i] = parameters[i];
    }
    const auto* object = reinterpret_cast<const TarvolkError*>(error.Parameters[TARVOLK_EXC_ERROR]);
    // Only under the driver's own code is the parameter followed as an address; otherwise
    // ErrorNumber and Message keep their values.
    if (code == TARVOLK_EXCEPTION_CODE && object != nullptr) {
        error.ErrorNumber = object->ErrorNumber;
        error.Message = object->Message != nullptr ? object->Message : "";
    }
}

} // namespace hostkit
