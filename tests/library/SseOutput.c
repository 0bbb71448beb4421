/* An output procedure as a host built with -O2 -msse2 has it: it keeps a
 * 16-byte SSE value in its frame, which the compiler addresses with aligned
 * moves (movdqa/movaps), trusting the stack alignment of the platform's ABI.
 * Called with a misaligned stack, it faults. */
#include <emmintrin.h>

#include "tests/library/SseOutput.h"

SseOutputLog SseOutputReceived;

void TARVOLK_CALL SseOutput(const uint8_t* buffer, int32_t count)
{
    volatile __m128i kept = _mm_set1_epi32(buffer[0] + (count << 8)); /* stored to and read from the frame */
    const int32_t byteAndCount = _mm_cvtsi128_si32(kept);
    if (SseOutputReceived.Length < sizeof SseOutputReceived.Bytes) {
        SseOutputReceived.Bytes[SseOutputReceived.Length] = (uint8_t)(byteAndCount & 0xFF);
    }
    SseOutputReceived.Length++;
    if ((byteAndCount >> 8) != 1) {
        SseOutputReceived.CallsWithOtherCount++;
    }
}
