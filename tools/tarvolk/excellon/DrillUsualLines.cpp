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

// An axis's value where the general path takes it without a word: absolute
// from zero, of a digit count the format holds and whose every value lies
// clearly inside the driver's units.
[[gnu::always_inline]] inline bool Machine::UsualValue(const UsualNumber& number, Millimetres zero,
                                                       Millimetres& to) const
{
    if (!UsualDigits_[static_cast<std::size_t>(number.Digits)]) {
        return false;
    }
    to = zero + CoordinateOfDigits(number.Value, number.Digits, Format_);
    return true;
}

// Inlined in the loop below, which takes every hole through it.
[[gnu::always_inline]] inline bool Machine::TakeUsualPosition(const UsualLine& usual, int line)
{
    const bool x = usual.X.Digits > 0;
    const bool y = usual.Y.Digits > 0;
    if (!Tool_.has_value() || static_cast<int64_t>(File_.Hits.size()) >= HoleLimit || !(HaveX_ || x) ||
        !(HaveY_ || y)) {
        return false;
    }
    Position to = At_;
    if ((x && !UsualValue(usual.X, Zero_.X, to.X)) || (y && !UsualValue(usual.Y, Zero_.Y, to.Y))) {
        return false;
    }
    // A number of zeros alone says nothing of the scale.
    const int widest = std::max(usual.X.Value != 0 ? usual.X.Digits : 0, usual.Y.Value != 0 ? usual.Y.Digits : 0);
    Result_.Widest = std::max(Result_.Widest, static_cast<std::size_t>(widest));
    HaveX_ = HaveX_ || x;
    HaveY_ = HaveY_ || y;
    At_ = to;
    Line_ = line;
    File_.Hits.push_back({At_, *Tool_, Line_});
    return true;
}

void Machine::TakeUsualLines(LineReader& lines)
{
    // Strict, with no evidence of the zeros gathered, nothing incremental,
    // the zero where it is, and neither route nor path open.
    if (!Options_.Strict || !Options_.ZerosKnown || Incremental_ || Zero_.X.Value != 0 || Zero_.Y.Value != 0 ||
        InHeader_ || Routing_ || Down_ || File_.Ended) {
        return;
    }
    // The digit counts taken: within the format's, and far enough inside the
    // 32-bit units, at their largest number, that no rounding of the general
    // path's check could say otherwise.
    const double inside = 2147483647.0 * UnitLimit().MillimetresPerUnit * (1 - 1e-9);
    int64_t largest = 0;
    for (std::size_t digits = 1; digits < UsualDigits_.size(); ++digits) {
        largest = largest * 10 + 9;
        const Millimetres at = CoordinateOfDigits(largest, static_cast<int>(digits), Format_);
        UsualDigits_[digits] = static_cast<int>(digits) <= Format_.Width() && std::fabs(at.Value) < inside;
    }
    // The lines up to the last line feed read so far: that feed ends every
    // scan of them.
    const std::string_view ahead = lines.Ahead();
    const std::size_t lastFeed = ahead.rfind('\n');
    if (lastFeed == std::string_view::npos) {
        return;
    }
    const char* p = ahead.data();
    const char* const stop = p + lastFeed + 1;
    UsualLine usual;
    for (; p < stop && TakeUsualLine(p, usual); p += usual.Bytes) {
        if (usual.Tool) {
            Tool_ = static_cast<int32_t>(usual.Number.Value);
        } else if (!TakeUsualPosition(usual, lines.LinesGiven() + 1)) {
            return;
        }
        Line_ = lines.Took(usual.Bytes);
    }
}

} // namespace tarvolk::excellon
