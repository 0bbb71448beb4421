/*
 * Answers the questions that planning an output asks of a POSIX system (what a path is, whether it
 * may be replaced, whether two names are one file) and does the opens, writes and renames that
 * follow. Failures come back in the system's own terms: -1 with errno set, an errno value, or a
 * reason in words, so a caller must read errno before its next call. Most questions go through
 * stat, which follows links; lstat is used where the link itself matters. The one state kept
 * between calls is the signal mask in HoldStopSignals.
 */
#include "tools/tarvolk/files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvolk::files {
namespace {

// Whether the effective user may do what on path: the kernel's answer, but
// for root only the file's own bits count (root may write anything, so they
// are all that says what the owner meant).
int Access(const std::string& path, int what, const struct stat& status)
{
    // For root the kernel would allow nearly everything, so the mode decides: a file of mode 0444
    // gives EACCES, one of 0644 gives 0. Folders are exempt, and the result is an errno value with
    // 0 for allowed.
    if (geteuid() == 0) {
        return (what & W_OK) != 0 && (status.st_mode & 0222) == 0 && !S_ISDIR(status.st_mode) ? EACCES : 0;
    }
    // AT_EACCESS asks for the effective user, the one that opens and renames are judged by; plain
    // access() would ask for the real one.
    return faccessat(AT_FDCWD, path.c_str(), what, AT_EACCESS) == 0 ? 0 : errno;
}

// The descriptor that /dev/stdout, /dev/fd/N, /proc/self/fd/N (and
// /proc/PID/fd/N of this process) stand for; -1 for any other name.
int StreamName(const std::string& path)
{
    if (path == "/dev/stdin" || path == "/dev/stdout" || path == "/dev/stderr") {
        return path == "/dev/stdin" ? 0 : path == "/dev/stdout" ? 1 : 2;
    }
    const std::string self = "/proc/" + std::to_string(getpid()) + "/fd/";
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/", self.c_str()}) {
        if (path.compare(0, prefix.size(), prefix) == 0 && path.size() > prefix.size()) {
            int fd = -1;
            const char* end = path.data() + path.size();
            // The whole rest must be a number: "/dev/fd/3" gives 3, while "/dev/fd/3x" stops
            // before the end and gives -1.
            const auto [stop, failed] = std::from_chars(path.data() + prefix.size(), end, fd);
            return failed == std::errc() && stop == end ? fd : -1;
        }
    }
    return -1;
}

} // namespace

const char* const Separators = "/";

// Follows links, so a link has the kind of what it points to, and a link to nothing is Missing.
// Any other failure of stat, such as a folder that may not be searched, is Missing too.
Kind KindOf(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return Kind::Missing;
    }
    if (S_ISREG(status.st_mode)) {
        return Kind::Regular;
    }
    return S_ISDIR(status.st_mode) ? Kind::Directory : Kind::Special;
}

int OpenExclusive(const std::string& path)
{
    // O_EXCL with O_CREAT never opens an existing name, a link included.
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}
// O_NOCTTY keeps a terminal opened as an output from becoming the controlling terminal of the
// process.
int OpenExisting(const std::string& path, int flags) { return open(path.c_str(), flags | O_NOCTTY | O_CLOEXEC); }
// May take fewer bytes than asked, so the caller has to go on from the count returned.
int WriteSome(int fd, const char* data, std::size_t size) { return static_cast<int>(write(fd, data, size)); }
int ReadSome(int fd, char* data, std::size_t size) { return static_cast<int>(read(fd, data, size)); }
int Flush(int fd) { return fsync(fd); }
int CloseFile(int fd) { return close(fd); }
// 0 stands for no known size: a pipe, a device, a failed fstat or an empty file.
std::size_t RegularSize(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0
               ? static_cast<std::size_t>(status.st_size)
               : 0;
}
// Removes the name itself: for a link, the link goes and the file it points to stays.
int RemoveFile(const std::string& path) { return unlink(path.c_str()); }
int ProcessNumber() { return static_cast<int>(getpid()); }

// A new file gets 0666 less the umask, for example 0644; replacing a file of mode 0600 must not
// open it to others. fchmod is not subject to the umask. Where target does not exist, the mode
// from the open stays, and a failed fchmod is let pass.
void KeepPermissions(const std::string& target, int fd, const std::string& /*temporary*/)
{
    struct stat status {};
    if (stat(target.c_str(), &status) == 0) {
        static_cast<void>(fchmod(fd, status.st_mode & 07777));
    }
}

// An empty string means no objection, which is also the answer where target does not exist yet.
// The check is needed because rename asks only for rights on the folder and would replace a
// write-protected file without complaint.
std::string ReplaceRefusal(const std::string& target, const std::string& folder)
{
    struct stat file {};
    struct stat place {};
    if (stat(target.c_str(), &file) != 0 || stat(folder.c_str(), &place) != 0) {
        return "";
    }
    if (const int denied = Access(target, W_OK, file); denied == EACCES || denied == EPERM) {
        return "is write-protected: a file is replaced only where it may be written; make it writable "
               "(chmod u+w) or name another output";
    } else if (denied != 0) {
        return std::strerror(denied);
    }
    const uid_t user = geteuid();
    // In a sticky folder the owner of the file, the owner of the folder and root may rename over a
    // file; anyone else would fail only at the rename, after the bytes were written.
    if ((place.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user && place.st_uid != user) {
        return "belongs to another user, in a folder where only a file's owner may replace it (a sticky folder, "
               "as /tmp is); ask its owner to remove it, or name another output";
    }
    return "";
}

int FolderProblem(const std::string& folder)
{
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) {
        return errno;
    }
    if (!S_ISDIR(status.st_mode)) {
        return ENOTDIR;
    }
    // Making and renaming names in a folder takes both write and search permission on it. The
    // result is 0 or an errno value, like the returns above.
    return Access(folder, W_OK | X_OK, status);
}

std::size_t LongestName(const std::string& folder)
{
    // pathconf gives -1 both on failure and where there is no limit; 255 is used for either.
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

bool NameFits(const std::string& folder, const std::string& name) { return name.size() <= LongestName(folder); }

// The list includes "." and "..", and a folder that cannot be read gives an empty list, with no
// error.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// rename swaps the file in one step, so to names either the old file or the new one throughout. It
// works only within one file system, so from has to be on the same one as to.
bool Replace(const std::string& from, const std::string& to, std::string& reason)
{
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    reason = std::strerror(errno);
    if (errno == EPERM || errno == EACCES) {
        reason += "; the folder does not let this user replace the file: name another output";
    }
    return false;
}

bool MoveAside(const std::string& from, const std::string& to, std::string& reason)
{
    // RENAME_NOREPLACE makes the kernel refuse a name already taken, where a plain rename would
    // overwrite it.
    int moved = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) { // a file system without it
        struct stat status {};
        // lstat is used so that a link to nothing also counts as a taken name. errno is set by
        // hand to give the same reason as renameat2 would.
        moved = lstat(to.c_str(), &status) == 0 ? (errno = EEXIST, -1) : std::rename(from.c_str(), to.c_str());
    }
    if (moved != 0) {
        reason = std::strerror(errno);
    }
    return moved == 0;
}

// Follows links, so a link and its file share a key, as do two hard links. On failure volume and
// index are left as they were.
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

namespace {

// path from the root with "." and ".." taken out by its words alone: for a
// folder on the way that does not exist, where the system cannot say.
std::string LexicallyNormal(const std::string& path)
{
    std::vector<std::string> parts;
    const std::string whole = AbsolutePath(path);
    for (std::string::size_type start = 0; start <= whole.size();) {
        const std::string::size_type slash = std::min(whole.find('/', start), whole.size());
        const std::string part = whole.substr(start, slash - start);
        // "/a/./b/../c" becomes "/a/c": ".." takes back the part before it, and at the root, with
        // nothing to take back, it is dropped.
        if (part == ".." && !parts.empty()) {
            parts.pop_back();
        } else if (!part.empty() && part != "." && part != "..") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string normal;
    for (const std::string& part : parts) {
        normal += "/" + part;
    }
    return normal.empty() ? "/" : normal;
}

} // namespace

bool SameNewName(const std::string& a, const std::string& b)
{
    const std::string::size_type slashA = a.find_last_of('/');
    const std::string::size_type slashB = b.find_last_of('/');
    const std::string nameA = slashA == std::string::npos ? a : a.substr(slashA + 1);
    const std::string nameB = slashB == std::string::npos ? b : b.substr(slashB + 1);
    uint64_t volumeA = 0;
    uint64_t indexA = 0;
    uint64_t volumeB = 0;
    uint64_t indexB = 0;
    // A last part of "." or ".." names a folder and not a new entry in one, so such paths are
    // compared by their words below.
    const bool plainNames = nameA != "." && nameA != ".." && nameB != "." && nameB != "..";
    // The slash is kept in the folder's part, so "/x" gives "/" and not an empty path. Comparing
    // the folders by key makes "out/a" and "./out/a" one name, and also sees through linked
    // folders.
    if (plainNames && FileKey(slashA == std::string::npos ? "." : a.substr(0, slashA + 1), volumeA, indexA) &&
        FileKey(slashB == std::string::npos ? "." : b.substr(0, slashB + 1), volumeB, indexB)) {
        return nameA == nameB && volumeA == volumeB && indexA == indexB; // the folders as the system finds them
    }
    return LexicallyNormal(a) == LexicallyNormal(b);
}

// A path that is no link, or does not exist yet, is its own final path. False means a link that
// cannot be resolved, such as one to nothing; final then still holds path.
bool FinalPath(const std::string& path, std::string& final)
{
    struct stat link {};
    final = path;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return true;
    }
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return false;
    }
    final = resolved;
    return true;
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string AbsolutePath(const std::string& path)
{
    if (IsAbsolutePath(path)) {
        return path;
    }
    // ERANGE means the buffer is too small, so it doubles from 4096 until the folder fits. On any
    // other failure the path comes back still relative.
    std::vector<char> folder(4096);
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) {
            return path;
        }
        folder.resize(folder.size() * 2);
    }
    return std::string(folder.data()) + "/" + path;
}

std::string DeviceOfName(const std::string& /*path*/) { return {}; }

int StreamNumber(const std::string& path)
{
    // Each link on the way counts: out.exc -> /dev/stdout is a stream too.
    std::string hop = path;
    // The name is tested before the link is read, since /proc/self/fd/1 is itself a link and
    // reading it would lead past the stream to its file or pipe. The limit of 40 ends a ring of
    // links.
    for (int links = 0; links < 40; ++links) {
        if (const int fd = StreamName(hop); fd >= 0) {
            return fd;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(hop.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            return -1;
        }
        // readlink writes no terminating zero, so the length it returns sets the end.
        const std::string next(target, static_cast<std::size_t>(length));
        const std::string::size_type slash = hop.find_last_of('/');
        // A relative link counts from the folder that holds it: "out/log" pointing to "../x"
        // becomes "out/../x".
        hop = next[0] == '/' || slash == std::string::npos ? next : hop.substr(0, slash + 1) + next;
    }
    return -1;
}

// Calls must come in pairs, true then false: a second true would save the mask with the signals
// already blocked, and the false after it would leave them so. A signal that arrives in between
// stays pending and is delivered when the mask is restored.
void HoldStopSignals(bool hold)
{
    static sigset_t before;
    if (!hold) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        return;
    }
    sigset_t stops;
    sigemptyset(&stops);
    for (const int stop : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&stops, stop);
    }
    sigprocmask(SIG_BLOCK, &stops, &before);
}

// By default SIGXFSZ kills the process when a write passes the file size limit. Ignored, the write
// fails with EFBIG and the usual error handling and clean-up run.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
void BinaryStandardStreams() {}

} // namespace tarvolk::files
