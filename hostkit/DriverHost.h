// What every host of ours (the tests, the tarvolk command, the benchmark)
// needs to drive the library as a CAD host does: load it at run time, find
// the eight exports, and survive the driver's one error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tarvolk.h"

namespace hostkit {

struct DriverApi {
    TarvolkGetDescrPtr440Fn GetDescrPtr440 = nullptr;
    TarvolkGetParamPtrFn GetParamPtr = nullptr;
    TarvolkSetParamValueFn SetParamValue = nullptr;
    TarvolkOpenEquipFn OpenEquip = nullptr;
    TarvolkOpenLayerFn OpenLayer = nullptr;
    TarvolkCommentFn Comment = nullptr;
    TarvolkDrillHoleFn DrillHole = nullptr;
    TarvolkCloseEquipFn CloseEquip = nullptr;
    void* Handle = nullptr;
};

// The library's file name on this platform: Tarvolk.dll, or the soname
// (libTarvolk.so.1) that a Linux host loads at run time.
const char* LibraryFileName();

// The library beside the running program, or $TARVOLK_LIBRARY when set; on
// Linux, when none is beside it, the soname for the loader to search.
std::string DefaultLibraryPath();

// Loads the library and resolves all eight exports. On failure returns false
// and says why in error.
bool LoadDriver(const std::string& path, DriverApi& api, std::string& error);
void UnloadDriver(DriverApi& api);

// The driver's error as the host saw it.
struct DriverError {
    bool Raised = false;
    uint32_t Code = 0;
    uint32_t Flags = 0;
    uint32_t ParameterCount = 0;
    uintptr_t Parameters[TARVOLK_EXCEPTION_PARAMETERS] = {};
    int32_t ErrorNumber = 0;
    std::string Message;
};

// Runs work; if a driver call inside it raises the driver's error, work ends
// there and the error is returned. On Windows work runs on a thread of its
// own, which a vectored handler ends when the structured exception comes.
DriverError RunCatchingDriverError(const std::function<void()>& work);

} // namespace hostkit
