// A panel: the board repeated in COLUMNS x ROWS at a pitch (`--panel 3x2
// --panel-pitch 60,45`). The board as listed is the panel's first, at the
// bottom left; board (c, r), counted from 0, is moved by c pitches right and
// r pitches up. The job drills the whole panel: board after board, a row
// at a time from the bottom, each board's holes in the list's order, for
// the drill order to run over all of them.
#pragma once

#include <cstdint>
#include <string>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

struct PanelLayout {
    int32_t Columns = 1;
    int32_t Rows = 1;
    Millimetres PitchX; // from one board to the next to its right
    Millimetres PitchY; // and above it

    int64_t Boards() const { return int64_t{Columns} * Rows; }
    bool Single() const { return Boards() == 1; }
};

// "3x2" (or "3X2"): columns and rows, each from 1 to the driver's hole limit.
bool ParsePanel(const std::string& text, PanelLayout& panel, std::string& error);

// "60,45": the pitch in the list's unit, or with a unit on each distance
// ("60mm,45mm", "2.5in,1.75in"). Each must be above 0, but for a direction
// of one board, where it is not used and may be 0.
bool ParsePanelPitch(const std::string& text, LengthUnit unit, PanelLayout& panel, std::string& error);

// "3x2".
std::string PanelName(const PanelLayout& panel);

} // namespace tarvolk
