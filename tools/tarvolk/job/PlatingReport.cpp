/*
 * Turns the plating results of a finished drill job into lines of text for the user. The job
 * arrives already sorted into shared tools, non-plated tools and twins; nothing here changes it.
 * Shared tools give one line and end the report, a job with nothing kept apart gives none, and
 * otherwise the non-plated summary comes first, then one line per twin, then the inputs that leave
 * their plating unsaid.
 */
#include "tools/tarvolk/job/PlatingReport.h"

#include <algorithm>

#include "tools/tarvolk/lengths/LengthText.h"

namespace tarvolk {
namespace {

// The separator is chosen before each name, by its place: "A", "A and B", "A, B and C". No names
// give an empty text.
std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

std::string CountOf(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "non-plated: T6 (3.20 mm), 4 holes, drilled after the 5 plated tools".
std::string NonPlatedLine(const DrillJob& job, bool nonPlatedLast)
{
    // These indexes count from 1, so each is reduced by 1 to reach its entry in Fit.Tools.
    const std::vector<int32_t>& indexes = job.Plating.NonPlatedTools;
    std::vector<std::string> names;
    names.reserve(indexes.size());
    for (const int32_t index : indexes) {
        names.push_back(NamedTool(job.Fit.Tools[static_cast<std::size_t>(index - 1)].Tool));
    }
    // The binary search holds only while NonPlatedTools is in ascending order; out of order, holes
    // would go uncounted.
    const auto holes = static_cast<std::size_t>(std::count_if(job.Holes.begin(), job.Holes.end(), [&](const auto& h) {
        return std::binary_search(indexes.begin(), indexes.end(), h.Index);
    }));
    // Unsigned subtraction: each index must be listed once and belong to Fit.Tools, or the count
    // would wrap.
    const std::size_t plated = job.Fit.Tools.size() - indexes.size();
    const std::string line = "non-plated: " + Listed(names) + ", " + CountOf(holes, "hole", "holes");
    if (plated == 0) {
        return line + ", every tool of the job";
    }
    return nonPlatedLast ? line + ", drilled after the " + CountOf(plated, "plated tool", "plated tools")
                         : line + "; the other " + CountOf(plated, "tool is", "tools are") + " plated";
}

// The inputs with holes that say nothing of their plating, drilled with the plated.
void Unsaid(std::span<const JobInput> inputs, std::vector<std::string>& lines)
{
    for (const JobInput& input : inputs) {
        const auto unsaid = static_cast<std::size_t>(std::count_if(
            input.Holes.begin(), input.Holes.end(), [](const ListedHole& h) { return !h.Plated.has_value(); }));
        if (unsaid == 0) {
            continue;
        }
        // With 5 holes and all 5 unsaid this reads "its holes are"; with 1 of the 5, "1 of its
        // holes is".
        const std::string which = unsaid == input.Holes.size()
                                      ? "its holes are"
                                      : std::to_string(unsaid) + " of its holes " + (unsaid == 1 ? "is" : "are");
        lines.push_back(input.Name + " does not say whether " + which + " plated: taken as plated");
    }
}

} // namespace

std::vector<std::string> PlatingReport(const DrillJob& job, std::span<const JobInput> inputs, bool nonPlatedLast)
{
    std::vector<std::string> lines;
    if (!job.Plating.Shared.empty()) {
        std::vector<std::string> names;
        for (const ToolRec& tool : job.Plating.Shared) {
            names.push_back(NamedTool(tool));
        }
        lines.push_back("plated and non-plated holes drilled together (--merge-plating) with " + Listed(names));
        return lines;
    }
    if (!job.Plating.Apart) {
        return lines;
    }
    lines.push_back(NonPlatedLine(job, nonPlatedLast));
    for (const PlatingTwin& twin : job.Plating.Twins) {
        // A near twin has another size than its plated partner, so its line gives the diameter
        // from NearDiameter and the reason for the choice.
        if (twin.Near) {
            lines.push_back(NamedTool(twin.Plated) + " drills the plated holes, " +
                            ToolLabel(twin.NonPlated.ToolNumber) + " (" + MillimetresText(twin.NearDiameter) +
                            " mm) the non-plated: the rack lists no spare of the size, and it is the nearest "
                            "other drill within the fit");
            continue;
        }
        lines.push_back(NamedTool(twin.Plated) + " drills the plated holes, " + NamedTool(twin.NonPlated) +
                        " the non-plated of its size");
    }
    Unsaid(inputs, lines);
    return lines;
}

} // namespace tarvolk
