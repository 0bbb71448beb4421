/*
 * Moves whole files between disk or the standard streams and a string, byte for byte. Both
 * functions treat "-" as a standard stream, return false with a message in error on a failure they
 * detect, and switch that stream to binary on Windows so that line ends are not translated.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace tarvolk {

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    if (path == "-") {
#if defined(_WIN32)
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        // A buffered write may fail only when it is flushed, so the error flag is read after the
        // flush.
        std::fflush(stdout);
        if (std::ferror(stdout) != 0) {
            error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    // Being in the same directory keeps the rename within one file system, and an earlier file at
    // path stays untouched until then.
    const std::string temporary = path + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = path + ": cannot write: " + std::strerror(errno);
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing pushes out the last buffered bytes, so the test below also sees their failure,
        // and the file is no longer open when it is renamed.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            error = path + ": writing failed";
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        std::remove(temporary.c_str());
        error = path + ": cannot put the file in place: " + failure.message();
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error)
{
    if (path == "-") {
#if defined(_WIN32)
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        std::ostringstream content;
        content << std::cin.rdbuf();
        bytes = content.str();
        return true;
    }
    // The whole file in one read into a string of its size: the readers
    // work on the text in place.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    char block[65536];
    // The size is only a hint for the reservation. A file that cannot seek skips this and is still
    // read in full by the loop.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        bytes.reserve(size > 0 ? static_cast<std::size_t>(size) : 0U);
        std::rewind(file);
    }
    for (std::size_t got = 0; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        bytes.append(block, got);
    }
    // A count of zero from fread means either end of file or an error; only this flag tells them
    // apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace tarvolk
