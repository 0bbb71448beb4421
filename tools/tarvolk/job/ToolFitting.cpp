/*
 * Decides which tool drills each hole diameter, and words the outcome for the user. FitTools takes
 * the distinct diameters in ascending order, gets a tool for each from the library at hand or,
 * with exact tools, made to size, and builds the job's table with its indexes; IndexFor then looks
 * a hole's index up in that result, and SubstitutionReport lists the sizes that changed. Diameters
 * stay in millimetres as read while tools are compared, so that ties are judged on what the input
 * said. The option parsers leave their target alone when they fail.
 */
#include "tools/tarvolk/job/ToolFitting.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "tools/tarvolk/job/OptionNumber.h"
#include "tools/tarvolk/lengths/LengthText.h"

// Ties and steps compare a diameter as read with lengths rounded once to
// doubles: that needs doubles computed as doubles (CMakeLists.txt compiles
// this file for SSE on i386).
static_assert(FLT_EVAL_METHOD == 0, "tool fitting needs doubles without excess precision");

namespace tarvolk {
namespace {

constexpr int32_t LargestField = std::numeric_limits<int32_t>::max(); // micrometres

// Binary fractions put a few ulps on a difference of two decimals (1.1 - 1.0
// is a little over 0.1): a picometre's margin lets the tolerance hold exactly.
constexpr Millimetres DifferenceMargin{1e-9};

Millimetres Distance(Millimetres tool, Millimetres diameter) { return Abs(tool - diameter); }

// Halfway between two tools as read: where both are whole micrometres (the
// library's), rounded once, the double a decimal text of it reads as.
Millimetres Middle(const ToolAtHand& a, const ToolAtHand& b)
{
    const Micrometres da = DiameterOf(a.Tool);
    const Micrometres db = DiameterOf(b.Tool);
    // Averaging the doubles of 0.8 and 0.9 can miss the double that 0.85 reads as, and a hole
    // exactly halfway would then not count as a tie; the midpoint of 800 and 900 um avoids that.
    const bool whole = a.Diameter == ToMillimetres(da) && b.Diameter == ToMillimetres(db);
    return whole ? Midpoint(da, db) : (a.Diameter + b.Diameter) / 2;
}

// Whether tool a is nearer to the diameter than tool b; a hole exactly
// between them (as read) is nearer to the smaller.
bool Nearer(const ToolAtHand& a, const ToolAtHand& b, Millimetres diameter)
{
    // Of two tools of one size neither is nearer, so PickTool keeps the one listed first.
    if (SameLength(a.Diameter, b.Diameter)) {
        return false;
    }
    const Millimetres middle = Middle(a, b);
    const bool tie = SameLength(diameter, middle);
    // The tie goes to the smaller tool whichever argument it is: a 0.85 mm hole between 0.8 and
    // 0.9 takes 0.8, so the order of the library does not matter.
    return a.Diameter < b.Diameter ? diameter < middle || tie : diameter > middle && !tie;
}

// The tool the rule picks, or none when none qualifies (Up with no tool as
// large as the hole).
const ToolAtHand* PickTool(std::span<const ToolAtHand> tools, Millimetres diameter, FitRule rule)
{
    const ToolAtHand* best = nullptr;
    for (const ToolAtHand& tool : tools) {
        // SameLength lets a tool of the hole's own size qualify even when its double falls a shade
        // below the hole's.
        if (rule == FitRule::Up && tool.Diameter < diameter && !SameLength(tool.Diameter, diameter)) {
            continue;
        }
        // Up seeks the smallest of the tools left. Both comparisons are strict, so an equal later
        // tool does not replace the one found.
        const bool better =
            best == nullptr || (rule == FitRule::Up ? tool.Diameter < best->Diameter : Nearer(tool, *best, diameter));
        best = better ? &tool : best;
    }
    return best;
}

const ToolAtHand& LargestTool(std::span<const ToolAtHand> tools)
{
    // Needs at least one tool, as the end of an empty list cannot be read; FitTools turns an empty
    // library away first.
    return *std::max_element(tools.begin(), tools.end(),
                             [](const ToolAtHand& a, const ToolAtHand& b) { return a.Diameter < b.Diameter; });
}

// The diameter rounded once to the program's steps of 10 um, decided on
// the value as read: halves up, or with Up the next step not smaller.
double ExactSteps(Millimetres diameter, FitRule rule)
{
    const auto at = [](double steps) { return MillimetresOfSteps(steps); };
    const auto atOrBelow = [&](double steps) { return at(steps) < diameter || SameLength(at(steps), diameter); };
    // The division may land on the wrong side of a whole step, so the floor is only a first guess,
    // corrected by comparing the steps' own lengths with the diameter.
    double steps = std::floor(StepsIn(diameter));
    if (atOrBelow(steps + 1)) {
        steps += 1; // the product fell just short of a step
    } else if (!atOrBelow(steps)) {
        steps -= 1; // or just past one
    }
    // A diameter already on a step keeps it; without this, Up would move it to the next size.
    if (SameLength(at(steps), diameter)) {
        return steps;
    }
    // 3.172 mm lies between steps 317 and 318: nearest keeps 317, Up takes 318. 3.175 mm lies on
    // the half step and takes 318 under both rules.
    return rule == FitRule::Up || atOrBelow(steps + 0.5) ? steps + 1 : steps;
}

bool ExactTool(Millimetres diameter, FitRule rule, ToolAtHand& tool)
{
    const double steps = ExactSteps(diameter, rule);
    // Both ends are checked before the conversion to int32_t below. A 0.004 mm hole rounds to 0
    // steps under nearest and is refused, while Up gives it step 1.
    if (steps < 1 || steps * MicrometresPerDiameterStep > LargestField) {
        return false;
    }
    // The step count doubles as the tool number, so a 0.8 mm hole gets T80 of 800 um. Two holes
    // that round to one step thus get equal records, which FitTools merges into one entry.
    const auto number = static_cast<int32_t>(steps);
    const Micrometres size = MicrometresOfSteps(steps);
    tool = {MakeToolRecord(number, size), ToMillimetres(size)};
    return true;
}

bool AtHandTool(Millimetres diameter, std::span<const ToolAtHand> tools, const FitOptions& options, ToolAtHand& tool,
                Refusal& refusal)
{
    const ToolAtHand* picked = PickTool(tools, diameter, options.Rule);
    // The tolerance judges the tool already picked; it does not widen the choice. Under Up the
    // next larger tool can therefore still be refused for being too far off.
    if (picked != nullptr &&
        Distance(picked->Diameter, diameter) <= options.Tolerance.Allowed(diameter) + DifferenceMargin) {
        tool = *picked;
        return true;
    }
    refusal.Diameter = diameter;
    refusal.Why = picked == nullptr ? Refusal::Reason::NoneLarger : Refusal::Reason::BeyondTolerance;
    // With no tool large enough there is no pick to name, so the largest of the library stands in
    // for the message.
    refusal.Nearest = picked == nullptr ? LargestTool(tools).Tool : picked->Tool;
    return false;
}

// The number counts as well as the size: two library tools of one diameter stay two entries.
bool SameTool(const ToolRec& a, const ToolRec& b) { return a.ToolNumber == b.ToolNumber && a.Diameter == b.Diameter; }

// The pointer leads into fit.Tools and holds only until that vector grows.
FittedTool* FindTool(ToolFit& fit, const ToolRec& tool)
{
    const auto found =
        std::find_if(fit.Tools.begin(), fit.Tools.end(), [&](const FittedTool& f) { return SameTool(f.Tool, tool); });
    return found == fit.Tools.end() ? nullptr : &*found;
}

} // namespace

std::vector<ToolAtHand> AtHand(std::span<const ToolRec> records)
{
    std::vector<ToolAtHand> tools;
    tools.reserve(records.size());
    for (const ToolRec& record : records) {
        tools.push_back({record, ToMillimetres(DiameterOf(record))});
    }
    return tools;
}

ToolRec MakeToolRecord(int32_t number, Micrometres diameter)
{
    // Zeroed first, so that fields not set below do not carry stray bytes.
    ToolRec tool{};
    char name[64];
    std::snprintf(name, sizeof name, "T%ld (%s mm)", static_cast<long>(number), MillimetresText(diameter).c_str());
    // The name field holds a length and characters without a closing zero; a name longer than the
    // field is cut to fit.
    const std::size_t length = std::min<std::size_t>(std::strlen(name), sizeof tool.Name.Chars);
    tool.Name.Length = static_cast<uint8_t>(length);
    std::memcpy(tool.Name.Chars, name, length);
    tool.Diameter = diameter.Value;
    tool.Diameter2 = diameter.Value;
    tool.Attr2 = 4;
    tool.ToolNumber = number;
    return tool;
}

std::string ToolLabel(int32_t number)
{
    std::string label = "T"; // appended to: "T" + a temporary trips a false -Wrestrict of GCC 12
    label += std::to_string(number);
    return label;
}

std::string NamedTool(const ToolRec& tool)
{
    return ToolLabel(tool.ToolNumber) + " (" + MillimetresText(DiameterOf(tool)) + " mm)";
}

Micrometres DiameterOf(const ToolRec& tool) { return Micrometres(tool.Diameter); }

bool CheckDiameter(Millimetres diameter, std::string& error)
{
    // Must come first: a NaN compares false with everything and would pass all the range checks
    // below.
    if (!std::isfinite(diameter.Value)) {
        error = "the diameter is not a finite number";
        return false;
    }
    if (diameter.Value <= 0) {
        error = "the diameter must be greater than 0";
        return false;
    }
    // Where the nearest micrometre is less than 1, or past the field: compared
    // before rounding, which is slow on i386 and done once, by ToMicrometres.
    const double micrometres = MicrometresIn(diameter);
    // 0.0004 mm is 0.4 um and refused; 0.0006 mm is 0.6 um and passes, as it rounds to 1.
    if (micrometres < 0.5) {
        error = "the diameter is less than 0.001 mm";
        return false;
    }
    if (micrometres >= LargestField + 0.5) {
        error = "the diameter is beyond the driver's largest, " + MillimetresText(Micrometres(LargestField)) + " mm";
        return false;
    }
    return true;
}

bool ParseFitTolerance(const std::string& text, FitTolerance& tolerance, std::string& error)
{
    FitTolerance parsed;
    std::string_view unit;
    // A bare number counts as millimetres; only "%" sets Percent. Any other unit fails just as a
    // bad number does.
    if (!ParseOptionNumber(text, NumberFloor::ZeroOrMore, parsed.Value, &unit) ||
        !(unit.empty() || unit == "mm" || unit == "%")) {
        error =
            "--fit-tolerance takes millimetres (0.1, 0.1mm) or a percentage of the diameter (5%), at least 0, not '" +
            text + "'";
        return false;
    }
    parsed.Percent = unit == "%";
    tolerance = parsed;
    return true;
}

bool ParseFitRule(const std::string& text, FitRule& rule, std::string& error)
{
    if (text == "nearest" || text == "up") {
        rule = text == "up" ? FitRule::Up : FitRule::Nearest;
        return true;
    }
    error = "--fit takes nearest or up, not '" + text + "'";
    return false;
}

std::string DescribeTolerance(const FitTolerance& tolerance)
{
    char text[48];
    // Both formats take the one value: "5%" or "0.1 mm".
    std::snprintf(text, sizeof text, tolerance.Percent ? "%g%%" : "%g mm", tolerance.Value);
    return text;
}

std::string RefusalText(const Refusal& refusal, const FitOptions& options)
{
    const std::string asked = "a " + MillimetresText(refusal.Diameter) + " mm hole";
    switch (refusal.Why) {
    case Refusal::Reason::NoExactTool:
        // Integer division drops the last digit, giving the largest whole step of 10 um that the
        // field can hold: 2147483640 um.
        return asked + " has no exact tool: the program writes diameters from 0.01 to " +
               MillimetresText(Micrometres(LargestField / 10 * 10)) + " mm";
    case Refusal::Reason::NoneLarger:
        return asked + " has no larger tool in the library; the largest is " + NamedTool(refusal.Nearest);
    case Refusal::Reason::BeyondTolerance:
        break;
    }
    return asked + " has no tool within " + DescribeTolerance(options.Tolerance) + ": the nearest" +
           (options.Rule == FitRule::Up ? " larger" : "") + " is " + NamedTool(refusal.Nearest);
}

std::string RefusalAdvice(const Refusal& refusal)
{
    switch (refusal.Why) {
    case Refusal::Reason::NoExactTool:
        // No advice here: this reason arises only when exact tools are already in use.
        return "";
    case Refusal::Reason::NoneLarger:
        return "(--fit nearest takes it, --exact-tools makes a tool for the hole)";
    case Refusal::Reason::BeyondTolerance:
        break;
    }
    return "(--fit-tolerance allows more, --exact-tools makes a tool for the hole)";
}

bool FitTools(std::span<const Millimetres> diameters, std::span<const ToolAtHand> tools, const FitOptions& options,
              ToolFit& fit, std::string& error)
{
    fit = ToolFit{};
    std::vector<Millimetres> distinct(diameters.begin(), diameters.end());
    // The order matters twice: job indexes are given out from the smallest hole up, and
    // IndexOfDiameter comes out sorted, as the search in IndexFor requires.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (!options.Exact && tools.empty()) {
        error = "the driver's tool library is empty: use --exact-tools";
        return false;
    }
    for (const Millimetres diameter : distinct) {
        ToolAtHand tool{};
        // ExactTool fills in no refusal, so its reason is set beforehand; AtHandTool overwrites it
        // with its own when it fails.
        Refusal refusal{diameter, Refusal::Reason::NoExactTool, {}};
        if (options.Exact ? !ExactTool(diameter, options.Rule, tool)
                          : !AtHandTool(diameter, tools, options, tool, refusal)) {
            // A refused diameter does not end the loop: fit.Refused collects them all, and the
            // error names the first, which is the smallest.
            fit.Refused.push_back(refusal);
            continue;
        }
        FittedTool* entry = FindTool(fit, tool.Tool);
        // Only a new tool can break the limit; a diameter that shares a tool already in the table
        // is still taken when the table is full. Passing the limit returns at once, ahead of any
        // refusals gathered.
        if (entry == nullptr && fit.Tools.size() >= static_cast<std::size_t>(options.MaxTools)) {
            error = "the holes need " + std::to_string(options.Exact ? distinct.size() : fit.Tools.size() + 1) +
                    " or more different tools; a job can have at most " + std::to_string(options.MaxTools);
            if (options.MaxTools < TARVOLK_MAX_TOOL_INDEX) {
                error += ": tool index " + std::to_string(fit.Tools.size() + 1) +
                         " would be one the program does not define (it defines indexes 1.." +
                         std::to_string(options.MaxTools) + ")";
            }
            return false;
        }
        if (entry == nullptr) {
            // Indexes count from 1, which leaves 0 free for IndexFor to mean none. The entry is
            // taken anew from back(), since adding to the vector may move it.
            fit.Tools.push_back({static_cast<int32_t>(fit.Tools.size() + 1), tool.Tool, {}, tool.Diameter});
            entry = &fit.Tools.back();
        }
        // The diameters as asked are kept with the tool, for SubstitutionReport to compare with
        // its size.
        entry->Asked.push_back(diameter);
        fit.IndexOfDiameter.emplace_back(diameter, entry->Index);
    }
    if (!fit.Refused.empty()) {
        const std::string advice = RefusalAdvice(fit.Refused.front());
        error = RefusalText(fit.Refused.front(), options) + (advice.empty() ? "" : " " + advice);
        return false;
    }
    return true;
}

int32_t IndexFor(const ToolFit& fit, Millimetres diameter)
{
    const auto found = std::lower_bound(fit.IndexOfDiameter.begin(), fit.IndexOfDiameter.end(), diameter,
                                        [](const auto& entry, Millimetres d) { return entry.first < d; });
    // The match is exact, so the diameter must be the very value given to FitTools. One that was
    // refused or never fitted gives 0.
    return found != fit.IndexOfDiameter.end() && found->first == diameter ? found->second : 0;
}

std::vector<std::string> SubstitutionReport(const ToolFit& fit)
{
    std::vector<std::string> lines;
    std::size_t count = 0;
    // Below any distance, so the first substitution always becomes the worst so far.
    Millimetres farthest(-1);
    std::string worst;
    for (const FittedTool& f : fit.Tools) {
        for (const Millimetres asked : f.Asked) {
            // Under a micrometre apart (a 0.126 in drill, 3.2004 mm, for 3.200 mm
            // holes) is no other size: the tool record cannot tell them apart.
            if (ToMicrometres(asked).Value == ToMicrometres(f.Diameter).Value) {
                continue;
            }
            const std::string line = MillimetresText(asked) + " mm drilled with " + NamedTool(f.Tool);
            // Followed for every substitution, also past the line limit, because the summary below
            // needs the farthest of them all. Of equal distances the first stays.
            if (Distance(f.Diameter, asked) > farthest) {
                farthest = Distance(f.Diameter, asked);
                worst = line;
            }
            ++count;
            if (count <= SubstitutionLinesAtMost) {
                lines.push_back(line);
            }
        }
    }
    if (count > SubstitutionLinesAtMost) {
        // Past the limit the lines gathered so far are thrown away for a single summary; up to and
        // at the limit, each substitution keeps its own line.
        lines = {std::to_string(count) + " diameters drilled with tools of another size, the farthest " +
                 MillimetresText(farthest) + " mm off: " + worst};
    }
    return lines;
}

} // namespace tarvolk
