/*
 * tarvolk_host.h - run Tarvolk drilling jobs from C, with the driver's error
 * returned as a value.
 *
 * The driver's own interface (tarvolk.h) reports its one error as a
 * structured exception on Windows and as a C++ exception on Linux; neither
 * can be caught in C. These calls load the library, store parameters, fill
 * the job's tool table and run whole jobs, and catch that error inside: every
 * call returns a TarvolkHostError, whose Status is TARVOLK_HOST_OK (0) on
 * success. No C++ exception leaves them, and the caller installs no handler.
 *
 * Link the static library TarvolkHost (a C++ library: link with the C++ run
 * time, as CMake does for its target).
 *
 * Threads: any thread may call, with its own handle or a shared one. The
 * driver keeps its state in the library, one per process, so the calls of
 * all threads are serialised: a job waits for the one running to end. Each
 * handle keeps the parameters and job tools stored through it, and every job
 * runs with those of its own handle, whatever other threads stored between.
 * The sink runs after the job, outside the lock: it may run another job. It
 * must return; a C++ exception thrown out of it is caught, and the call
 * returns TARVOLK_HOST_INTERNAL_ERROR. A job runs whole: a host that wants to
 * stop one discards the program its sink gets.
 *
 * Calling convention: the calls and the sink are cdecl (TARVOLK_HOST_CALL),
 * pinned, so that a host built with -mrtd or another default calls them
 * right.
 *
 *     TarvolkHost* host = NULL;
 *     TarvolkHostError e = tarvolk_host_open(NULL, &host);
 *     if (e.Status != TARVOLK_HOST_OK) { fprintf(stderr, "%s\n", e.Message); return 3; }
 *     tarvolk_host_set_job_tool(host, 1, 30, 300);    (index 1: T30, 0.30 mm)
 *     TarvolkHostHole holes[] = {{400, 400, 1}, {9600, 400, 1}};
 *     char program[4096];
 *     TarvolkHostJob job = {.Holes = holes, .HoleCount = 2, .Buffer = program, .Capacity = sizeof program};
 *     e = tarvolk_host_run_job(host, &job);           (job.Length bytes in program)
 *     tarvolk_host_close(host);
 *
 * examples/host-c/host.c is a complete host.
 */
#ifndef TARVOLK_HOST_H
#define TARVOLK_HOST_H

#include <stddef.h>
#include <stdint.h>

#include "tarvolk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The convention of every call below and of the sink, whatever the host's
 * compiler takes by default. */
#define TARVOLK_HOST_CALL __attribute__((cdecl))

/* A loaded library. */
typedef struct TarvolkHost TarvolkHost;

typedef enum TarvolkHostStatus {
    TARVOLK_HOST_OK = 0,
    TARVOLK_HOST_DRIVER_ERROR = 1,     /* the driver refused a hole: Code .. Message are its error */
    TARVOLK_HOST_LOAD_FAILED = 2,      /* the library could not be loaded or lacks an export */
    TARVOLK_HOST_BAD_ARGUMENT = 3,     /* a null pointer or an index the driver has no slot for */
    TARVOLK_HOST_BUFFER_TOO_SMALL = 4, /* the program is longer than the buffer: see TarvolkHostJob */
    TARVOLK_HOST_INTERNAL_ERROR = 5,   /* the host kit itself failed (out of memory) */
    TARVOLK_HOST_UNDEFINED_TOOL = 6    /* a hole's tool index is one the program would not define: see
                                          TarvolkHostHole; Message names the hole and the index */
} TarvolkHostStatus;

#define TARVOLK_HOST_MESSAGE_SIZE 256

/* What a call ended with. For TARVOLK_HOST_DRIVER_ERROR the fields are those
 * of the driver's error (see tarvolk.h): Code TARVOLK_EXCEPTION_CODE, Flags
 * TARVOLK_EXCEPTION_NONCONTINUABLE, ParameterCount 7, Parameters indexed by
 * TARVOLK_EXC_* (X, Y and tool index of the refused hole, holes recorded),
 * ErrorNumber TARVOLK_ERROR_*, and the driver's message. For other statuses
 * only Message is set, saying what went wrong; for TARVOLK_HOST_OK it is "". */
typedef struct TarvolkHostError {
    int32_t Status; /* TarvolkHostStatus */
    uint32_t Code;
    uint32_t Flags;
    uint32_t ParameterCount;
    uintptr_t Parameters[TARVOLK_EXCEPTION_PARAMETERS];
    int32_t ErrorNumber;
    char Message[TARVOLK_HOST_MESSAGE_SIZE]; /* NUL-terminated, cut to fit */
} TarvolkHostError;

/* One DrillHole call: position in the driver's integer units, and the tool
 * index into the job's tool table. A job may use the indexes the program
 * defines in its header: 1 up to the descriptor's ToolCount (137 as loaded).
 * A job with index 0, or one past ToolCount up to 200, is refused before it
 * runs (TARVOLK_HOST_UNDEFINED_TOOL): the driver would select that entry's
 * tool without defining it. The driver itself refuses indexes outside
 * 0..200 (TARVOLK_HOST_DRIVER_ERROR). */
typedef struct TarvolkHostHole {
    int32_t X;
    int32_t Y;
    int32_t Index;
} TarvolkHostHole;

/* Receives the program of a finished job, in one or more consecutive pieces. */
typedef void(TARVOLK_HOST_CALL* TarvolkHostSink)(void* context, const char* bytes, size_t count);

/* A job: its holes, and where its program goes. */
typedef struct TarvolkHostJob {
    const TarvolkHostHole* Holes;
    size_t HoleCount;
    /* Where the program goes: into Buffer (Capacity bytes), or, when Sink is
     * set, to Sink instead. A program longer than Capacity gives
     * TARVOLK_HOST_BUFFER_TOO_SMALL, its first Capacity bytes in Buffer;
     * Buffer NULL and Capacity 0 ask only for the Length. */
    char* Buffer;
    size_t Capacity;
    TarvolkHostSink Sink;
    void* SinkContext;
    /* Set by the call: the program's whole length, and the holes the driver
     * accepted (all of them unless it refused one). */
    size_t Length;
    uint32_t HolesDrilled;
} TarvolkHostJob;

/* Loads the library at path; NULL or "" means $TARVOLK_LIBRARY when set, else
 * the library beside the running program. On success *host is the handle;
 * otherwise *host is NULL and the status TARVOLK_HOST_LOAD_FAILED. On Windows
 * path is UTF-8, so that a folder named in any language works; a path that is
 * not UTF-8 is taken in the ANSI code page. */
TarvolkHostError TARVOLK_HOST_CALL tarvolk_host_open(const char* path, TarvolkHost** host);

/* Unloads the library; the handle and the records it gave are gone. NULL is
 * allowed. */
void TARVOLK_HOST_CALL tarvolk_host_close(TarvolkHost* host);

/* The driver's descriptor (name, tool library, job tool table), in place;
 * NULL for a NULL handle. */
DriverDescr* TARVOLK_HOST_CALL tarvolk_host_descriptor(TarvolkHost* host);

/* Stores a parameter value (TARVOLK_PARAM_*, 0..8) as the settings dialog
 * would; the driver checks nothing. The value is used by this handle's jobs
 * from now on. */
TarvolkHostError TARVOLK_HOST_CALL tarvolk_host_set_param(TarvolkHost* host, int32_t index, int32_t value);

/* Fills entry index (0..200) of the job's tool table: the tool number the
 * program names and its diameter in micrometres. This handle's jobs use the
 * entry from now on, until it is changed. */
TarvolkHostError TARVOLK_HOST_CALL tarvolk_host_set_job_tool(TarvolkHost* host, int32_t index, int32_t toolNumber,
                                                             int32_t diameter);

/* Runs a whole job: this handle's parameters and job tools stored, OpenEquip,
 * DrillHole per hole, CloseEquip. The program is delivered only when the job
 * is complete; when a hole is refused (TARVOLK_HOST_UNDEFINED_TOOL before the
 * job, TARVOLK_HOST_DRIVER_ERROR by the driver) nothing is delivered and
 * Length is 0. */
TarvolkHostError TARVOLK_HOST_CALL tarvolk_host_run_job(TarvolkHost* host, TarvolkHostJob* job);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TARVOLK_HOST_H */
