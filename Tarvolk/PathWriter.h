// The drilling body: tool changes, modal coordinates and R repeat codes for
// evenly spaced rows, in one pass over the recorded holes.
#pragma once

#include <cstdint>

namespace Tarvolk {

inline constexpr int32_t MaxHeldBack = 99;

// The body of every recorded hole, from a fresh path state (no position, no
// tool, no run): each call writes the same body for the same holes.
void WritePath();

} // namespace Tarvolk
