// The importer on arbitrary drill text: no access outside its input, no
// allocation by a number it read, and every hole list it writes is one that
// `tarvolk drill` reads back, hole for hole.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/ReaderFuzz.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/job/ExcellonImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using readerfuzz::Check;
    const std::string text(reinterpret_cast<const char*>(data), size);
    tarvolk::ImportResult imported;
    std::string error;
    if (!tarvolk::ImportExcellon(text, "f.drl", imported, error)) {
        Check(error.rfind("f.drl", 0) == 0, "an error names the file");
        return 0;
    }
    Check(!imported.Holes.empty(), "an accepted file has holes");
    Check(static_cast<int64_t>(imported.Holes.size()) <= tarvolk::HoleLimit, "at most the driver's hole limit");
    for (const tarvolk::ListedHole& h : imported.Holes) {
        Check(std::isfinite(h.X.Value) && std::isfinite(h.Y.Value), "coordinates are finite");
        Check(h.Diameter.Value > 0 && std::isfinite(h.Diameter.Value), "diameters are finite and above 0");
    }
    tarvolk::HoleList list;
    const bool read = tarvolk::ParseHoleList(tarvolk::FormatHoleList(imported.Holes, "imported"), "f.csv",
                                             tarvolk::LengthUnit::Millimetre, list, error);
    Check(read, "the hole list written reads back");
    Check(list.Holes.size() == imported.Holes.size(), "the hole list written has every hole");
    return 0;
}
