/*
 * Opens a path or standard input and hands on its bytes in blocks of up to 64 KiB, each appended
 * to the caller's string. The descriptor stays with the object until the end of the input, a read
 * error or destruction. After an end or an error Fd_ is -1, so a further ReadMore returns false
 * without touching the system.
 */
#include "tools/tarvolk/files/InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>

#include "tools/tarvolk/files/FileSystem.h"

namespace tarvolk {

using namespace files;

InputFile::~InputFile()
{
    // Descriptor 0 is standard input, which is not ours to close; -1 means that nothing is open.
    if (Fd_ > 0) {
        CloseFile(Fd_);
    }
}

bool InputFile::Open(const std::string& path, std::string& error)
{
    Path_ = path;
    if (path != "-" && KindOf(path) == Kind::Directory) {
        error = path + ": cannot read: " + std::strerror(EISDIR);
        return false;
    }
    BinaryStandardStreams();
    Fd_ = path == "-" ? 0 : OpenExisting(path, O_RDONLY);
    if (Fd_ < 0) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    SizeHint_ = Fd_ != 0 ? RegularSize(Fd_) : 0;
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
