// The temporary files beside a target: their names, the ones already there,
// and writing one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/tarvolk/files/OutputTargets.h"

namespace tarvolk::files {

// A fresh name `.NAME.XXXXXXXXXXXX.tmp` beside path (NAME cut to fit).
std::string TemporaryBeside(const std::string& path);
// The temporary files of that form beside path that are there now.
std::vector<std::string> TemporariesBeside(const std::string& path);

// Every byte, through short writes and interruptions; errno on failure.
bool WriteAll(int fd, std::string_view bytes);
// The target's bytes in a new temporary file beside it, on disk and closed;
// removed on any failure.
bool WriteTemporary(Target& target, std::string& error);

} // namespace tarvolk::files
