/*
 * Reads the panel options into a PanelLayout and writes its size back as text. ParsePanel has to
 * come before ParsePanelPitch, since whether a pitch of 0 is allowed depends on Columns and Rows.
 * Both fill the layout one member at a time, so it is fit for use only after they return true.
 */
#include "tools/tarvolk/job/Panel.h"

#include <charconv>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/job/OptionNumber.h"

namespace tarvolk {
namespace {

bool Count(std::string_view text, int32_t& count)
{
    int64_t value = 0;
    const auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "2x" from "3x2x" is refused by
    // the stop test. The range is checked in 64 bits, before the value is narrowed.
    if (failure != std::errc{} || stop != text.data() + text.size() || value < 1 || value > HoleLimit) {
        return false;
    }
    count = static_cast<int32_t>(value);
    return true;
}

// "60", "60mm", "2.5in" (blanks allowed around the unit).
bool Distance(std::string_view text, LengthUnit unit, Millimetres& distance)
{
    double value = 0;
    std::string_view suffix;
    // No floor here: a 0 or negative distance is refused later, by Usable, which knows the number
    // of boards. Trimming comes first because from_chars takes no leading blanks.
    if (!ParseOptionNumber(excellon::Trim(text), NumberFloor::None, value, &suffix)) {
        return false;
    }
    suffix = excellon::Trim(suffix);
    if (!(suffix.empty() || suffix == "mm" || suffix == "in")) {
        return false;
    }
    // With the list in inches, "60" is 60 inches but "60mm" stays millimetres.
    distance = InUnit(value, suffix.empty() ? unit : suffix == "in" ? LengthUnit::Inch : LengthUnit::Millimetre);
    return true;
}

// Above 0, or 0 where the direction has one board.
bool Usable(Millimetres pitch, int32_t boards) { return pitch.Value > 0 || (pitch.Value == 0 && boards == 1); }

} // namespace

bool ParsePanel(const std::string& text, PanelLayout& panel, std::string& error)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos || !Count(std::string_view(text).substr(0, x), panel.Columns) ||
        !Count(std::string_view(text).substr(x + 1), panel.Rows)) {
        error = "--panel takes COLUMNSxROWS, such as 3x2, each from 1 to " + std::to_string(HoleLimit) + ", not '" +
                text + "'";
        return false;
    }
    return true;
}

bool ParsePanelPitch(const std::string& text, LengthUnit unit, PanelLayout& panel, std::string& error)
{
    const std::size_t comma = text.find(',');
    const std::string_view whole = text;
    if (comma == std::string::npos || !Distance(whole.substr(0, comma), unit, panel.PitchX) ||
        !Distance(whole.substr(comma + 1), unit, panel.PitchY)) {
        error = "--panel-pitch takes DX,DY, such as 60,45 (in the list's unit, or 60mm,45mm or 2.5in,1.8in), not '" +
                text + "'";
        return false;
    }
    // For a 3x1 panel "60,0" passes and "0,45" does not; a negative pitch fails in either
    // direction.
    if (!Usable(panel.PitchX, panel.Columns) || !Usable(panel.PitchY, panel.Rows)) {
        error = "--panel-pitch takes distances above 0 (0 only in a direction of one board), not '" + text + "'";
        return false;
    }
    return true;
}

std::string PanelName(const PanelLayout& panel)
{
    return std::to_string(panel.Columns) + "x" + std::to_string(panel.Rows);
}

} // namespace tarvolk
