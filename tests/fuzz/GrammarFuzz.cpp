// The one reader of drill text on arbitrary bytes, in the coding, digit
// count and dialect the first byte picks: no access outside its input, no
// allocation by a number it read, no signed overflow, never more holes than
// a job can drill, every position finite, and a refusal that says where;
// and the usual lines read where they stand exactly as the general path
// reads them (tests/support/SameReading.h).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/ReaderFuzz.h"
#include "tests/support/SameReading.h"
#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using readerfuzz::Check;
    using namespace tarvolk;
    if (size == 0) {
        return 0;
    }
    excellon::ReadOptions options;
    options.Coding = CodingForParams(data[0] & 1, (data[0] >> 1) & 1);
    options.OurDigits = 1 + ((data[0] >> 2) & 7); // 1 to 8, the parameter's range
    options.Writer = (data[0] & 0x20) != 0 ? excellon::Expect::Ours : excellon::Expect::Any;
    options.ResolutionGiven = (data[0] & 0x40) != 0;
    if ((data[0] & 0x80) != 0) {
        options.Zeros = excellon::ZerosKept::Trailing;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const samereading::Reading reading = samereading::ReadWith(bytes, options, true);
    const samereading::Reading general = samereading::ReadWith(bytes, options, false);
    Check(reading.Read == general.Read && reading.Error == general.Error &&
              (!reading.Read || samereading::FileDifference(reading.File, general.File).empty()),
          "the usual lines read as the general path reads them");
    const excellon::DrillFile& file = reading.File;
    if (!reading.Read) {
        Check(reading.Error.rfind("f.drl", 0) == 0, "a refusal names the file");
        return 0;
    }
    Check(static_cast<int64_t>(file.Hits.size()) <= HoleLimit, "at most the driver's hole limit");
    Check(static_cast<int64_t>(file.Slots.size()) <= HoleLimit, "at most as many slots");
    for (const excellon::DrillHit& hit : file.Hits) {
        Check(std::isfinite(hit.At.X.Value) && std::isfinite(hit.At.Y.Value), "positions are finite");
    }
    return 0;
}
