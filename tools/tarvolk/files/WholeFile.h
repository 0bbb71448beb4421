// Writing a result so that it appears whole or not at all, and reading an
// input whole.
//
// The rules for an output path:
// - "-" is standard output; a device or a FIFO is written directly (it is
//   never replaced by a regular file);
// - a regular file, or a name not yet taken, is written to a temporary file
//   created exclusively beside it (an existing name, a planted link
//   included, is never opened), then renamed over it once every byte is on
//   disk; a replaced file keeps its permissions;
// - a link named as the output is followed: the file it points to is
//   replaced and the link stays; a link to nothing is refused;
// - a directory, and a file that is one of the inputs, are refused.
// On any failure the old file is as it was, no temporary file is left, and
// the error gives the system's reason ("File too large", "No space left on
// device").
#pragma once

#include <string>
#include <vector>

namespace tarvolk {

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// The same, refusing a path that names one of inputs.
bool WriteWholeFile(const std::string& path, const std::string& bytes, const std::vector<std::string>& inputs,
                    std::string& error);

// Whether a and b are the same existing file (by device and file number,
// so links and other spellings of a path count as the same).
bool SameFile(const std::string& a, const std::string& b);

// The whole content of a file ("-" is standard input); a directory is an
// error.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

} // namespace tarvolk
