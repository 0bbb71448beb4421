// The drilling body: tool changes, modal coordinates and R repeat codes for
// evenly spaced rows, in one pass over the recorded holes.
#pragma once

#include <cstdint>

namespace Tarvolk {

inline constexpr int32_t MaxHeldBack = 99;

void WritePath();
void AddHoleToPath(int32_t x, int32_t y, int32_t toolIndex);
void SelectTool(int32_t toolIndex);
void WriteHole(int32_t x, int32_t y);
void FlushRepeat();

} // namespace Tarvolk
