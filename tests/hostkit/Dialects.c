/* A host's translation unit that includes both headers, valid as C89, C99,
 * C11 and C++98 on: built by header-dialects.sh in each of them. */
#include "tarvolk.h"
#include "tarvolk_host.h"

#ifdef TARVOLK_FAILING_CHECK
TARVOLK_STATIC_ASSERT(sizeof(ToolRec) == 44, "a check that does not hold stops the build");
#endif

static void TARVOLK_CALL DiscardOutput(const uint8_t* buffer, int32_t count)
{
    (void)buffer;
    (void)count;
}

static void TARVOLK_HOST_CALL DiscardProgram(void* context, const char* bytes, size_t count)
{
    (void)context;
    (void)bytes;
    (void)count;
}

int DialectHostSizes(void)
{
    TarvolkOutputProc output = DiscardOutput;
    TarvolkHostSink sink = DiscardProgram;
    TarvolkHostJob job;
    job.Sink = sink;
    (void)output;
    (void)job;
    return (int)(sizeof(DriverDescr) + sizeof(DriverParam) + sizeof(ToolRec) + sizeof(TarvolkHostError));
}
