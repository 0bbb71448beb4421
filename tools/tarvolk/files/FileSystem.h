// The few file operations that whole-or-nothing writing and reading need,
// one small implementation per system (posix/, win32/). Paths are UTF-8 on
// both: Windows gets them through its wide calls, so a name in any language
// opens. File descriptors of the C run time on both; errno carries the
// reason, except where a function says it gives the reason itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvolk::files {

// The characters that end a folder in a path.
extern const char* const Separators;

// Whether path names its place from the root (/x; on Windows also \x and
// C:x), not from the current folder.
bool IsAbsolutePath(const std::string& path);
// path named from the root: from the current folder where it is not; as it
// is where the current folder cannot be found.
std::string AbsolutePath(const std::string& path);

enum class Kind { Missing, Regular, Directory, Special };
// A device or a pipe is Special (NUL and CON too, which stat does not tell of).
Kind KindOf(const std::string& path);

// A new file, created exclusively: an existing name (a link included) is never opened.
int OpenExclusive(const std::string& path);
int OpenExisting(const std::string& path, int flags);
int WriteSome(int fd, const char* data, std::size_t size);
int ReadSome(int fd, char* data, std::size_t size);
// Every byte on disk.
int Flush(int fd);
int CloseFile(int fd);
// The size of an open regular file; 0 for anything else.
std::size_t RegularSize(int fd);
int RemoveFile(const std::string& path);
int ProcessNumber();

// The permissions of target (the mode; on Windows the attributes that have
// a meaning for a copy) given to its successor, temporary, open as fd.
void KeepPermissions(const std::string& target, int fd, const std::string& temporary);
// Why the existing file target, in folder, may not be replaced, with what
// to do; empty when it may. A write-protected file is never replaced (see
// WholeFile.h).
std::string ReplaceRefusal(const std::string& target, const std::string& folder);
// 0 when a file can be made in folder, otherwise the errno why not.
int FolderProblem(const std::string& folder);
// Whether folder takes a file of this name (its length).
bool NameFits(const std::string& folder, const std::string& name);
// The longest name folder takes, in bytes.
std::size_t LongestName(const std::string& folder);
// The names in folder; empty when it cannot be read.
std::vector<std::string> FolderNames(const std::string& folder);

// Renames from over to; reason says why not and what to do.
bool Replace(const std::string& from, const std::string& to, std::string& reason);
// Renames from to a name that must not exist yet.
bool MoveAside(const std::string& from, const std::string& to, std::string& reason);
// Volume and file number, so that links and other spellings of a path count as one file.
bool FileKey(const std::string& path, uint64_t& volume, uint64_t& index);
// Whether the system takes a and b, neither of which exists yet, for one
// name: one folder (by FileKey, where it exists) and one name in it as the
// system compares names. The path is first made what the system makes of
// it: from the root, with "." and ".." taken out; on Windows as
// GetFullPathNameW gives it (trailing dots and spaces dropped), and names
// compared without case.
bool SameNewName(const std::string& a, const std::string& b);
// The file a link leads to, so that it is replaced and the link stays;
// false for a link to nothing.
bool FinalPath(const std::string& path, std::string& final);
// The descriptor a stream's name stands for (/dev/stdout, /dev/fd/3,
// /proc/self/fd/3, or a link to one of them); -1 for any other name.
int StreamNumber(const std::string& path);

// The device Windows takes a name with an extension for (AUX for aux.exc,
// COM9 for com9.drl, the device present or not), where it does: no file
// of that name can be made there. Empty for every other name, and on POSIX.
std::string DeviceOfName(const std::string& path);

// While held, the signals that stop a run (Ctrl+C on Windows) wait, so that
// none falls between the renames of outputs written together.
void HoldStopSignals(bool hold);
// Past a file-size limit a write fails with EFBIG instead of the process dying half-way.
void IgnoreFileSizeSignal();
void BinaryStandardStreams();

} // namespace tarvolk::files
