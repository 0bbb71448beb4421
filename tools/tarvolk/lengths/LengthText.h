// Lengths as messages and listings show them, in millimetres.
#pragma once

#include <string>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

// A tool record's diameter: two decimals where they are exact, as the
// program writes diameters ("0.35"), three where it has a finer one
// ("0.333").
std::string MillimetresText(Micrometres length);

// A length as read: two decimals at least, up to six (nanometres), without
// trailing zeros past the second ("0.80", "0.3048", "3.175").
std::string MillimetresText(Millimetres length);

} // namespace tarvolk
