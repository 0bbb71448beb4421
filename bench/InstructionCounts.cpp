/*
 * Client requests bracket each phase so that callgrind writes it to a numbered dump file, and the
 * totals are later parsed back from those files. Without the valgrind header the functions become
 * stubs.
 */
#include "bench/InstructionCounts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TARVOLK_HAS_CALLGRIND 1
#else
#define TARVOLK_HAS_CALLGRIND 0
#endif

namespace bench {

#if TARVOLK_HAS_CALLGRIND
bool UnderValgrind() { return RUNNING_ON_VALGRIND != 0; }

void StartPhase()
{
    CALLGRIND_ZERO_STATS;
    // This flips the state rather than setting it, so collection must be off on entry, as
    // --collect-atstart=no leaves it.
    CALLGRIND_TOGGLE_COLLECT;
}

void EndPhase(const char* name)
{
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
}
#else
bool UnderValgrind() { return false; }
void StartPhase() {}
void EndPhase(const char* /*name*/) {}
#endif

namespace {

// The "totals:" line of one dump, or -1 when there is no such file.
int64_t DumpTotal(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return -1;
    }
    int64_t total = 0;
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, "totals:", 7) == 0) {
            // Only the first number is read: "totals: 120 30" gives 120.
            total = std::strtoll(line + 7, nullptr, 10);
        }
    }
    std::fclose(file);
    return total;
}

} // namespace

std::vector<uint64_t> DumpedCounts(const std::string& prefix)
{
    std::vector<uint64_t> counts;
    for (int n = 1;; ++n) {
        const int64_t total = DumpTotal(prefix + "." + std::to_string(n));
        // The first number without a readable file ends the list, so dumps 1, 2 and 4 would give
        // two counts.
        if (total < 0) {
            return counts;
        }
        counts.push_back(static_cast<uint64_t>(total));
    }
}

} // namespace bench
