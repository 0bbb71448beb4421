/*
 * Gathers the files of one side into a single list of holes and one of slots, and derives the
 * default position tolerance from the files' steps. Each hole and slot carries the index of its
 * file in Files, which later leads back to a name, so the order of Files must not change once they
 * are read.
 */
#include "tools/tarvolk/report/CompareSide.h"

namespace tarvolk {

std::optional<std::size_t> CompareSide::Coarsest() const
{
    std::optional<std::size_t> coarsest;
    for (std::size_t i = 0; i < Files.size(); ++i) {
        // The strict comparison keeps the earlier file when two steps are equal.
        if (Files[i].Step && (!coarsest || *Files[*coarsest].Step < *Files[i].Step)) {
            coarsest = i;
        }
    }
    return coarsest;
}

bool ReadCompareSide(const std::vector<std::string>& paths, const InputOptions& options, CompareSide& side,
                     std::string& error)
{
    JobInputs inputs;
    if (!ReadJobInputs(paths, options, inputs, error)) {
        return false;
    }
    // Cleared only after the read succeeded, so a failure leaves the caller's side untouched.
    side = CompareSide{};
    side.Notes = std::move(inputs.Notes);
    for (const ReadInput& input : inputs.Inputs) {
        const std::size_t index = side.Files.size();
        side.Files.push_back({input.Name, input.DrillFile, input.Holes.size(), input.Slots.size(), input.Step,
                              input.MillimetresAssumed});
        for (const ListedHole& hole : input.Holes) {
            side.Holes.push_back({hole.X, hole.Y, hole.Diameter, index, hole.Line});
        }
        for (const ListedSlot& slot : input.Slots) {
            side.Slots.push_back({slot.Path.Segments, slot.Diameter, index, slot.Path.Line, slot.Path.Routed});
        }
    }
    return true;
}

Millimetres DefaultPositionTolerance(const CompareSide& a, const CompareSide& b, std::string& from)
{
    Millimetres tolerance(0.01);
    from.clear();
    for (const CompareSide* side : {&a, &b}) {
        // The first step found replaces the 0.01 mm even if it is finer: two sides at 0.00254 mm
        // give 0.00254, and one of each gives 0.01.
        if (const std::optional<std::size_t> coarsest = side->Coarsest();
            coarsest && (from.empty() || tolerance < *side->Files[*coarsest].Step)) {
            tolerance = *side->Files[*coarsest].Step;
            from = side->Files[*coarsest].Name;
        }
    }
    return tolerance;
}

} // namespace tarvolk
