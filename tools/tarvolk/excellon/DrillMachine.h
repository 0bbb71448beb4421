// The state of a machine following drill text, line by line: where it is,
// the tool, the units, routing and step and repeat. Each event of Codes.h
// has its On(); DrillReader.cpp feeds them, DrillRoutes.cpp and
// DrillPatterns.cpp hold the routing and the patterns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/tarvolk/excellon/DrillReader.h"
#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/excellon/ToolComments.h"
#include "tools/tarvolk/excellon/UsualLines.h"

namespace tarvolk::excellon {

// What a line's event does; false with why when it cannot be followed.
// A strict pass calls Foreign() for what this driver never writes.
class Machine {
public:
    Machine(const PassOptions& options, DrillFile& file, PassResult& result)
        : Options_(options), File_(file), Result_(result), Format_(options.Format), Hints_(options.Hints)
    {
        if (options.UnitsGiven && !options.Strict) {
            result.Units = UnitsSource::Option;
        }
    }

    bool Apply(const Event& event, std::string& why)
    {
        return std::visit([&](const auto& e) { return On(e, why); }, event);
    }
    void SetLine(int line) { Line_ = line; }
    // A strict pass: the usual lines (UsualLines.h) from the next line on
    // followed where they stand, as their events would be, up to the first
    // line that needs the general path (DrillUsualLines.cpp).
    void TakeUsualLines(LineReader& lines);
    bool Ended() const { return File_.Ended; }
    bool IsForeign() const { return Foreign_; }
    // At the end of the text: a path still open is closed.
    bool Finish(std::string& why);
    // A ';' comment: a writer's note of its number format counts, the
    // command line's word over it; so does its word of plating (Plating.h).
    void OnComment(std::string_view comment);

private:
    const PassOptions& Options_;
    DrillFile& File_;
    PassResult& Result_;
    NumberFormat Format_;
    FormatHints Hints_;
    bool Foreign_ = false;
    bool InHeader_ = false;
    bool OurUnitsLine_ = false; // strict: METRIC,LZ,000.00 seen, as our header has it first
    bool Incremental_ = false;
    int Version_ = 2;
    Position At_;
    Position Zero_;
    bool HaveX_ = false;
    bool HaveY_ = false;
    std::optional<int32_t> Tool_; // none selected yet (a tool number may be negative)
    // What a comment said of the plating of the tools defined after it.
    std::optional<bool> ToolsPlated_;
    // Routing: after G00 until G05; the tool down from M15 to M16.
    bool Routing_ = false;
    bool Down_ = false;
    int ModalG_ = 0;
    DrillSlot Path_;
    // Step and repeat: the pattern's first hit and slot, and the offset so far.
    bool InPattern_ = false;
    bool HavePattern_ = false;
    std::size_t PatternHits_ = 0;
    std::size_t PatternSlots_ = 0;
    std::size_t PatternHitsEnd_ = 0;
    std::size_t PatternSlotsEnd_ = 0;
    Position Offset_;
    int Line_ = 0;
    // Tools defined before the file named its units, with the units they
    // were read in: sized again when a units line comes before any position.
    std::vector<std::pair<int32_t, bool>> ToolsBeforeUnits_;
    std::vector<ToolComment> CommentTools_;
    std::size_t ToolInOrder_ = 0; // the comments' tool in use, where no tool is selected

    // The unit whose 32-bit counts bound every coordinate: our program's
    // resolution, or the driver's default for another writer's file.
    Resolution UnitLimit() const { return Format_.Counts.value_or(DefaultResolution); }
    bool Within(const Position& at, std::string& why) const
    {
        return CheckCoordinate(at.X, UnitLimit(), why) && CheckCoordinate(at.Y, UnitLimit(), why);
    }
    bool NotOurs()
    {
        Foreign_ = true;
        return false;
    }
    bool Value(const Field& field, Millimetres& value, std::string& why);
    bool Target(const Axes& axes, Position& to, std::string& why);
    bool Step(const Axes& axes, Position& step, std::string& why);
    bool AddHit(const Position& at, std::string& why);
    bool SelectedTool(std::string& why);
    bool EndPath(std::string& why);
    std::array<bool, 10> UsualDigits_{}; // the digit counts of a coordinate the usual lines take
    bool UsualValue(const UsualNumber& number, Millimetres zero, Millimetres& to) const;
    bool TakeUsualPosition(const UsualLine& usual, int line);
    bool RepeatPattern(const Position& step, int64_t count, std::string& why);
    void UnitsFrom(UnitsSource source, bool inch);
    bool FirstToolInOrder();
    bool NextToolInOrder();
    void CheckCommentSizes();
    void ToolsFromComments();

    bool On(const std::monostate&, std::string&) { return true; }
    bool On(const HeaderStart&, std::string&);
    bool On(const HeaderEnd&, std::string&);
    bool On(const UnitsAndFormat& units, std::string& why);
    bool On(const OneLineHeader& header, std::string& why);
    bool On(const FormatVersion& version, std::string& why);
    bool On(const Positioning& positioning, std::string& why);
    bool On(const MachineSetting& setting, std::string& why);
    bool On(const ToolDefinition& tool, std::string& why);
    bool On(const ToolSelection& tool, std::string& why);
    bool On(const Hole& hole, std::string& why);
    bool On(const Repeat& repeat, std::string& why);
    bool On(const DrillMode&, std::string& why);
    bool On(const ZeroSet& zero, std::string& why);
    bool On(const Dwell&, std::string& why);
    bool On(const Slot& slot, std::string& why);
    bool On(const RouteMove& move, std::string& why);
    bool On(const ToolDown&, std::string& why);
    bool On(const ToolUp&, std::string& why);
    bool On(const PatternStart&, std::string& why);
    bool On(const PatternEnd&, std::string& why);
    bool On(const PatternRepeat& repeat, std::string& why);
    bool On(const PatternsEnd&, std::string& why);
    bool On(const Message&, std::string&) { return true; }
    bool On(const Pause&, std::string& why);
    bool On(const End& end, std::string& why);
    bool On(const Unsupported& code, std::string& why);
};

} // namespace tarvolk::excellon
