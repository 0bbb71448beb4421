/*
 * A drilling host in C: loads the Tarvolk library through tarvolk_host.h,
 * drills a small board and prints its program, then offers a hole with a
 * tool index the job's tool table does not have and prints the driver's
 * error, which the call returns as a value.
 *
 *   host-c [LIBRARY]
 *
 * LIBRARY defaults to $TARVOLK_LIBRARY, else the library beside host-c.
 * Exit status: 0 done, 1 the error path did not behave, 2 the job failed,
 * 3 the library could not be loaded.
 */
#include <stdio.h>
#include <string.h>

#include "tarvolk_host.h"

/* Runs a job of count holes into buffer; the job's outcome in *job. */
static TarvolkHostError Drill(TarvolkHost* host, const TarvolkHostHole* holes, size_t count, char* buffer,
                              size_t capacity, TarvolkHostJob* job)
{
    memset(job, 0, sizeof *job);
    job->Holes = holes;
    job->HoleCount = count;
    job->Buffer = buffer;
    job->Capacity = capacity;
    return tarvolk_host_run_job(host, job);
}

static void PrintDriverError(const TarvolkHostError* e)
{
    printf("driver error %d: %s\n", (int)e->ErrorNumber, e->Message);
    printf("  code 0x%08lX, flags %lu, %lu parameters\n", (unsigned long)e->Code, (unsigned long)e->Flags,
           (unsigned long)e->ParameterCount);
    printf("  refused hole: X %ld, Y %ld, tool index %ld; holes recorded %lu\n",
           (long)(int32_t)e->Parameters[TARVOLK_EXC_X], (long)(int32_t)e->Parameters[TARVOLK_EXC_Y],
           (long)(int32_t)e->Parameters[TARVOLK_EXC_TOOL_INDEX], (unsigned long)e->Parameters[TARVOLK_EXC_HOLE_COUNT]);
}

int main(int argc, char** argv)
{
    TarvolkHost* host = NULL;
    TarvolkHostError e = tarvolk_host_open(argc > 1 ? argv[1] : NULL, &host);
    if (e.Status != TARVOLK_HOST_OK) {
        fprintf(stderr, "host-c: %s\n", e.Message);
        return 3;
    }
    const DriverDescr* driver = tarvolk_host_descriptor(host);
    printf("driver: %.*s\n", (int)driver->Name.Length, driver->Name.Chars);

    /* Line feeds only, R repeat codes; T30 (0.30 mm) and T80 (0.80 mm). */
    tarvolk_host_set_param(host, TARVOLK_PARAM_LINE_CODE, 0);
    tarvolk_host_set_param(host, TARVOLK_PARAM_REPEAT_CODES, 1);
    tarvolk_host_set_job_tool(host, 1, 30, 300);
    tarvolk_host_set_job_tool(host, 2, 80, 800);

    /* Positions in the driver's units, 0.01 mm: a row of four, then two. */
    const TarvolkHostHole board[] = {{400, 400, 1},  {1400, 400, 1},  {2400, 400, 1},
                                     {3400, 400, 1}, {1000, 2000, 2}, {3000, 2000, 2}};
    char program[4096];
    TarvolkHostJob job;
    e = Drill(host, board, sizeof board / sizeof board[0], program, sizeof program, &job);
    if (e.Status != TARVOLK_HOST_OK) {
        fprintf(stderr, "host-c: the job failed: %s\n", e.Message);
        tarvolk_host_close(host);
        return 2;
    }
    printf("program: %lu holes, %lu bytes\n", (unsigned long)job.HolesDrilled, (unsigned long)job.Length);
    fwrite(program, 1, job.Length, stdout);

    /* Tool index 201 is past the job's tool table: the driver refuses it. */
    const TarvolkHostHole refused[] = {{400, 400, 1}, {500, 600, 201}};
    e = Drill(host, refused, 2, program, sizeof program, &job);
    tarvolk_host_close(host);
    if (e.Status != TARVOLK_HOST_DRIVER_ERROR) {
        fprintf(stderr, "host-c: the driver accepted tool index 201 (status %d)\n", (int)e.Status);
        return 1;
    }
    PrintDriverError(&e);
    printf("holes drilled before it: %lu, program bytes: %lu\n", (unsigned long)job.HolesDrilled,
           (unsigned long)job.Length);
    return 0;
}
