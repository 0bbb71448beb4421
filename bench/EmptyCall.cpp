// In a translation unit of its own, so the benchmark's loop cannot see
// through the call.
#include "bench/EmptyCall.h"

extern "C" __attribute__((noinline)) void TARVOLK_CALL EmptyDrillHole(int32_t /*x*/, int32_t /*y*/,
                                                                      int32_t /*toolIndex*/)
{
}
