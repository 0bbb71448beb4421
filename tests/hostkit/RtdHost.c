/* Built with -mrtd: every function of this file without an attribute is
 * callee-pops. The C API's calls and its sink keep their own convention,
 * pinned in tarvolk_host.h, so this code calls them, and is called back,
 * right. It calls nothing of the C library (its declarations are not pinned). */
#include "tests/hostkit/RtdHost.h"

static void TARVOLK_HOST_CALL Keep(void* context, const char* bytes, size_t count)
{
    RtdProgram* program = (RtdProgram*)context;
    size_t i;
    for (i = 0; i < count && program->Length < sizeof program->Bytes; ++i) {
        program->Bytes[program->Length++] = bytes[i];
    }
}

static int32_t Settle(TarvolkHost* host, const TarvolkHostHole* holes, RtdProgram* program)
{
    static const int32_t settings[TARVOLK_PARAM_COUNT] = {0, 5, 1, 0, 0, 0, 0, 0, 0};
    TarvolkHostJob job = {0};
    int32_t i;
    for (i = 0; i < TARVOLK_PARAM_COUNT; ++i) {
        const TarvolkHostError e = tarvolk_host_set_param(host, i, settings[i]);
        if (e.Status != TARVOLK_HOST_OK) {
            return e.Status;
        }
    }
    if (tarvolk_host_set_job_tool(host, 1, 30, 300).Status != TARVOLK_HOST_OK ||
        tarvolk_host_set_job_tool(host, 2, 80, 800).Status != TARVOLK_HOST_OK) {
        return TARVOLK_HOST_BAD_ARGUMENT;
    }
    job.Holes = holes;
    job.HoleCount = 3;
    job.Sink = Keep;
    job.SinkContext = program;
    return tarvolk_host_run_job(host, &job).Status;
}

int32_t TARVOLK_HOST_CALL RunJobBuiltWithRtd(RtdProgram* program)
{
    const TarvolkHostHole holes[3] = {{400, 400, 1}, {1400, 400, 1}, {1000, 2000, 2}};
    TarvolkHost* host = 0;
    const TarvolkHostError opened = tarvolk_host_open(0, &host);
    int32_t status;
    program->Length = 0;
    if (opened.Status != TARVOLK_HOST_OK) {
        return opened.Status;
    }
    status = Settle(host, holes, program);
    tarvolk_host_close(host);
    return status;
}
