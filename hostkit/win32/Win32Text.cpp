/*
 * Converts between UTF-8 and UTF-16 with two Windows calls each way, the first measuring and the
 * second filling, and tests whether bytes are UTF-8 at all.
 */
#include <windows.h>

#include <cwchar>

#include "hostkit/WideText.h"

namespace hostkit {

std::wstring WideText(const std::string& utf8)
{
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

bool IsUtf8(const std::string& text)
{
    // The flag makes a malformed sequence fail with 0; without it such bytes would be replaced and
    // counted. Empty text is tested first because a zero length also returns 0.
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

std::string Utf8Text(const wchar_t* wide, std::size_t length)
{
    if (length == 0) {
        return {};
    }
    const int size = static_cast<int>(length);
    std::string utf8(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

std::string Utf8Text(const wchar_t* wide) { return Utf8Text(wide, std::wcslen(wide)); }

} // namespace hostkit
