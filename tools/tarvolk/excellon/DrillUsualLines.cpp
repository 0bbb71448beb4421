// The usual lines of our programs followed where a strict pass meets them:
// what On(Hole) and On(ToolSelection) do with them, without the general
// path's event, copies and messages. Any line these would refuse, note or
// count (a coordinate wider than the format, one near the end of the
// driver's units, a hole before both axes are known, the hole past the
// limit) is left to the general path, which says why.
#include <algorithm>
#include <cmath>

#include "tools/tarvolk/excellon/DrillMachine.h"

namespace tarvolk::excellon {

// An axis's value where the general path takes it without a word: its
// digits within the format's, absolute from zero, clearly inside what the
// driver's units hold.
bool Machine::UsualValue(const UsualNumber& number, Millimetres zero, double inside, Millimetres& to) const
{
    if (number.Digits > Format_.Width()) {
        return false;
    }
    to = zero + CoordinateOfDigits(number.Value, number.Digits, Format_);
    return std::fabs(to.Value) < inside; // false for NaN
}

bool Machine::TakeUsualPosition(const UsualLine& usual, double inside, int line)
{
    if (!Tool_.has_value() || static_cast<int64_t>(File_.Hits.size()) >= HoleLimit || !(HaveX_ || usual.X.Given) ||
        !(HaveY_ || usual.Y.Given)) {
        return false;
    }
    Position to = At_;
    if ((usual.X.Given && !UsualValue(usual.X, Zero_.X, inside, to.X)) ||
        (usual.Y.Given && !UsualValue(usual.Y, Zero_.Y, inside, to.Y))) {
        return false;
    }
    // A number of zeros alone says nothing of the scale.
    if (usual.X.Given && usual.X.Value != 0) {
        Result_.Widest = std::max(Result_.Widest, static_cast<std::size_t>(usual.X.Digits));
    }
    if (usual.Y.Given && usual.Y.Value != 0) {
        Result_.Widest = std::max(Result_.Widest, static_cast<std::size_t>(usual.Y.Digits));
    }
    HaveX_ = HaveX_ || usual.X.Given;
    HaveY_ = HaveY_ || usual.Y.Given;
    At_ = to;
    Line_ = line;
    File_.Hits.push_back({At_, *Tool_, Line_});
    return true;
}

void Machine::TakeUsualLines(LineReader& lines)
{
    // Strict, with no evidence of the zeros gathered, nothing incremental,
    // the zero where it is, and neither route nor path open.
    if (!Options_.Strict || !Options_.ZerosKnown || Incremental_ || InHeader_ || Routing_ || Down_ || File_.Ended) {
        return;
    }
    // Far enough inside the 32-bit units that no rounding of the general
    // path's check could say otherwise.
    const double inside = 2147483647.0 * UnitLimit().MillimetresPerUnit * (1 - 1e-9);
    std::string_view ahead = lines.Ahead();
    UsualLine usual;
    while (TakeUsualLine(ahead, usual)) {
        if (usual.Tool) {
            Tool_ = usual.Number.Value;
        } else if (!TakeUsualPosition(usual, inside, lines.LinesGiven() + 1)) {
            return;
        }
        Line_ = lines.Took(usual.Bytes);
        ahead.remove_prefix(usual.Bytes);
    }
}

} // namespace tarvolk::excellon
