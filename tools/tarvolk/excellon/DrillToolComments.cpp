// Tools sized by the writer's comments (ToolComments.h): their sizes where
// the file defines none, the order they are drilled in where the file
// selects none, and the hole counts they give checked.
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/tarvolk/excellon/DrillMachine.h"

namespace tarvolk::excellon {

// No tool selected, none defined, and comments that size tools without
// their numbers: the tools follow the comments, each numbered by its count.
bool Machine::FirstToolInOrder()
{
    const bool unnumbered = std::none_of(CommentTools_.begin(), CommentTools_.end(),
                                         [](const ToolComment& tool) { return tool.Number.has_value(); });
    if (Options_.Strict || CommentTools_.empty() || !unnumbered || !File_.Tools.empty()) {
        return false;
    }
    Result_.ToolsInOrder = true;
    ToolInOrder_ = 0;
    Tool_ = CommentTools_.front().Index;
    return true;
}

// M00 where the tools follow the comments: the next one, if there is one.
bool Machine::NextToolInOrder()
{
    if (ToolInOrder_ + 1 >= CommentTools_.size()) {
        return false;
    }
    Tool_ = CommentTools_[++ToolInOrder_].Index;
    return true;
}

namespace {

// Writers round the sizes of their comments (12 mils for a 0.0118 in drill).
bool SameSize(Millimetres a, Millimetres b)
{
    const double apart = std::fabs(a.Value - b.Value);
    return apart <= std::max(0.01, 0.02 * std::max(a.Value, b.Value));
}

} // namespace

// A comment's size that the file's definition of the tool, or an earlier
// comment of it, gives otherwise: the one that stands is said beside it.
void Machine::CheckCommentSizes()
{
    std::map<int32_t, const ToolComment*> first;
    for (const ToolComment& comment : CommentTools_) {
        const int32_t number = comment.Number.value_or(comment.Index);
        const auto defined = File_.Tools.find(number);
        const auto earlier = first.find(number);
        if (defined != File_.Tools.end() && defined->second.Diameter.has_value()) {
            if (!SameSize(comment.Diameter, *defined->second.Diameter)) {
                Result_.SizeClashes.push_back(
                    {number, comment.Line, comment.Diameter, defined->second.Line, *defined->second.Diameter, false});
            }
        } else if (earlier != first.end()) {
            if (!SameSize(comment.Diameter, earlier->second->Diameter)) {
                Result_.SizeClashes.push_back(
                    {number, comment.Line, comment.Diameter, earlier->second->Line, earlier->second->Diameter, true});
            }
        }
        first.emplace(number, &comment);
    }
}

void Machine::ToolsFromComments()
{
    CheckCommentSizes();
    // Counted only where a comment gives a count: our programs have no comments.
    std::map<int32_t, std::size_t> drilled;
    const bool counted = std::any_of(CommentTools_.begin(), CommentTools_.end(),
                                     [](const ToolComment& comment) { return comment.Quantity.has_value(); });
    if (counted) {
        for (const DrillHit& hit : File_.Hits) {
            ++drilled[hit.Tool];
        }
        for (const DrillSlot& slot : File_.Slots) {
            ++drilled[slot.Tool];
        }
    }
    for (const ToolComment& comment : CommentTools_) {
        const int32_t number = comment.Number.value_or(comment.Index);
        DrillTool& tool = File_.Tools[number];
        if (!tool.Diameter.has_value()) {
            tool.Diameter = comment.Diameter;
            tool.Line = comment.Line;
            Result_.CommentSized.push_back(number);
            Result_.FirstCommentLine = Result_.FirstCommentLine == 0 ? comment.Line : Result_.FirstCommentLine;
            Result_.LastCommentLine = comment.Line;
        }
        if (!tool.Plated.has_value()) {
            tool.Plated = comment.Plated;
        }
        if (comment.Quantity.has_value()) {
            Result_.QuantitiesGiven = true;
            const std::size_t holes = drilled[number];
            if (static_cast<int64_t>(holes) != *comment.Quantity) {
                Result_.Quantities.push_back({number, comment.Line, *comment.Quantity, holes});
            }
        }
    }
}

} // namespace tarvolk::excellon
