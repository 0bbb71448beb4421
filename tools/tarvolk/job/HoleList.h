// The hole list a person hands to `tarvolk drill`: one hole per line,
//   x, y, diameter
// in millimetres (or inches); '#' starts a comment, blank lines are skipped,
// and a first line of three fields, none empty and none a number (such as
// "x,y,diameter"), is a header.
//
// The fields of a line are separated by ';' where the line has one (outside
// quotes), else by tabs where it has one, else by ','. A comma inside a
// field is its decimal comma ("1,5;2,5;0,8", or "0,8" in tabs), so the
// lists spreadsheets save in every locale read as they are; a field with a
// point and a comma is no number. Fields may be quoted as RFC 4180 says
// ("1,5","2",...); a quote must close on its line. Each line decides for
// itself, so lists that mix the separators read as before; a first line
// "sep=;" (a spreadsheet's word for its separator) names it for every line.
//
// The list is read as far as it needs (see files/TextCoding.h for its codings):
// the hole after the driver's limit is an error at its line, whatever
// follows, so an endless stream stops there.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

struct ListedHole {
    Millimetres X;
    Millimetres Y;
    Millimetres Diameter; // as read, at full precision
    int Line;             // where it stands in the file
    // Plated or not, as a drill file or an input's name says (none: not said).
    std::optional<bool> Plated = std::nullopt;
};

struct HoleList {
    std::vector<ListedHole> Holes;
    std::string NoHoles; // why a list without holes gave none (also the error): a note beside other inputs
};

// Parses text; on the first malformed line returns false with the error as
// "NAME:LINE: what is wrong".
bool ParseHoleList(const std::string& text, const std::string& name, LengthUnit unit, HoleList& list,
                   std::string& error);

class TextInput;

// Parses the lines a reader gives, reading no further than the first
// error. input, when given, is what the reader reads, to tell a list that
// stopped before its end (TextInput::Stopped).
bool ParseHoleLines(excellon::LineReader& lines, const std::string& name, LengthUnit unit, HoleList& list,
                    std::string& error, const TextInput* input = nullptr);

// Reads and parses a file ("-" is standard input).
bool ReadHoleList(const std::string& path, LengthUnit unit, HoleList& list, std::string& error);

// A number as the hole list reads it: a point or a decimal comma, a leading
// '+' allowed, finite; whatever the locale.
bool ParseListNumber(std::string_view text, double& value);

// The cells of a line as spreadsheets save them, for hole lists and racks:
// the line without its comment ('#' outside quotes) and the blanks around
// it (unclosed: a quote still open at its end); its separator; its cells
// between separators outside quotes, each without blanks and, quoted whole,
// its quotes. SplitListCells counts up to the last cell that is not empty
// (a spreadsheet saves empty cells after a row's last) and keeps the first
// cells.size().
std::string_view ListLineContent(std::string_view line, bool& unclosed);
char ListSeparatorOf(std::string_view content); // ';' where the line has one, else a tab, else ','
std::size_t SplitListCells(std::string_view content, char separator, std::span<std::string_view> cells);
// The separator a first line "sep=;" names for every line (spreadsheets
// write it to say theirs), or '\0' for a line that is no such line.
char NamedSeparator(std::string_view content);

// The text of a hole list for holes in millimetres.
std::string FormatHoleList(const std::vector<ListedHole>& holes, const std::string& comment);

} // namespace tarvolk
