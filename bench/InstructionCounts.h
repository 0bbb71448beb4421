// Instruction counts of the benchmark's phases, where it runs under
// callgrind: each phase is collected on its own and dumped under its name,
// and the dumps are read back once the run is over. Counts repeat from run
// to run on a machine whose load moves every timing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Whether the program runs under valgrind; the phases mark nothing else.
bool UnderValgrind();

// Collection on for the phase that follows, from a count of zero.
void StartPhase();
// Collection off; the phase's count dumped under name.
void EndPhase(const char* name);

// The totals of the dumps written so far, in the order they were written,
// from callgrind's --callgrind-out-file=prefix (its dumps are prefix.1 on).
std::vector<uint64_t> DumpedCounts(const std::string& prefix);

} // namespace bench
