// Writing a result so that it appears whole or not at all.
#pragma once

#include <string>

namespace tarvolk {

// Writes bytes to a temporary file beside path, then renames it over path;
// "-" writes to standard output.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// The whole content of a file ("-" is standard input).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

} // namespace tarvolk
