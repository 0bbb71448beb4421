/*
 * Writes an output's bytes into a new file beside its final place, and finds such files again by
 * the form of their names. TemporaryBeside and TemporariesBeside share the helper that builds the
 * start of a name, so the search matches what was made. WriteTemporary sets target.Temporary only
 * once the file is written, flushed and closed; the rename to Final is left to the caller.
 */
#include "tools/tarvolk/files/Temporaries.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "tools/tarvolk/files/FileSystem.h"

namespace tarvolk::files {
namespace {

constexpr std::size_t TagLength = 12;
constexpr std::string_view Suffix = ".tmp";
// What a temporary name adds to the name it is made from: two dots, the tag, the suffix.
constexpr std::size_t Added = 2 + TagLength + Suffix.size();

// The part of the name that its temporary names carry: all of it where the
// folder takes 18 bytes more, otherwise as much as fits, cut between
// characters.
std::string Stem(const PathParts& parts)
{
    const std::size_t longest = LongestName(parts.Query());
    // With a limit of 255 bytes, 255 - 18 = 237 remain for the stem. A name of 240 bytes is cut
    // there, and while the byte at the cut is a UTF-8 continuation the cut moves back to the start
    // of that character. A limit of 18 or less leaves an empty stem.
    std::size_t keep = longest > Added ? std::min(parts.Name.size(), longest - Added) : 0;
    while (keep > 0 && keep < parts.Name.size() && (static_cast<unsigned char>(parts.Name[keep]) & 0xC0U) == 0x80U) {
        --keep;
    }
    return parts.Name.substr(0, keep);
}

// ".NAME.", what every temporary name of path begins with.
std::string TemporaryStart(const PathParts& parts)
{
    std::string start = "."; // appended to: "." + a temporary trips a false -Wrestrict of GCC 12
    start += Stem(parts);
    start += '.';
    return start;
}

bool IsTag(std::string_view text)
{
    return text.size() == TagLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

std::string TemporaryBeside(const std::string& path)
{
    static std::mt19937_64 engine(std::random_device{}() ^
                                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                  static_cast<uint64_t>(ProcessNumber()));
    const PathParts parts = SplitPath(path);
    char tag[24];
    // The mask keeps 48 bits, which fill 12 hex digits; zero padding and small letters give the
    // form IsTag accepts.
    std::snprintf(tag, sizeof tag, "%012llx", static_cast<unsigned long long>(engine() & 0xFFFFFFFFFFFFULL));
    return parts.Folder + TemporaryStart(parts) + tag + std::string(Suffix);
}

std::vector<std::string> TemporariesBeside(const std::string& path)
{
    const PathParts parts = SplitPath(path);
    const std::string start = TemporaryStart(parts);
    std::vector<std::string> found;
    for (const std::string& name : FolderNames(parts.Query())) {
        // The length is compared first, so the tag's position lies within the name when substr is
        // reached.
        if (name.size() == start.size() + TagLength + Suffix.size() && name.compare(0, start.size(), start) == 0 &&
            IsTag(std::string_view(name).substr(start.size(), TagLength)) && name.ends_with(Suffix)) {
            found.push_back(parts.Folder + name);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int written = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing need not set errno, so EIO is put there; otherwise the
        // message could give an old reason.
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

bool WriteTemporary(Target& target, std::string& error)
{
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) { // taken names are skipped, never opened
        temporary = TemporaryBeside(target.Final);
        fd = OpenExclusive(temporary);
        // Only a taken name is worth another try; with any other error a new tag would not help.
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = target.Path + ": cannot create a file beside it: " + std::strerror(errno);
        return false;
    }
    if (target.Replacing) {
        KeepPermissions(target.Final, fd, temporary);
    }
    // The first errno is kept here because CloseFile and RemoveFile may change it. The file is
    // closed even after a failed write, and a failed close counts too, as some systems report a
    // write error only then.
    int failure = 0;
    if (!WriteAll(fd, target.Bytes) || Flush(fd) != 0) {
        failure = errno;
    }
    if (CloseFile(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        error = target.Path + ": cannot write: " + std::strerror(failure);
        RemoveFile(temporary);
        return false;
    }
    target.Temporary = temporary;
    return true;
}

} // namespace tarvolk::files
