#include "tools/tarvolk/files/InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#include "tools/tarvolk/files/FileSystem.h"

namespace tarvolk {

using namespace files;

InputFile::~InputFile()
{
    if (Fd_ > 0) {
        CloseFile(Fd_);
    }
}

bool InputFile::Open(const std::string& path, std::string& error)
{
    Path_ = path;
    struct stat status {};
    if (path != "-" && stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == S_IFDIR) {
        error = path + ": cannot read: " + std::strerror(EISDIR);
        return false;
    }
    BinaryStandardStreams();
    Fd_ = path == "-" ? 0 : OpenExisting(path, O_RDONLY);
    if (Fd_ < 0) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    if (Fd_ != 0 && fstat(Fd_, &status) == 0 && (status.st_mode & S_IFMT) == S_IFREG && status.st_size > 0) {
        SizeHint_ = static_cast<std::size_t>(status.st_size);
    }
    return true;
}

bool InputFile::ReadMore(std::string& text)
{
    if (Fd_ < 0) {
        return false;
    }
    char block[65536];
    for (;;) {
        const int got = ReadSome(Fd_, block, sizeof block);
        if (got > 0) {
            text.append(block, static_cast<std::size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Error_ = Path_ + ": cannot read: " + std::strerror(errno);
        }
        if (Fd_ > 0) {
            CloseFile(Fd_);
        }
        Fd_ = -1;
        return false;
    }
}

} // namespace tarvolk
