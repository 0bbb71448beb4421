/* The SSE2 output procedure of SseOutput.c and what it received. */
#ifndef TARVOLK_TESTS_SSE_OUTPUT_H
#define TARVOLK_TESTS_SSE_OUTPUT_H

#include <stddef.h>

#include "tarvolk.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SseOutputLog {
    size_t Length;
    size_t CallsWithOtherCount;
    uint8_t Bytes[16384];
} SseOutputLog;

extern SseOutputLog SseOutputReceived;

void TARVOLK_CALL SseOutput(const uint8_t* buffer, int32_t count);

#ifdef __cplusplus
}
#endif

#endif
