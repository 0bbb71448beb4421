// A register-convention call that does nothing, with DrillHole's three
// arguments: what the host's loop pays for the call alone.
#pragma once

#include <cstdint>

#include "tarvolk.h"

extern "C" void TARVOLK_CALL EmptyDrillHole(int32_t x, int32_t y, int32_t toolIndex);
