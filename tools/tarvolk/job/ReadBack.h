// The program as the driver wrote it, read back by our strict reader and
// held to the job: every hole where the job put it, to the unit, with the
// tool the job gave it, whose diameter the program states as the job's.
#pragma once

#include <cstddef>
#include <string>

#include "tools/tarvolk/excellon/DrillText.h"
#include "tools/tarvolk/job/DrillJob.h"
#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

struct ReadBackOptions {
    excellon::ReadOptions Reading; // the driver's coding and digits
    Resolution Units;              // of the job's coordinates
};

// Empty when program drills job.Holes, in their order; else what differs
// first: "hole 12 of 371 (T3 at X1234 Y567) reads back as T3 at X1234 Y568".
// holes gets the count read back.
std::string ReadBackDifference(const std::string& program, const DrillJob& job, const ReadBackOptions& options,
                               std::size_t& holes);

} // namespace tarvolk
