// The words every report uses for counts and for where a result went.
#pragma once

#include <cstddef>
#include <string>

namespace tarvolk {

// "1 hole", "2 holes".
std::string Counted(std::size_t count, const char* one, const char* many);
// How a result path is named in messages: "-" is standard output.
std::string Destination(const std::string& path);

} // namespace tarvolk
