// Tools sized in comments, as some board editors write a drill file
// without a header: ";T01 Holesize 1. = 12.000000 Tolerance = +0.000000/
// -0.000000 PLATED MILS Quantity = 241", or the same without the T number,
// the tools then following the comments' order.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk::excellon {

struct ToolComment {
    std::optional<int32_t> Number; // T01; none: the tools follow the comments' order
    int32_t Index = 0;             // Holesize 1.
    Millimetres Diameter;
    bool Inch = false; // MILS (or INCH) rather than MM
    std::optional<bool> Plated;
    std::optional<int64_t> Quantity; // the holes the writer counted
    int Line = 0;
};

// The tool a comment sizes; false for any other comment.
bool ReadToolComment(std::string_view comment, ToolComment& tool);

} // namespace tarvolk::excellon
