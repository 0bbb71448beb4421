/*
 * tarvolk.h - everything a host needs to drive the Tarvolk drill-program driver.
 *
 * The driver is a 32-bit library (Tarvolk.dll on Windows, libTarvolk.so on
 * i386 Linux) with eight exports. A host loads it, reads the descriptor and
 * the parameter table in place, stores the user's choices, fills the job's
 * tool table, then for each job calls OpenEquip, DrillHole once per hole and
 * CloseEquip, which writes the whole Excellon program one byte at a time
 * through the host's output procedure.
 *
 * Calling convention (TARVOLK_CALL) of every export and of the output
 * procedure: the first three 32-bit arguments in EAX, EDX, ECX; further ones
 * on the stack, removed by the called function; the result in EAX; EBX, ESI,
 * EDI and EBP preserved. Only OpenEquip has stack arguments (8 bytes).
 *
 * The stack: the exports need only 4-byte alignment; the output procedure is
 * called with the alignment the platform's ABI promises a function, however
 * the host left it when it called CloseEquip: 16 bytes on i386 Linux (an
 * output procedure built with SSE may keep aligned values in its frame),
 * 4 bytes on Windows.
 *
 * Threads: the driver has one state per process (parameters, tables, the
 * hole buffer, the output procedure): call it from one thread at a time. The
 * C API (tarvolk_host.h) does that for a host of several threads.
 *
 * All records are packed and little-endian; their byte offsets are part of
 * the interface and are checked below. Texts are length-prefixed: one length
 * byte, then the characters, then zero bytes up to the capacity.
 */
#ifndef TARVOLK_H
#define TARVOLK_H

#include <stddef.h>
#include <stdint.h>

#if !defined(__i386__)
#error "Tarvolk is a 32-bit x86 library: build the host for i386 (-m32 or an i686 toolchain)"
#endif
#if !defined(__GNUC__)
#error "TARVOLK_CALL needs a compiler with GCC's regparm and stdcall attributes (GCC, Clang, MinGW)"
#endif

/* EAX, EDX, ECX, then stack arguments removed by the callee. */
#define TARVOLK_CALL __attribute__((regparm(3), stdcall))

#if defined(_WIN32)
#define TARVOLK_VISIBLE
#else
#define TARVOLK_VISIBLE __attribute__((visibility("default")))
#endif

/* A compile-time check in every dialect a host may be built in: the
 * language's own where it has one (C11, C++11), else a typedef of an array
 * whose size is -1 when the check fails (C89, C99, C++98). */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define TARVOLK_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define TARVOLK_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#else
#define TARVOLK_STATIC_ASSERT_NAME2(line) TarvolkCheckAtLine##line
#define TARVOLK_STATIC_ASSERT_NAME(line) TARVOLK_STATIC_ASSERT_NAME2(line)
#define TARVOLK_STATIC_ASSERT(cond, msg) typedef char TARVOLK_STATIC_ASSERT_NAME(__LINE__)[(cond) ? 1 : -1]
#endif

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* Length-prefixed texts of the shared records. */
typedef struct TarvolkText4 {
    uint8_t Length;
    char Chars[4];
} TarvolkText4;
typedef struct TarvolkText8 {
    uint8_t Length;
    char Chars[8];
} TarvolkText8;
typedef struct TarvolkText24 {
    uint8_t Length;
    char Chars[24];
} TarvolkText24;
typedef struct TarvolkText30 {
    uint8_t Length;
    char Chars[30];
} TarvolkText30;
typedef struct TarvolkText255 {
    uint8_t Length;
    char Chars[255];
} TarvolkText255;

/* One tool: an entry of the tool library (ToolTable, entries 1..200) or of
 * the job's tool table (JobToolTable, entries 0..200, filled by the host).
 * The driver reads only ToolNumber and Diameter of job entries. */
typedef struct ToolRec {
    TarvolkText30 Name; /*  0 */
    uint8_t Attr1;      /* 31: 0 in library entries */
    int32_t Diameter;   /* 32: micrometres */
    int32_t Diameter2;  /* 36: the diameter again in library entries */
    uint8_t Attr2;      /* 40: 4 in library entries */
    int32_t ToolNumber; /* 41: the number written after "T" */
} ToolRec;

/* Driver descriptor, returned by GetDescrPtr440. */
typedef struct DriverDescr {
    TarvolkText24 Name;       /*  0: "Excellon 4.40 VK 2011" */
    uint8_t Byte25;           /* 25: 4 */
    uint8_t Byte26;           /* 26: 30 */
    uint8_t Byte27;           /* 27: 2 */
    uint8_t Byte28;           /* 28: 2 */
    int32_t ParamCount;       /* 29: 9 */
    TarvolkText8 ModuleName;  /* 33: "Tarvolk" */
    TarvolkText4 FileExt;     /* 42: ".Exc" */
    int32_t ToolCount;        /* 47: 137 after load; bounds the header's tool definitions */
    ToolRec* ToolTablePtr;    /* 51: entry 1 of the tool library */
    int32_t MaxTools;         /* 55: 200 */
    ToolRec* JobToolTablePtr; /* 59: entry 0 of the job's tool table */
    int32_t Int63;            /* 63: 0 */
    int32_t Int67;            /* 67: 0 */
    int32_t Int71;            /* 71: 800 */
    int32_t Int75;            /* 75: 600 */
    int32_t Int79;            /* 79: 100 */
    int32_t Int83;            /* 83: 100 */
    int32_t Int87;            /* 87: 1 */
    int32_t Int91;            /* 91: 0 */
} DriverDescr;

enum {
    TARVOLK_KIND_RANGE = 0, /* Value is a whole number from Min to Max */
    TARVOLK_KIND_CHOICE = 1 /* Value is the 0-based index into Choices */
};

typedef struct TarvolkRange {
    int32_t Min;
    int32_t Max;
} TarvolkRange;

/* One user parameter, returned by GetParamPtr(0..8). Labels and choices
 * carry one '>' before the letter a dialog may underline. */
typedef struct DriverParam {
    TarvolkText30 Name; /*  0 */
    int32_t Value;      /* 31 */
    uint8_t Kind;       /* 35: TARVOLK_KIND_* */
    union {
        TarvolkText255 Choices; /* 36: Kind 1, choices separated by '|' */
        TarvolkRange Range;     /* 36: Kind 0, Min at 36, Max at 40, zeros after */
    } Data;
} DriverParam;

#pragma pack(pop)

TARVOLK_STATIC_ASSERT(sizeof(void*) == 4, "Tarvolk records hold 32-bit addresses");
TARVOLK_STATIC_ASSERT(sizeof(ToolRec) == 45, "ToolRec is 45 bytes");
TARVOLK_STATIC_ASSERT(offsetof(ToolRec, Attr1) == 31, "ToolRec.Attr1");
TARVOLK_STATIC_ASSERT(offsetof(ToolRec, Diameter) == 32, "ToolRec.Diameter");
TARVOLK_STATIC_ASSERT(offsetof(ToolRec, Diameter2) == 36, "ToolRec.Diameter2");
TARVOLK_STATIC_ASSERT(offsetof(ToolRec, Attr2) == 40, "ToolRec.Attr2");
TARVOLK_STATIC_ASSERT(offsetof(ToolRec, ToolNumber) == 41, "ToolRec.ToolNumber");
TARVOLK_STATIC_ASSERT(sizeof(DriverDescr) == 95, "DriverDescr is 95 bytes");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, Byte25) == 25, "DriverDescr.Byte25");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, ParamCount) == 29, "DriverDescr.ParamCount");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, ModuleName) == 33, "DriverDescr.ModuleName");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, FileExt) == 42, "DriverDescr.FileExt");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, ToolCount) == 47, "DriverDescr.ToolCount");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, ToolTablePtr) == 51, "DriverDescr.ToolTablePtr");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, MaxTools) == 55, "DriverDescr.MaxTools");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, JobToolTablePtr) == 59, "DriverDescr.JobToolTablePtr");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, Int63) == 63, "DriverDescr.Int63");
TARVOLK_STATIC_ASSERT(offsetof(DriverDescr, Int91) == 91, "DriverDescr.Int91");
TARVOLK_STATIC_ASSERT(sizeof(DriverParam) == 292, "DriverParam is 292 bytes");
TARVOLK_STATIC_ASSERT(offsetof(DriverParam, Value) == 31, "DriverParam.Value");
TARVOLK_STATIC_ASSERT(offsetof(DriverParam, Kind) == 35, "DriverParam.Kind");
TARVOLK_STATIC_ASSERT(offsetof(DriverParam, Data) == 36, "DriverParam.Data");

/* Parameter indices (GetParamPtr, SetParamValue). */
enum {
    TARVOLK_PARAM_FORMAT = 0,          /* 0 Standard, 1 Extended, 2 Extended + Table, 3 Table + Extended */
    TARVOLK_PARAM_DIGITS = 1,          /* digit count of every coordinate, 1..8 */
    TARVOLK_PARAM_TRAILING_ZEROES = 2, /* 0 omitted, 1 included */
    TARVOLK_PARAM_REPEATED_COORDS = 3, /* 0 omitted, 1 included */
    TARVOLK_PARAM_REPEAT_CODES = 4,    /* 0 disabled, 1 enabled */
    TARVOLK_PARAM_OUTPUT_CODE = 5,     /* 0 ASCII, 1 EIA RS-244 */
    TARVOLK_PARAM_LINE_CODE = 6,       /* 0 LF, 1 CR-LF (ASCII only) */
    TARVOLK_PARAM_EVEN_PARITY = 7,     /* 0 off, 1 on (ASCII only) */
    TARVOLK_PARAM_BLANK_TAPE = 8,      /* blanks in front of the program, 0..1000 */
    TARVOLK_PARAM_COUNT = 9
};

/* Format styles, the low byte of TARVOLK_PARAM_FORMAT's value. Every style
 * from STANDARD to TABLE_EXTENDED frames the body (a header, then M30); the
 * three from EXTENDED on write the M48 header "METRIC,LZ,000.00" with the
 * tool definitions. A low byte above TABLE_EXTENDED writes the body alone. */
enum {
    TARVOLK_STYLE_STANDARD = 0,       /* "%", the body, M30 */
    TARVOLK_STYLE_EXTENDED = 1,       /* the M48 header, the body, T0 and M30 */
    TARVOLK_STYLE_EXTENDED_TABLE = 2, /* as EXTENDED, then the M47 tool statistics */
    TARVOLK_STYLE_TABLE_EXTENDED = 3  /* the M47 tool statistics, then as EXTENDED */
};

/* Tool indexes. DrillHole accepts 0..TARVOLK_MAX_TOOL_INDEX (else its error);
 * a job should use 1..ToolCount of the descriptor (137 as loaded), the ones
 * the program defines: the M48 header of the extended styles defines the
 * used indexes 1..ToolCount and M47 counts 1..200, while the body selects
 * any. Index 0 is selected but neither defined nor counted; ToolCount+1..200
 * are selected and counted, not defined. The C API refuses both. */
#define TARVOLK_MAX_TOOL_INDEX 200
#define TARVOLK_MAX_HOLES 200000 /* the hole buffer: the 200001st hole of a job is refused */

/* The host's output procedure: called once per byte with count 1; the buffer
 * is valid only during the call; the result is ignored. It must not call
 * into the driver, nor change the records it shares, while CloseEquip runs:
 * the parameters are read as CloseEquip starts, but the job's tool table and
 * ToolCount as the program is written, so a change would show in part of it.
 * It must return: a C++ exception or a longjmp out of it crosses the driver,
 * which is not built for that (on Windows the process ends). To stop a job,
 * let it set a flag and drop the bytes that follow; CloseEquip then returns
 * and the host discards what it got, the same on both platforms. */
typedef void(TARVOLK_CALL* TarvolkOutputProc)(const uint8_t* buffer, int32_t count);

/*
 * The one error of DrillHole.
 *
 * Windows: a structured exception with code TARVOLK_EXCEPTION_CODE, flags
 * EXCEPTION_NONCONTINUABLE and seven parameters (TARVOLK_EXC_*): [0] the
 * address in the driver that raised it, [1] the address of a TarvolkError
 * (static driver memory, valid while the library is loaded), [2] the error
 * number, [3] X, [4] Y, [5] the tool index of the refused hole, [6] the
 * number of holes recorded. Catch it with a vectored exception handler or
 * __try/__except.
 *
 * Linux: a C++ exception of type TarvolkException (below) carrying the same
 * code, flags and parameters.
 *
 * The refused hole is neither stored nor counted; the job may still be closed.
 */
#define TARVOLK_EXCEPTION_CODE 0x0EEDFADEu
#define TARVOLK_EXCEPTION_NONCONTINUABLE 1u
#define TARVOLK_EXCEPTION_PARAMETERS 7

enum {
    TARVOLK_EXC_ADDRESS = 0,
    TARVOLK_EXC_ERROR = 1,
    TARVOLK_EXC_ERROR_NUMBER = 2,
    TARVOLK_EXC_X = 3,
    TARVOLK_EXC_Y = 4,
    TARVOLK_EXC_TOOL_INDEX = 5,
    TARVOLK_EXC_HOLE_COUNT = 6
};

enum {
    TARVOLK_ERROR_TOO_MANY_HOLES = 1,    /* "Too many holes": the buffer holds 200000 holes */
    TARVOLK_ERROR_INVALID_TOOL_INDEX = 2 /* "Invalid tool index": outside 0..200 */
};

typedef struct TarvolkError {
    int32_t ErrorNumber; /* TARVOLK_ERROR_* */
    const char* Message; /* NUL-terminated, in static driver memory */
} TarvolkError;

/* The eight exports. A host that loads the library at run time uses the
 * pointer types; one that links against it uses the declarations. */
typedef DriverDescr*(TARVOLK_CALL* TarvolkGetDescrPtr440Fn)(void);
typedef DriverParam*(TARVOLK_CALL* TarvolkGetParamPtrFn)(int32_t index);
typedef void(TARVOLK_CALL* TarvolkSetParamValueFn)(int32_t index, int32_t value);
typedef void(TARVOLK_CALL* TarvolkOpenEquipFn)(TarvolkOutputProc output, int32_t unused1, int32_t unused2,
                                               int32_t unusedStack1, int32_t unusedStack2);
typedef void(TARVOLK_CALL* TarvolkOpenLayerFn)(int32_t unused1, int32_t unused2);
typedef void(TARVOLK_CALL* TarvolkCommentFn)(int32_t unused);
typedef void(TARVOLK_CALL* TarvolkDrillHoleFn)(int32_t x, int32_t y, int32_t toolIndex);
typedef void(TARVOLK_CALL* TarvolkCloseEquipFn)(void);

/* Descriptor; the same address for as long as the library is loaded, as
 * are the parameter records, the tool tables and every TarvolkError. */
TARVOLK_VISIBLE DriverDescr* TARVOLK_CALL GetDescrPtr440(void);
/* Parameter record (index & 0xFF); NULL for 9..255. */
TARVOLK_VISIBLE DriverParam* TARVOLK_CALL GetParamPtr(int32_t index);
/* Stores any value unchecked; indices 9..255 change nothing. */
TARVOLK_VISIBLE void TARVOLK_CALL SetParamValue(int32_t index, int32_t value);
/* Starts a job: stores the output procedure, empties the hole buffer. */
TARVOLK_VISIBLE void TARVOLK_CALL OpenEquip(TarvolkOutputProc output, int32_t unused1, int32_t unused2,
                                            int32_t unusedStack1, int32_t unusedStack2);
TARVOLK_VISIBLE void TARVOLK_CALL OpenLayer(int32_t unused1, int32_t unused2);
TARVOLK_VISIBLE void TARVOLK_CALL Comment(int32_t unused);
/* Records one hole in the host's integer units; tool index 0..200 (a job
 * should use 1..ToolCount: see TARVOLK_MAX_TOOL_INDEX). */
TARVOLK_VISIBLE void TARVOLK_CALL DrillHole(int32_t x, int32_t y, int32_t toolIndex);
/* Writes the whole program through the output procedure. Each call writes
 * from a fresh path state (no position, no tool, no run), so a second
 * CloseEquip without a new OpenEquip writes the same program again, with
 * any holes drilled since then at its end. */
TARVOLK_VISIBLE void TARVOLK_CALL CloseEquip(void);

#ifdef __cplusplus
} /* extern "C" */

#if !defined(_WIN32)
/* What DrillHole throws on Linux: the fields of the Windows exception record. */
struct TARVOLK_VISIBLE TarvolkException {
    uint32_t ExceptionCode;
    uint32_t ExceptionFlags;
    uint32_t NumberParameters;
    uintptr_t ExceptionInformation[TARVOLK_EXCEPTION_PARAMETERS];

    const TarvolkError* Error() const
    {
        return reinterpret_cast<const TarvolkError*>(ExceptionInformation[TARVOLK_EXC_ERROR]);
    }
};
#endif
#endif /* __cplusplus */

#endif /* TARVOLK_H */
