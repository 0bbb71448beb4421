// The hole list a person hands to `tarvolk drill`: one hole per line,
//   x, y, diameter
// in millimetres (or inches); '#' starts a comment, blank lines are skipped,
// and a first line that is not numbers (such as "x,y,diameter") is a header.
#pragma once

#include <string>
#include <vector>

namespace tarvolk {

struct ListedHole {
    double X;        // millimetres
    double Y;        // millimetres
    double Diameter; // millimetres
    int Line;        // where it stands in the file
    int Source;      // which input it comes from, when there are several
};

struct HoleList {
    std::vector<ListedHole> Holes;
};

enum class LengthUnit { Millimetre, Inch };

// Parses text; on the first malformed line returns false with the error as
// "NAME:LINE: what is wrong".
bool ParseHoleList(const std::string& text, const std::string& name, LengthUnit unit, HoleList& list,
                   std::string& error);

// Reads and parses a file ("-" is standard input).
bool ReadHoleList(const std::string& path, LengthUnit unit, HoleList& list, std::string& error);

// The text of a hole list for holes in millimetres.
std::string FormatHoleList(const std::vector<ListedHole>& holes, const std::string& comment);

} // namespace tarvolk
