#include "tools/tarvolk/files/FileSystem.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvolk::files {

const char* const Separators = "/";
int OpenExclusive(const std::string& path)
{
    // O_EXCL with O_CREAT never opens an existing name, a link included.
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}
int OpenExisting(const std::string& path, int flags) { return open(path.c_str(), flags | O_NOCTTY | O_CLOEXEC); }
int WriteSome(int fd, const char* data, std::size_t size) { return static_cast<int>(write(fd, data, size)); }
int ReadSome(int fd, char* data, std::size_t size) { return static_cast<int>(read(fd, data, size)); }
int Flush(int fd) { return fsync(fd); }
int CloseFile(int fd) { return close(fd); }
void KeepMode(int fd, unsigned mode) { static_cast<void>(fchmod(fd, static_cast<mode_t>(mode))); }
int ProcessNumber() { return static_cast<int>(getpid()); }

bool Replace(const std::string& from, const std::string& to, std::string& reason)
{
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    reason = std::strerror(errno);
    return false;
}

bool FileKey(const std::string& path, uint64_t& volume, uint64_t& index)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    volume = static_cast<uint64_t>(status.st_dev);
    index = static_cast<uint64_t>(status.st_ino);
    return true;
}

bool FinalPath(const std::string& path, std::string& final, bool& dangling)
{
    struct stat link {};
    final = path;
    dangling = false;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return true;
    }
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        dangling = true;
        return false;
    }
    final = resolved;
    return true;
}

bool IsDevice(const std::string& /*path*/) { return false; } // stat tells

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
void BinaryStandardStreams() {}

} // namespace tarvolk::files
