// The drill map of a program the driver wrote, shared by `map` and by
// `drill --map`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Session.h"

namespace tarvolk {

// Reads bytes back with the session's coding and digit count and writes the
// SVG page to path (with the drill path when drawPath), refusing a path that
// is one of inputs.
bool WriteMapOf(const Session& session, const std::string& bytes, const std::string& path, double resolution,
                const std::string& title, const std::map<int32_t, double>& diameters,
                const std::vector<std::string>& inputs, bool drawPath, std::string& error);

} // namespace tarvolk
