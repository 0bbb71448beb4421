// The program reader on arbitrary bytes, in the coding and digit count the
// first byte picks: no access outside its input, no allocation by a number
// it read, never more holes than a job can drill.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/ReaderFuzz.h"
#include "tools/tarvolk/excellon/Dialect.h"
#include "tools/tarvolk/excellon/ProgramReader.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using readerfuzz::Check;
    if (size == 0) {
        return 0;
    }
    const tarvolk::TapeCoding coding = tarvolk::CodingForParams(data[0] & 1, (data[0] >> 1) & 1);
    const int32_t digits = 1 + ((data[0] >> 2) & 7); // 1 to 8, the parameter's range
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text;
    std::string error;
    tarvolk::ReadProgram program;
    if (!tarvolk::DecodeTape(bytes, coding, text, error) || !tarvolk::ParseProgram(text, digits, program, error)) {
        Check(!error.empty(), "a refusal says why");
        return 0;
    }
    Check(static_cast<int64_t>(program.Holes.size()) <= tarvolk::HoleLimit, "at most the driver's hole limit");
    return 0;
}
