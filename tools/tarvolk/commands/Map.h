// The drill map of a program the driver wrote, shared by `map` and by
// `drill --map`.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Session.h"

namespace tarvolk {

// Reads bytes back with the session's coding and digit count and writes the
// SVG page to path.
bool WriteMapOf(const Session& session, const std::string& bytes, const std::string& path, double resolution,
                const std::string& title, const std::map<int32_t, double>& diameters, std::string& error);

} // namespace tarvolk
