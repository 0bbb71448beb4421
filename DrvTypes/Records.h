// The records the driver shares with its host. They are defined once, in the
// host-facing header, so the host and the driver can never disagree on a
// field's offset; this file adds the driver's own view of them.
#pragma once

#include <cstdint>

#include "tarvolk.h"

// Every export and the host's output procedure use this convention.
#define DRV_CALL TARVOLK_CALL

// The driver's own data and procedures, reached without the indirection of
// the ELF GOT: nothing outside the library may see or replace them. A PE DLL
// exports only what its .def file names, so Windows needs nothing here.
#if defined(_WIN32)
#define DRV_INTERNAL
#else
#define DRV_INTERNAL __attribute__((visibility("hidden")))
#endif

// For the few procedures of the per-hole and per-byte paths that must be
// one with their caller, and for the rare ones kept out of their way.
#define DRV_ALWAYS_INLINE inline __attribute__((always_inline))
#define DRV_OUT_OF_LINE __attribute__((noinline, cold))
// For a procedure of a hot path kept apart so that its caller's loop keeps
// its registers.
#define DRV_NO_INLINE __attribute__((noinline))

namespace DrvTypes {

using OutputProc = TarvolkOutputProc;

// Signed 32-bit values that stand for "no position" and "no tool yet".
inline constexpr int32_t NoValue = 2147483647;

} // namespace DrvTypes
