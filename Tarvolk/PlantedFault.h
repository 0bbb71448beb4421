// A fault planted in the program, for a test build of the library alone
// (TarvolkPlantedFault, compiled with TARVOLK_PLANT_FAULT): the shipped
// library has none of it. $TARVOLK_PLANTED_FAULT, read as a job opens,
// names the fault and the hole it strikes, counted from 1 as the host
// calls DrillHole: "digit:N" writes hole N's X with its last digit altered
// (its magnitude's lowest bit flipped: 1234 becomes 1235, -10 becomes -11),
// "drop:N" leaves hole N out. Unset or unreadable: no fault.
#pragma once

#include <cstdint>

namespace Tarvolk {

void ReadPlantedFault();

// Whether the hole is recorded; x altered where the fault strikes it.
bool PlantFault(int32_t& x);

} // namespace Tarvolk
