#include "tools/tarvolk/files/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>

#include "tools/tarvolk/files/FileSystem.h"
#include "tools/tarvolk/files/InputFile.h"

namespace tarvolk {
namespace {

using namespace files;

std::string Reason(int code) { return std::strerror(code); }

// Every byte, through short writes and interruptions; errno on failure.
bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int written = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

enum class Kind { Missing, Regular, Directory, Special };

Kind KindOf(const std::string& path, unsigned& mode)
{
    struct stat status {};
    if (IsDevice(path)) {
        return Kind::Special;
    }
    if (stat(path.c_str(), &status) != 0) {
        return Kind::Missing;
    }
    mode = static_cast<unsigned>(status.st_mode) & 07777U;
    if ((status.st_mode & S_IFMT) == S_IFREG) {
        return Kind::Regular;
    }
    return (status.st_mode & S_IFMT) == S_IFDIR ? Kind::Directory : Kind::Special;
}

// A name beside target that no one is likely to have taken; taken names are
// skipped, never opened.
std::string TemporaryName(const std::string& target)
{
    static std::mt19937_64 engine(std::random_device{}() ^
                                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                  static_cast<uint64_t>(ProcessNumber()));
    const std::string::size_type slash = target.find_last_of(Separators);
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char tag[24];
    std::snprintf(tag, sizeof tag, "%012llx", static_cast<unsigned long long>(engine() & 0xFFFFFFFFFFFFULL));
    return folder + "." + name + "." + tag + ".tmp";
}

bool WriteDirectly(int fd, const std::string& shown, const std::string& bytes, std::string& error)
{
    if (!WriteAll(fd, bytes)) {
        error = shown + ": cannot write: " + Reason(errno);
        return false;
    }
    return true;
}

bool WriteSpecial(const std::string& path, const std::string& bytes, std::string& error)
{
    const int fd = OpenExisting(path, O_WRONLY);
    if (fd < 0) {
        error = path + ": cannot open: " + Reason(errno);
        return false;
    }
    const bool written = WriteDirectly(fd, path, bytes, error);
    if (CloseFile(fd) != 0 && written) {
        error = path + ": cannot write: " + Reason(errno);
        return false;
    }
    return written;
}

// The temporary file, written, flushed and closed; removed on any failure.
bool WriteTemporary(const std::string& target, const std::string& bytes, bool keepMode, unsigned mode,
                    std::string& temporary, std::string& error)
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(target);
        fd = OpenExclusive(temporary);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = target + ": cannot create a file beside it: " + Reason(errno);
        return false;
    }
    if (keepMode) {
        KeepMode(fd, mode);
    }
    int failure = 0;
    if (!WriteAll(fd, bytes) || Flush(fd) != 0) {
        failure = errno;
    }
    if (CloseFile(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        error = target + ": cannot write: " + Reason(failure);
        std::remove(temporary.c_str());
    }
    return failure == 0;
}

bool WriteRegular(const std::string& path, const std::string& bytes, std::string& error)
{
    std::string target;
    bool dangling = false;
    if (!FinalPath(path, target, dangling)) {
        error = path + ": a link to a file that does not exist; remove it or name another output";
        return false;
    }
    unsigned mode = 0;
    const bool replacing = KindOf(target, mode) == Kind::Regular;
    std::string temporary;
    if (!WriteTemporary(target, bytes, replacing, mode, temporary, error)) {
        return false;
    }
    std::string reason;
    if (!Replace(temporary, target, reason)) {
        std::remove(temporary.c_str());
        error = path + ": cannot put the file in place: " + reason;
        return false;
    }
    return true;
}

} // namespace

bool SameFile(const std::string& a, const std::string& b)
{
    uint64_t volumeA = 0;
    uint64_t indexA = 0;
    uint64_t volumeB = 0;
    uint64_t indexB = 0;
    return a != "-" && b != "-" && FileKey(a, volumeA, indexA) && FileKey(b, volumeB, indexB) && volumeA == volumeB &&
           indexA == indexB;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, const std::vector<std::string>& inputs,
                    std::string& error)
{
    IgnoreFileSizeSignal();
    const auto input =
        std::find_if(inputs.begin(), inputs.end(), [&](const std::string& in) { return SameFile(path, in); });
    if (input != inputs.end()) {
        error = path + ": is the input " + *input + "; name another output";
        return false;
    }
    if (path == "-") {
        BinaryStandardStreams();
        std::fflush(stdout);
        return WriteDirectly(1, "standard output", bytes, error);
    }
    unsigned mode = 0;
    switch (KindOf(path, mode)) {
    case Kind::Directory:
        error = path + ": cannot write: " + Reason(EISDIR);
        return false;
    case Kind::Special:
        return WriteSpecial(path, bytes, error);
    default:
        return WriteRegular(path, bytes, error);
    }
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    return WriteWholeFile(path, bytes, {}, error);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error)
{
    bytes.clear();
    InputFile input;
    if (!input.Open(path, error)) {
        return false;
    }
    bytes.reserve(input.SizeHint()); // the readers work on the text in place
    while (input.ReadMore(bytes)) {
    }
    error = input.Error();
    return error.empty();
}

} // namespace tarvolk
