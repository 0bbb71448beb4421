// The hole list reader on arbitrary text: no access outside its input (the
// sanitizers watch), every list it accepts is holes a job can drill, and
// the text read as it grows, in pieces, reads as the whole text does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/ReaderFuzz.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/files/TextCoding.h"
#include "tools/tarvolk/job/HoleList.h"

namespace {

// The same text as a growing input, in pieces of the given size.
bool ParseInPieces(const std::string& text, std::size_t piece, tarvolk::LengthUnit unit, tarvolk::HoleList& list,
                   std::string& error)
{
    std::string growing;
    std::size_t given = 0;
    tarvolk::excellon::LineReader lines(growing, [&](std::string& more) {
        if (given >= text.size()) {
            return false;
        }
        more += text.substr(given, piece);
        given += piece;
        return true;
    });
    return tarvolk::ParseHoleLines(lines, "f.csv", unit, list, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using readerfuzz::Check;
    const std::string text(reinterpret_cast<const char*>(data), size);
    tarvolk::HoleList list;
    std::string error;
    const bool inch = size > 0 && (data[0] & 1) != 0;
    const tarvolk::LengthUnit unit = inch ? tarvolk::LengthUnit::Inch : tarvolk::LengthUnit::Millimetre;
    const bool parsed = tarvolk::ParseHoleList(text, "f.csv", unit, list, error);
    if (tarvolk::CodingOf(text) == tarvolk::TextCoding::Utf8) {
        tarvolk::HoleList pieces;
        std::string piecesError;
        const bool inPieces = ParseInPieces(text, 1 + size % 7, unit, pieces, piecesError);
        Check(inPieces == parsed && piecesError == error && pieces.Holes.size() == list.Holes.size(),
              "read in pieces, the list reads as the whole text");
    }
    if (!parsed) {
        Check(error.rfind("f.csv", 0) == 0, "an error names the file");
        return 0;
    }
    Check(!list.Holes.empty(), "an accepted list has holes");
    Check(static_cast<int64_t>(list.Holes.size()) <= tarvolk::HoleLimit, "at most the driver's hole limit");
    int line = 0;
    for (const tarvolk::ListedHole& h : list.Holes) {
        Check(std::isfinite(h.X.Value) && std::isfinite(h.Y.Value), "coordinates are finite");
        Check(std::isfinite(h.Diameter.Value) && h.Diameter.Value > 0, "diameters are finite and above 0");
        Check(h.Line > line, "holes keep the order of their lines");
        line = h.Line;
    }
    return 0;
}
