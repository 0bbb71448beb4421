// A whole board moved, mirrored or turned by 180 degrees between two sets
// of holes: found by the offsets that a few holes of A have to every hole
// of B, each offset a vote, the best few tried on every hole; named only
// where it puts more than half the holes in place and doing nothing does
// not.
#pragma once

#include <string>
#include <vector>

#include "tools/tarvolk/lengths/Lengths.h"

namespace tarvolk {

enum class TransformKind { None, Shift, MirrorX, MirrorY, Turn180 };

// B = T(A): a shift adds (Dx, Dy); a mirror in X takes x to 2 Axis - x (and
// adds Dy), one in Y takes y to 2 Axis - y (and adds Dx); a turn takes
// (x, y) to (Dx - x, Dy - y), a half turn about (Dx / 2, Dy / 2).
struct BoardTransform {
    TransformKind Kind = TransformKind::None;
    Millimetres Dx, Dy, Axis;
};

struct Point {
    Millimetres X, Y;
};

Point Apply(const BoardTransform& transform, Point p);

// "B is A moved by (+1.27, 0) mm", "B is A mirrored in X about x = 50 mm",
// "B is A turned by 180 degrees about (50, 40) mm".
std::string TransformText(const BoardTransform& transform);

// The transform that brings the most of a's holes onto b's within
// tolerance, or none.
BoardTransform FindTransform(const std::vector<Point>& a, const std::vector<Point>& b, Millimetres tolerance);

} // namespace tarvolk
