#include "tools/tarvolk/files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include "hostkit/SystemError.h"
#include "hostkit/WideText.h"

namespace tarvolk::files {
namespace {

using hostkit::WideText;

std::string SystemReason(DWORD code)
{
    const std::string reason = hostkit::SystemErrorText(code);
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

HANDLE OpenForQuery(const std::string& path)
{
    return CreateFileW(WideText(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// NUL, CON, COM1 and named pipes have no place in stat's answer.
bool IsDevice(const std::string& path)
{
    HANDLE file = OpenForQuery(path);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

// What a rename that Windows refused needs, where the reason alone leaves the user guessing.
std::string RenameReason(DWORD code)
{
    std::string reason = SystemReason(code);
    if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION) {
        reason += "; the file may be open in another program, or read-only: close it, or name another output";
    }
    return reason;
}

// Whether Windows takes path for a DOS device, present or not (Windows 11
// no longer does for a name with an extension); where ntdll does not say,
// the names of the devices are taken at their word.
bool SystemTakesForDevice(const std::string& path)
{
    using DosDeviceName = ULONG(WINAPI*)(PCWSTR);
    static const auto ask = reinterpret_cast<DosDeviceName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlIsDosDeviceName_U")));
    return ask == nullptr || ask(WideText(path).c_str()) != 0;
}

} // namespace

const char* const Separators = "/\\";

Kind KindOf(const std::string& path)
{
    if (IsDevice(path)) {
        return Kind::Special;
    }
    struct _stat64 status {};
    if (_wstat64(WideText(path).c_str(), &status) != 0) {
        return Kind::Missing;
    }
    if ((status.st_mode & _S_IFMT) == _S_IFREG) {
        return Kind::Regular;
    }
    return (status.st_mode & _S_IFMT) == _S_IFDIR ? Kind::Directory : Kind::Special;
}

int OpenExclusive(const std::string& path)
{
    return _wopen(WideText(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}
int OpenExisting(const std::string& path, int flags) { return _wopen(WideText(path).c_str(), flags | _O_BINARY); }
int WriteSome(int fd, const char* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(size < (1U << 30) ? size : (1U << 30)));
}
int ReadSome(int fd, char* data, std::size_t size) { return _read(fd, data, static_cast<unsigned>(size)); }
int Flush(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
std::size_t RegularSize(int fd)
{
    struct _stat64 status {};
    return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG && status.st_size > 0
               ? static_cast<std::size_t>(status.st_size)
               : 0;
}
int RemoveFile(const std::string& path) { return _wunlink(WideText(path).c_str()); }
int ProcessNumber() { return _getpid(); }

// Windows keeps no mode: the attributes a copy of the file has reason to
// keep are what it has. A read-only file is never replaced at all.
void KeepPermissions(const std::string& target, int /*fd*/, const std::string& temporary)
{
    const DWORD attributes = GetFileAttributesW(WideText(target).c_str());
    const DWORD kept =
        attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (attributes != INVALID_FILE_ATTRIBUTES && kept != 0) {
        SetFileAttributesW(WideText(temporary).c_str(), kept | FILE_ATTRIBUTE_ARCHIVE);
    }
}

std::string ReplaceRefusal(const std::string& target, const std::string& /*folder*/)
{
    const DWORD attributes = GetFileAttributesW(WideText(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return "is read-only: a file is replaced only where it may be written; clear its read-only attribute "
               "(attrib -r) or name another output";
    }
    return "";
}

int FolderProblem(const std::string& folder)
{
    const DWORD attributes = GetFileAttributesW(WideText(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ENOENT;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

// Counted in bytes of UTF-8, never more than the characters of UTF-16 that
// Windows counts: a name this short fits both Windows and Wine's folders.
std::size_t LongestName(const std::string& /*folder*/) { return 255; }
// Windows counts characters of UTF-16, Wine the bytes of its Unix names: the system says.
bool NameFits(const std::string& /*folder*/, const std::string& /*name*/) { return true; }

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    std::string pattern = folder;
    if (!pattern.empty() && pattern.find_last_of(Separators) != pattern.size() - 1) {
        pattern += '\\';
    }
    HANDLE search = FindFirstFileW(WideText(pattern + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(hostkit::Utf8Text(found.cFileName));
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
    return names;
}

bool Replace(const std::string& from, const std::string& to, std::string& reason)
{
    if (MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0) {
        return true;
    }
    reason = RenameReason(GetLastError());
    return false;
}

bool MoveAside(const std::string& from, const std::string& to, std::string& reason)
{
    if (MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0) {
        return true;
    }
    reason = RenameReason(GetLastError());
    return false;
}

// Volume and file number: Windows has no inode in stat.
bool FileKey(const std::string& path, uint64_t& volume, uint64_t& index)
{
    HANDLE file = OpenForQuery(path);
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

namespace {

// path as the system takes it: from the root, "." and ".." taken out, the
// last name's trailing dots and spaces dropped; as it is where that fails.
std::wstring FullName(const std::string& path)
{
    const std::wstring wide = WideText(path);
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) {
        return wide;
    }
    full.resize(length);
    return full;
}

// The system's own comparison of names, which ignores case.
bool SameText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

} // namespace

bool SameNewName(const std::string& a, const std::string& b)
{
    const std::wstring fullA = FullName(a);
    const std::wstring fullB = FullName(b);
    const std::wstring::size_type slashA = fullA.find_last_of(L"\\/");
    const std::wstring::size_type slashB = fullB.find_last_of(L"\\/");
    if (slashA == std::wstring::npos || slashB == std::wstring::npos) {
        return SameText(fullA, fullB);
    }
    if (!SameText(fullA.substr(slashA + 1), fullB.substr(slashB + 1))) {
        return false;
    }
    uint64_t volumeA = 0;
    uint64_t indexA = 0;
    uint64_t volumeB = 0;
    uint64_t indexB = 0;
    const std::wstring folderA = fullA.substr(0, slashA + 1);
    const std::wstring folderB = fullB.substr(0, slashB + 1);
    if (FileKey(hostkit::Utf8Text(folderA.c_str(), folderA.size()), volumeA, indexA) &&
        FileKey(hostkit::Utf8Text(folderB.c_str(), folderB.size()), volumeB, indexB)) {
        return volumeA == volumeB && indexA == indexB; // one folder, however it is named (a short name, a junction)
    }
    return SameText(folderA, folderB);
}

// Follows no links: Windows programs name the file itself.
bool FinalPath(const std::string& path, std::string& final)
{
    final = path;
    return true;
}

// Windows has no names for the streams; CON and NUL are devices.
int StreamNumber(const std::string& /*path*/) { return -1; }

bool IsAbsolutePath(const std::string& path)
{
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

std::string AbsolutePath(const std::string& path)
{
    if (IsAbsolutePath(path)) {
        return path;
    }
    wchar_t* full = _wfullpath(nullptr, WideText(path).c_str(), 0);
    if (full == nullptr) {
        return path;
    }
    std::string result = hostkit::Utf8Text(full);
    std::free(full);
    return result;
}

std::string DeviceOfName(const std::string& path)
{
    const std::size_t slash = path.find_last_of(Separators);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) {
        return {}; // NUL, CON: the device is what was asked for
    }
    std::string base = name.substr(0, name.find_last_not_of(' ', dot - 1) + 1);
    std::transform(base.begin(), base.end(), base.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    const bool numbered = base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
                          base[3] >= '1' && base[3] <= '9';
    const bool named = base == "CON" || base == "PRN" || base == "AUX" || base == "NUL";
    return (named || numbered) && SystemTakesForDevice(path) ? base : std::string{};
}

void HoldStopSignals(bool hold) { SetConsoleCtrlHandler(nullptr, hold ? TRUE : FALSE); }

void IgnoreFileSizeSignal() {}
void BinaryStandardStreams()
{
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
}

} // namespace tarvolk::files
