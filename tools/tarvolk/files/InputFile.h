// An input read as its reader asks for more, block by block: a file, or
// standard input ("-"), which may never end. A reader that stops early
// (at the driver's hole limit, say) reads no further.
#pragma once

#include <string>

namespace tarvolk {

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // A directory, or a name that cannot be opened, is an error with the
    // system's reason.
    bool Open(const std::string& path, std::string& error);
    // Appends the next block to text; false at the end and on a read error,
    // which Error() then says.
    bool ReadMore(std::string& text);
    // The size of a regular file, 0 for a stream: a first allocation.
    std::size_t SizeHint() const { return SizeHint_; }
    const std::string& Error() const { return Error_; }

private:
    std::string Path_;
    int Fd_ = -1;
    std::size_t SizeHint_ = 0;
    std::string Error_;
};

} // namespace tarvolk
