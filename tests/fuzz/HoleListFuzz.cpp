// The hole list reader on arbitrary text: no access outside its input (the
// sanitizers watch), and every list it accepts is holes a job can drill.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/ReaderFuzz.h"
#include "tools/tarvolk/job/HoleList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using readerfuzz::Check;
    const std::string text(reinterpret_cast<const char*>(data), size);
    tarvolk::HoleList list;
    std::string error;
    const bool inch = size > 0 && (data[0] & 1) != 0;
    if (!tarvolk::ParseHoleList(text, "f.csv", inch ? tarvolk::LengthUnit::Inch : tarvolk::LengthUnit::Millimetre, list,
                                error)) {
        Check(error.rfind("f.csv:", 0) == 0, "an error names the file");
        return 0;
    }
    Check(!list.Holes.empty(), "an accepted list has holes");
    int line = 0;
    for (const tarvolk::ListedHole& h : list.Holes) {
        Check(std::isfinite(h.X) && std::isfinite(h.Y), "coordinates are finite");
        Check(std::isfinite(h.Diameter) && h.Diameter > 0, "diameters are finite and above 0");
        Check(h.Line > line, "holes keep the order of their lines");
        line = h.Line;
    }
    return 0;
}
