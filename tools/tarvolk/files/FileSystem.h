// The few file operations that whole-or-nothing writing and whole-file
// reading need, one small implementation per system (posix/, win32/). File
// descriptors of the C run time on both; errno carries the reason, except
// where a function says it gives the reason itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvolk::files {

// The characters that end a folder in a path.
extern const char* const Separators;

// A new file, created exclusively: an existing name (a link included) is never opened.
int OpenExclusive(const std::string& path);
int OpenExisting(const std::string& path, int flags);
int WriteSome(int fd, const char* data, std::size_t size);
int ReadSome(int fd, char* data, std::size_t size);
// Every byte on disk.
int Flush(int fd);
int CloseFile(int fd);
// The permissions of a replaced file, given to its successor.
void KeepMode(int fd, unsigned mode);
int ProcessNumber();
// Renames from over to; reason says why not.
bool Replace(const std::string& from, const std::string& to, std::string& reason);
// Volume and file number, so that links and other spellings of a path count as one file.
bool FileKey(const std::string& path, uint64_t& volume, uint64_t& index);
// The file a link leads to, so that it is replaced and the link stays.
bool FinalPath(const std::string& path, std::string& final, bool& dangling);
// A device or pipe that stat does not tell of.
bool IsDevice(const std::string& path);
// Past a file-size limit a write fails with EFBIG instead of the process dying half-way.
void IgnoreFileSizeSignal();
void BinaryStandardStreams();

} // namespace tarvolk::files
