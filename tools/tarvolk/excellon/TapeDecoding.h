// Drill text from the bytes of a tape: ASCII as it is, even parity checked
// and stripped, or the EIA RS-244 code, for every reader.
#pragma once

#include <string>

namespace tarvolk {

struct TapeCoding {
    bool Eia = false;
    bool Parity = false; // ASCII with even parity: checked, then stripped
    friend bool operator==(const TapeCoding&, const TapeCoding&) = default;
};

// The program text of the bytes; carriage returns and the blank leader
// stay. Fails on a byte with odd parity or a code the EIA chart lacks.
bool DecodeTape(const std::string& bytes, const TapeCoding& coding, std::string& text, std::string& error);

// The program text of the bytes in the coding named or, when they are not
// program text (printable, line ends, leader) in it, in the first coding in
// which they are; used says which. Fails when they are in none.
bool DecodeProgramText(const std::string& bytes, const TapeCoding& named, std::string& text, TapeCoding& used,
                       std::string& error);

// The note that the bytes were read in the coding used, not the one the
// parameters name, with the options that name it.
std::string OtherCodingNote(const TapeCoding& used);

} // namespace tarvolk
