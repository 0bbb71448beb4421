// Drill text from the bytes of a tape: ASCII as it is, even parity checked
// and stripped, or the EIA RS-244 code, for every reader.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolk {

struct TapeCoding {
    bool Eia = false;
    bool Parity = false; // ASCII with even parity: checked, then stripped
    friend bool operator==(const TapeCoding&, const TapeCoding&) = default;
};

// The text of bytes, appended to text; carriage returns and the blank
// leader stay. offset is where bytes start in the whole input, for the
// message. Fails on a byte with odd parity or a code the EIA chart lacks.
bool DecodeTapeInto(std::string_view bytes, std::size_t offset, const TapeCoding& coding, std::string& text,
                    std::string& error);
bool DecodeTape(const std::string& bytes, const TapeCoding& coding, std::string& text, std::string& error);

// The coding of a tape from its first bytes: the one named (the
// parameters') when they are program text in it, else even parity when
// every byte has it and some has the high bit, else EIA when every byte is
// an EIA code and none is a line feed of ASCII, else ASCII.
TapeCoding DetectCoding(std::string_view first, const std::optional<TapeCoding>& named);

// The note that the bytes were read in the coding used, not the one the
// parameters name, with the options that name it.
std::string OtherCodingNote(const TapeCoding& used);

} // namespace tarvolk
