/* A host module built with -mrtd (callee-pops by default): RtdHost.c. */
#ifndef TARVOLK_TESTS_RTD_HOST_H
#define TARVOLK_TESTS_RTD_HOST_H

#include "tarvolk_host.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RtdProgram {
    size_t Length;
    char Bytes[4096];
} RtdProgram;

/* Opens the library, stores the standard program's settings (LF, 5 digits,
 * trailing zeroes) and T30 and T80 at indexes 1 and 2, drills (400, 400, 1),
 * (1400, 400, 1), (1000, 2000, 2) into program through a sink, and closes it;
 * the first status that was not TARVOLK_HOST_OK, else that. */
int32_t TARVOLK_HOST_CALL RunJobBuiltWithRtd(RtdProgram* program);

#ifdef __cplusplus
}
#endif

#endif
