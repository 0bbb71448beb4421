#include "tools/tarvolk/files/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include "hostkit/SystemError.h"

namespace tarvolk::files {

const char* const Separators = "/\\";
int OpenExclusive(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
int OpenExisting(const std::string& path, int flags) { return _open(path.c_str(), flags | _O_BINARY); }
int WriteSome(int fd, const char* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(size < (1U << 30) ? size : (1U << 30)));
}
int ReadSome(int fd, char* data, std::size_t size) { return _read(fd, data, static_cast<unsigned>(size)); }
int Flush(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
void KeepMode(int /*fd*/, unsigned /*mode*/) {}
int ProcessNumber() { return _getpid(); }

namespace {

std::string SystemReason(DWORD code)
{
    const std::string reason = hostkit::SystemErrorText(code);
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

} // namespace

bool Replace(const std::string& from, const std::string& to, std::string& reason)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return true;
    }
    reason = SystemReason(GetLastError());
    return false;
}

// Volume and file number: Windows has no inode in stat.
bool FileKey(const std::string& path, uint64_t& volume, uint64_t& index)
{
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    volume = info.dwVolumeSerialNumber;
    index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return known;
}

// Follows no links: Windows programs name the file itself.
bool FinalPath(const std::string& path, std::string& final, bool& dangling)
{
    final = path;
    dangling = false;
    return true;
}

// NUL, CON, COM1 and named pipes have no place in stat's answer.
bool IsDevice(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

void IgnoreFileSizeSignal() {}
void BinaryStandardStreams()
{
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
}

} // namespace tarvolk::files
