/*
 * Opens a file or standard input and hands out its bytes a block at a time, holding one descriptor
 * from Open until the end, a read error or destruction. The end and an error both return false
 * from ReadMore, so a caller tells them apart by Error().
 */
#include "tools/tarvolk/files/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>

#include "tools/tarvolk/files/FileSystem.h"

namespace tarvolk {

using namespace files;

TextSource SourceOf(const std::string& path, std::size_t mostBytes)
{
    TextSource source;
    source.Path = path;
    source.MostBytes = mostBytes;
    return source;
}

InputFile::~InputFile()
{
    // Leaves out both -1, nothing open, and 0, standard input, which is not this object's to
    // close.
    if (Fd_ > 0) {
        CloseFile(Fd_);
    }
}

std::string InputFile::Failed(const char* doing, int reason) const
{
    return Name_ + ": " + (Failing_.empty() ? std::string(doing) : Failing_) + ": " + std::strerror(reason);
}

bool InputFile::Open(const TextSource& source, std::string& error)
{
    const bool standard = source.Streams && source.Path == "-";
    Name_ = !source.Name.empty() ? source.Name : source.Path;
    Failing_ = source.Failing;
    // Asked before opening, since POSIX lets a directory be opened for reading and fails only at
    // the read.
    if (!standard && KindOf(source.Path) == Kind::Directory) {
        error = Failed("cannot read", EISDIR);
        return false;
    }
    if (source.Streams) {
        BinaryStandardStreams();
    }
    Fd_ = standard ? 0 : OpenExisting(source.Path, O_RDONLY);
    if (Fd_ < 0) {
        error = Failed("cannot open", errno);
        return false;
    }
    SizeHint_ = Fd_ != 0 ? RegularSize(Fd_) : 0;
    return true;
}

bool InputFile::ReadMore(std::string& text, std::size_t most)
{
    if (Fd_ < 0) {
        return false;
    }
    char block[BlockBytes];
    for (;;) {
        // A most of 0 would read nothing and be taken for the end.
        const int got = ReadSome(Fd_, block, std::min(most, sizeof block));
        if (got > 0) {
            text.append(block, static_cast<std::size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Error_ = Failed("cannot read", errno);
        }
        if (Fd_ > 0) {
            CloseFile(Fd_);
        }
        // Later calls return false at once, and the destructor does not close the descriptor
        // again.
        Fd_ = -1;
        return false;
    }
}

} // namespace tarvolk
