// What hostkit needs from the operating system, in one place: each platform
// has its own small implementation under hostkit/<platform>/, as the driver's
// own platform layer does.
#pragma once

#include <cstdint>
#include <string>

#include "hostkit/DriverHost.h"

namespace hostkit::platform {

// The directory of the running program, "." when it cannot be read.
std::string ProgramDirectory();
// What joins a directory and a file name here.
char PathSeparator();
// An environment variable's value ("" when unset), as UTF-8 on Windows too.
std::string EnvironmentValue(const char* name);

// The library to load when it is not beside the program: on Linux the bare
// soname, which the loader finds through the program's run path once
// installed; on Windows the path beside the program, which LoadLibrary
// searches first anyway.
std::string LibraryPathWhenNotBeside(const std::string& beside);

// A loaded library's handle, or nullptr with the reason in error.
void* OpenLibrary(const std::string& path, std::string& error);
void* FindExport(void* handle, const char* name);
void CloseLibrary(void* handle);

} // namespace hostkit::platform

namespace hostkit {

// The driver's error from the fields of the exception that carried it.
void FillDriverError(DriverError& error, uint32_t code, uint32_t flags, uint32_t count, const uintptr_t* parameters);

} // namespace hostkit
