// An input read block by block as its reader asks for more, over the
// system's file calls (files/posix/, files/win32/: wide names on Windows,
// binary reads): a file, or standard input ("-"), which may never end. A
// reader that stops early (at the driver's hole limit, say) reads no
// further. Text is read through TextInput (TextInput.h), which decodes it.
#pragma once

#include <cstddef>
#include <string>

namespace tarvolk {

// What a caller reads, and how its messages name it.
struct TextSource {
    std::string Path;
    // The text stops past this many bytes (of UTF-8): a stream may never end.
    std::size_t MostBytes = 0;
    // The name messages give it; empty: the path (a reader of a list or a
    // drill file says <stdin> for "-", an open or read error "-").
    std::string Name;
    // How a failure to open or read it is said; empty: "cannot open" and
    // "cannot read".
    std::string Failing;
    // "-" is standard input, and the standard streams are binary from then
    // on (as the outputs write them); else "-" is a file's name and the
    // streams keep their mode.
    bool Streams = true;
};

// The source of path and cap, with the usual names and messages.
TextSource SourceOf(const std::string& path, std::size_t mostBytes);

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // A directory, or a name that cannot be opened, is an error with the
    // system's reason.
    bool Open(const TextSource& source, std::string& error);
    // The most bytes one ReadMore appends.
    static constexpr std::size_t BlockBytes = 65536;
    // Appends the next block, of at most most bytes, to text; false at the
    // end and on a read error, which Error() then says.
    bool ReadMore(std::string& text, std::size_t most = BlockBytes);
    // The size of a regular file, 0 for a stream: a first allocation.
    std::size_t SizeHint() const { return SizeHint_; }
    const std::string& Error() const { return Error_; }

private:
    std::string Failed(const char* doing, int reason) const;
    std::string Name_;
    std::string Failing_;
    int Fd_ = -1;
    std::size_t SizeHint_ = 0;
    std::string Error_;
};

} // namespace tarvolk
