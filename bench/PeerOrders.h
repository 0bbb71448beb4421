// The orders the shortest is measured against: nearest neighbour, and
// nearest neighbour improved by 2-opt over ten neighbours with first
// improvement, the common choice of drilling tools. Same frame as the
// shortest: tools ascending, each from where the previous ended.
#pragma once

#include <span>
#include <vector>

#include "tools/tarvolk/order/DrillOrder.h"

namespace tarvolk::order {

std::vector<uint32_t> NearestNeighbourOrder(std::span<const OrderHole> holes);
std::vector<uint32_t> TwoOptOrder(std::span<const OrderHole> holes);

} // namespace tarvolk::order
