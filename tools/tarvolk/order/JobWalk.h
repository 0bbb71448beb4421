// The machine's moves for holes drilled in a given order: from the start to
// the first hole, from hole to hole, by the tool-change position where the
// tool changes (when there is one), and to the park after the last hole
// (when there is one). Travel, machine time and each tool's part of them
// are all summed over this one walk.
#pragma once

#include <cstddef>
#include <optional>

namespace tarvolk::order {

template <class Place> struct WalkEnds {
    Place Start;
    std::optional<Place> ToolChangeAt;
    std::optional<Place> Park;
};

// position(i) and tool(i) of the i-th hole drilled; move(from, to, i) for
// each move, i being the hole whose tool's path the move belongs to: the
// hole moved to, or for the moves to the tool change and the park the hole
// moved from. A tool that has not changed sees no tool change.
template <class Place, class PositionOf, class ToolOf, class MoveTo>
void WalkJob(std::size_t count, const WalkEnds<Place>& ends, PositionOf position, ToolOf tool, MoveTo move)
{
    Place at = ends.Start;
    for (std::size_t i = 0; i < count; ++i) {
        const Place next = position(i);
        if (i > 0 && ends.ToolChangeAt && tool(i) != tool(i - 1)) {
            move(at, *ends.ToolChangeAt, i - 1);
            at = *ends.ToolChangeAt;
        }
        move(at, next, i);
        at = next;
    }
    if (ends.Park && count > 0) {
        move(at, *ends.Park, count - 1);
    }
}

} // namespace tarvolk::order
