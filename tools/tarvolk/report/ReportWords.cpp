/*
 * Puts counts and result paths into words; exactly 1 takes the singular, so 0 takes the plural.
 */
#include "tools/tarvolk/report/ReportWords.h"

namespace tarvolk {

std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Destination(const std::string& path) { return path == "-" ? "standard output" : path; }

} // namespace tarvolk
