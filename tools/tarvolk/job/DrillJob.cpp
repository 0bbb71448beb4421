#include "tools/tarvolk/job/DrillJob.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/tarvolk/excellon/ReaderChecks.h"
#include "tools/tarvolk/job/DiameterMemo.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/RepeatedHoles.h"
#include "tools/tarvolk/lengths/LengthText.h"

namespace tarvolk {
namespace {

// The largest board, in inches, that a list read as inches is taken for.
constexpr double LargestInchBoard = 24;

struct Building {
    std::span<const JobInput> Inputs;
    const JobOptions& Options;
    std::vector<hostkit::JobHole> Board; // the holes of every input, in units, in their order
    std::vector<std::size_t> Starts;     // where each input's holes begin in Board
    std::vector<Millimetres> Distinct;   // the diameters, ascending
    std::vector<Millimetres> Plated;     // those of holes plated or not said, ascending
    std::vector<Millimetres> NonPlated;  // those of holes said to be non-plated, ascending

    // "board.csv:12: ".
    std::string Where(std::size_t hole) const
    {
        const auto input =
            static_cast<std::size_t>(std::upper_bound(Starts.begin(), Starts.end(), hole) - Starts.begin()) - 1;
        const int line = Inputs[input].Holes[hole - Starts[input]].Line;
        const std::string& name = Inputs[input].Name;
        return line > 0 ? name + ":" + std::to_string(line) + ": " : name + ": ";
    }

    // Calls f(its index in Board, the hole as read) for each hole, in order;
    // stops where f returns false.
    template <class F> bool EachListed(F f) const
    {
        std::size_t i = 0;
        for (const JobInput& input : Inputs) {
            for (const ListedHole& h : input.Holes) {
                if (!f(i++, h)) {
                    return false;
                }
            }
        }
        return true;
    }
};

bool NonPlated(const ListedHole& h) { return h.Plated.has_value() && !*h.Plated; }

// Where the board's holes lie, their diameters included.
BoardExtent ExtentOf(const Building& b)
{
    BoardExtent extent;
    b.EachListed([&](std::size_t i, const ListedHole& h) {
        const Millimetres r = h.Diameter / 2;
        extent.MinX = i == 0 ? h.X - r : std::min(extent.MinX, h.X - r);
        extent.MaxX = i == 0 ? h.X + r : std::max(extent.MaxX, h.X + r);
        extent.MinY = i == 0 ? h.Y - r : std::min(extent.MinY, h.Y - r);
        extent.MaxY = i == 0 ? h.Y + r : std::max(extent.MaxY, h.Y + r);
        return true;
    });
    return extent;
}

// Every hole of the inputs in units, its coordinates within 32 bits and its
// diameter one that can be drilled; the distinct diameters.
bool ReadBoard(Building& b, std::string& error)
{
    std::size_t total = 0;
    for (const JobInput& input : b.Inputs) {
        b.Starts.push_back(total);
        total += input.Holes.size();
    }
    if (total > static_cast<std::size_t>(HoleLimit)) {
        error = "the inputs have " + std::to_string(total) + " holes together; the driver takes at most " +
                std::to_string(HoleLimit);
        return false;
    }
    b.Board.reserve(total);
    std::set<Millimetres> distinct;   // far fewer than the holes
    std::set<Millimetres> ofClass[2]; // plated (or not said), non-plated
    DiameterMemo<bool> checked[2];    // of each class
    const UnitConverter toUnits(b.Options.Units);
    const bool read = b.EachListed([&](std::size_t i, const ListedHole& h) {
        hostkit::JobHole hole{0, 0, 0};
        if (!toUnits(h.X, hole.X) || !toUnits(h.Y, hole.Y)) {
            error = b.Where(i) + "the coordinate does not fit the library's 32-bit units at this resolution";
            return false;
        }
        const bool nonPlated = NonPlated(h);
        if (checked[nonPlated ? 1 : 0].Find(h.Diameter) == nullptr) {
            if (!CheckDiameter(h.Diameter, error)) {
                error = b.Where(i) + error;
                return false;
            }
            distinct.insert(h.Diameter);
            ofClass[nonPlated ? 1 : 0].insert(h.Diameter);
            checked[nonPlated ? 1 : 0].Remember(h.Diameter, true);
        }
        b.Board.push_back(hole);
        return true;
    });
    b.Distinct.assign(distinct.begin(), distinct.end());
    b.Plated.assign(ofClass[0].begin(), ofClass[0].end());
    b.NonPlated.assign(ofClass[1].begin(), ofClass[1].end());
    return read;
}

std::string OnBoard(const PanelLayout& panel, int32_t column, int32_t row)
{
    return panel.Single() ? ""
                          : "on the panel's board " + std::to_string(column + 1) + "," + std::to_string(row + 1) +
                                " (column, row): ";
}

// Whether a hole, moved by (dx, dy) units, fits 32 bits and the digit
// count (limit, the first too wide); overflowing counts those let through
// by --allow-overflow.
bool Placed(const Building& b, std::size_t i, double dx, double dy, double limit, std::size_t& overflowing)
{
    const double x = b.Board[i].X + dx; // whole numbers: exact in a double
    const double y = b.Board[i].Y + dy;
    const bool fits = FitsUnits(x) && FitsUnits(y);
    const bool wide = std::fabs(x) >= limit || std::fabs(y) >= limit;
    overflowing += fits && wide ? 1 : 0;
    return fits && (!wide || b.Options.AllowOverflow);
}

// Why a hole was not placed.
std::string PlacingError(const Building& b, std::size_t i, double dx, double dy, const std::string& board)
{
    const double x = b.Board[i].X + dx;
    const double y = b.Board[i].Y + dy;
    if (!FitsUnits(x) || !FitsUnits(y)) {
        return b.Where(i) + board + "the coordinate does not fit the library's 32-bit units at this resolution";
    }
    const int needed = std::max(DigitsNeeded(static_cast<int64_t>(x)), DigitsNeeded(static_cast<int64_t>(y)));
    return b.Where(i) + board + "the coordinate needs " + std::to_string(needed) + " digits but the program has " +
           std::to_string(b.Options.Digits) +
           " (--number-of-digits); a reader would misplace it (--allow-overflow writes it anyway)";
}

// The panel's holes, board after board, a row at a time from the bottom,
// each checked; a single board's are checked where they are.
bool LayOutPanel(const Building& b, DrillJob& job, std::string& error)
{
    const PanelLayout& panel = b.Options.Panel;
    const int64_t total = panel.Boards() * static_cast<int64_t>(b.Board.size());
    if (total > HoleLimit) {
        error = "the panel of " + PanelName(panel) + " boards has " + std::to_string(total) +
                " holes; the driver takes at most " + std::to_string(HoleLimit);
        return false;
    }
    job.Holes.reserve(panel.Single() ? 0 : static_cast<std::size_t>(total));
    const auto limit = static_cast<double>(FirstTooWide(b.Options.Digits));
    std::size_t overflowing = 0;
    for (int32_t row = 0; row < panel.Rows; ++row) {
        for (int32_t column = 0; column < panel.Columns; ++column) {
            const double dx = NearestUnits(panel.PitchX, b.Options.Units) * column;
            const double dy = NearestUnits(panel.PitchY, b.Options.Units) * row;
            for (std::size_t i = 0; i < b.Board.size(); ++i) {
                if (!Placed(b, i, dx, dy, limit, overflowing)) {
                    error = PlacingError(b, i, dx, dy, OnBoard(panel, column, row));
                    return false;
                }
                if (!panel.Single()) {
                    job.Holes.push_back(
                        {static_cast<int32_t>(b.Board[i].X + dx), static_cast<int32_t>(b.Board[i].Y + dy), 0});
                }
            }
        }
    }
    if (overflowing > 0) {
        job.Warnings.push_back(
            "warning: " + std::to_string(overflowing) +
            (overflowing == 1 ? " hole has coordinates wider than " : " holes have coordinates wider than ") +
            std::to_string(b.Options.Digits) + " digits");
    }
    return true;
}

// The hole lists read in millimetres for want of --mm or --inch ("a.csv",
// "a.csv and b.csv"), which --inch would read otherwise; empty for none.
std::string InchLists(const Building& b)
{
    std::string names;
    for (const JobInput& input : b.Inputs) {
        if (input.MillimetresAssumed) {
            names += (names.empty() ? "" : " and ") + input.Name;
        }
    }
    return names;
}

// Whether those lists read as a board in inches: read so (the drill files
// as they say), every hole fits a tool, and the lists' holes are at most
// LargestInchBoard inches from 0.
bool ReadsAsInches(const Building& b)
{
    if (InchLists(b).empty()) {
        return false;
    }
    std::set<Millimetres> diameters;
    Millimetres reach(0);
    for (const JobInput& input : b.Inputs) {
        for (const ListedHole& h : input.Holes) {
            reach = input.MillimetresAssumed ? std::max({reach, Abs(h.X), Abs(h.Y)}) : reach;
            diameters.insert(input.MillimetresAssumed ? ReadAsInches(h.Diameter) : h.Diameter);
        }
    }
    if (reach.Value > LargestInchBoard) {
        return false;
    }
    const std::vector<Millimetres> read(diameters.begin(), diameters.end());
    ToolFit fit;
    std::string error;
    return FitTools(read, b.Options.Tools, b.Options.Fit, fit, error);
}

struct RefusedHoles {
    std::size_t Count = 0;
    std::size_t First = 0; // in Board
};

std::vector<RefusedHoles> HolesOf(const Building& b, const std::vector<Refusal>& refused)
{
    std::vector<RefusedHoles> holes(refused.size());
    b.EachListed([&](std::size_t i, const ListedHole& h) {
        const auto found = std::lower_bound(refused.begin(), refused.end(), h.Diameter,
                                            [](const Refusal& r, Millimetres d) { return r.Diameter < d; });
        if (found != refused.end() && found->Diameter == h.Diameter) {
            RefusedHoles& entry = holes[static_cast<std::size_t>(found - refused.begin())];
            entry.First = entry.Count++ == 0 ? i : entry.First;
        }
        return true;
    });
    return holes;
}

std::string Holes(std::size_t count) { return std::to_string(count) + (count == 1 ? " hole" : " holes"); }

// Every diameter the library has no tool for, with its holes.
std::string LibraryRefusals(const Building& b, const ToolFit& fit, const std::string& first)
{
    const std::vector<RefusedHoles> holes = HolesOf(b, fit.Refused);
    if (fit.Refused.size() == 1) {
        return b.Where(holes[0].First) + first;
    }
    std::string message = std::to_string(fit.Refused.size()) + " diameters have no tool:";
    std::vector<std::string> advice;
    for (std::size_t k = 0; k < fit.Refused.size(); ++k) {
        std::string where = b.Where(holes[k].First);
        where.resize(where.size() - 2); // without ": "
        message += "\n  " + where + " (" + Holes(holes[k].Count) + "): " + RefusalText(fit.Refused[k], b.Options.Fit);
        const std::string said = RefusalAdvice(fit.Refused[k]);
        if (!said.empty() && std::find(advice.begin(), advice.end(), said) == advice.end()) {
            advice.push_back(said);
        }
    }
    for (const std::string& said : advice) {
        message += "\n" + said;
    }
    return message;
}

// Everything the job needs that the rack lacks, in one message.
std::string RackRefusals(const Building& b, const ToolFit& fit)
{
    const ToolRack& rack = *b.Options.Rack;
    const std::vector<RefusedHoles> holes = HolesOf(b, fit.Refused);
    const std::size_t count = fit.Refused.size();
    std::string message =
        "the rack " + rack.Name + " lacks " +
        (count == 1 ? "a drill for 1 diameter" : "drills for " + std::to_string(count) + " diameters") + " (--fit " +
        (b.Options.Fit.Rule == FitRule::Up ? "up" : "nearest") + ", within " +
        DescribeTolerance(b.Options.Fit.Tolerance) + "):";
    bool tooFar = false;
    bool noneLarger = false;
    for (std::size_t k = 0; k < count; ++k) {
        const Refusal& r = fit.Refused[k];
        std::string where = b.Where(holes[k].First);
        where.resize(where.size() - 2);
        const bool larger = r.Why == Refusal::Reason::NoneLarger;
        message += "\n  " + MillimetresText(r.Diameter) + " mm: " + Holes(holes[k].Count) + ", the first at " + where +
                   "; " + (larger ? "no drill is as large, the largest is " : "the nearest is ") + NamedTool(r.Nearest);
        tooFar = tooFar || !larger;
        noneLarger = noneLarger || larger;
    }
    return message + "\n(load drills for them and list them in " + rack.Name +
           (tooFar ? ", or let --fit-tolerance allow more" : "") +
           (noneLarger ? ", or let --fit nearest take a smaller one" : "") + ")";
}

// The rack's drills that plated and non-plated holes would share, for want of a spare.
std::string LackingDrills(const Building& b, const DrillJob& job)
{
    struct Count {
        std::size_t Plated = 0;
        std::size_t NonPlated = 0;
        std::size_t First = 0; // the first non-plated hole
    };
    std::vector<Count> counts(job.Fit.Tools.size() + 1); // by the fit's index, in one pass over the holes
    b.EachListed([&](std::size_t i, const ListedHole& h) {
        Count& count = counts[static_cast<std::size_t>(IndexFor(job.Fit, h.Diameter))];
        count.First = count.NonPlated == 0 && NonPlated(h) ? i : count.First;
        ++(NonPlated(h) ? count.NonPlated : count.Plated);
        return true;
    });
    const std::string& rack = b.Options.Rack->Name;
    std::string message = "the rack " + rack + " has no second drill for plated and non-plated holes of one size, " +
                          "which are kept apart:";
    for (std::size_t k = 0; k < job.Plating.Lacking.size(); ++k) {
        const int32_t index = job.Plating.Lacking[k];
        const Count& count = counts[static_cast<std::size_t>(index)];
        std::string where = b.Where(count.First);
        where.resize(where.size() - 2);
        message += "\n  " + NamedTool(job.Fit.Tools[static_cast<std::size_t>(index - 1)].Tool) + ": " +
                   std::to_string(count.Plated) + " plated and " + std::to_string(count.NonPlated) +
                   (count.NonPlated == 1 ? " non-plated hole" : " non-plated holes") + ", the first at " + where +
                   "; " + job.Plating.LackingWhy[k];
    }
    return message + "\n(load a second drill of " + (job.Plating.Lacking.size() == 1 ? "the" : "each") +
           " size and list it in " + rack +
           ", where it is a spare of the first; or --merge-plating drills them together)";
}

// Plated and non-plated holes apart, or said to be together.
bool FitPlating(const Building& b, DrillJob& job, std::string& error)
{
    if (b.NonPlated.empty()) {
        return true;
    }
    if (b.Options.MergePlating) {
        job.Plating.Shared = SharedTools(b.Plated, b.NonPlated, job.Fit);
        return true;
    }
    if (KeepPlatingApart(b.Plated, b.NonPlated, b.Options.Rack, b.Options.Fit, job.Fit, job.Plating, error)) {
        return true;
    }
    if (!job.Plating.Lacking.empty()) {
        error = LackingDrills(b, job);
    }
    return false;
}

bool Fit(const Building& b, DrillJob& job, std::string& error)
{
    if (FitTools(b.Distinct, b.Options.Tools, b.Options.Fit, job.Fit, error)) {
        return FitPlating(b, job, error);
    }
    if (job.Fit.Refused.empty()) {
        return false; // too many tools, or none at all
    }
    error = b.Options.Rack != nullptr ? RackRefusals(b, job.Fit) : LibraryRefusals(b, job.Fit, error);
    if (ReadsAsInches(b)) {
        const std::string lists = InchLists(b);
        error += "\n" + lists + (lists.find(" and ") == std::string::npos ? " reads" : " read") +
                 " as a board in inches: with --inch every hole fits a tool";
    }
    return false;
}

// A warning where every hole is smaller than the smallest tool and the list
// reads as inches.
void WarnOfInches(const Building& b, DrillJob& job)
{
    if (b.Options.Fit.Exact || b.Options.Tools.empty() || b.Distinct.empty()) {
        return;
    }
    const ToolAtHand& smallest =
        *std::min_element(b.Options.Tools.begin(), b.Options.Tools.end(),
                          [](const ToolAtHand& x, const ToolAtHand& y) { return x.Diameter < y.Diameter; });
    if (b.Distinct.back() < smallest.Diameter && ReadsAsInches(b)) {
        job.Warnings.push_back("warning: every hole is smaller than the smallest tool, " + NamedTool(smallest.Tool) +
                               ": if " + InchLists(b) + " is in inches, --inch reads it so");
    }
}

void WarnOfOverlap(const JobOptions& o, DrillJob& job)
{
    const Millimetres width = job.Board.MaxX - job.Board.MinX;
    const Millimetres height = job.Board.MaxY - job.Board.MinY;
    if ((o.Panel.Columns > 1 && o.Panel.PitchX < width) || (o.Panel.Rows > 1 && o.Panel.PitchY < height)) {
        job.Warnings.push_back("warning: the panel's boards overlap: the holes of a board span " +
                               MillimetresText(width) + " x " + MillimetresText(height) + " mm, the pitch is " +
                               MillimetresText(o.Panel.PitchX) + " x " + MillimetresText(o.Panel.PitchY) + " mm");
    }
}

// A warning where holes of one tool fall on one spot in the driver's units,
// each drilled again there: a copy of an input, a hole list and a drill file
// that both hold a hole, slot hits closer than a unit.
void WarnOfRepeats(const Building& b, DrillJob& job)
{
    const RepeatedHoles repeats = FindRepeatedHoles({job.Holes.data(), job.BoardHoles});
    if (repeats.Count > 0) {
        const auto at = [&b](std::size_t i) {
            const std::string where = b.Where(i);
            return where.substr(0, where.size() - 2); // without its ": "
        };
        job.Warnings.push_back("warning: " + std::to_string(repeats.Count) +
                               (repeats.Count == 1 ? " hole falls" : " holes fall") +
                               " on a hole of the same tool, to be drilled again there: the first at " +
                               at(repeats.First) + ", on " + at(repeats.Original));
    }
}

// Each hole's tool index, and the job's tool table.
void AssignTools(Building& b, DrillJob& job)
{
    DiameterMemo<int32_t> indices[2]; // of plated (or not said) and non-plated holes
    b.EachListed([&](std::size_t i, const ListedHole& h) {
        const bool nonPlated = job.Plating.Apart && NonPlated(h);
        DiameterMemo<int32_t>& memo = indices[nonPlated ? 1 : 0];
        const int32_t* known = memo.Find(h.Diameter);
        const int32_t index = known != nullptr ? *known
                              : nonPlated      ? NonPlatedIndexFor(job.Plating, h.Diameter)
                                               : IndexFor(job.Fit, h.Diameter);
        if (known == nullptr) {
            memo.Remember(h.Diameter, index);
        }
        b.Board[i].Index = index;
        return true;
    });
    if (b.Options.Panel.Single()) {
        job.Holes = std::move(b.Board);
    } else {
        for (std::size_t i = 0; i < job.Holes.size(); ++i) {
            job.Holes[i].Index = b.Board[i % b.Board.size()].Index;
        }
    }
    for (const FittedTool& tool : job.Fit.Tools) {
        const int32_t number = tool.Tool.ToolNumber; // copies: the record is packed
        const Micrometres diameter = DiameterOf(tool.Tool);
        job.Tools.push_back({tool.Index, number, diameter.Value}); // hostkit's record: plain micrometres
        job.Diameters[number] = ToMillimetres(diameter);
    }
}

} // namespace

bool MakeDrillJob(std::span<const JobInput> inputs, const JobOptions& options, DrillJob& job, std::string& error)
{
    job = DrillJob{};
    Building b{inputs, options, {}, {}, {}, {}, {}};
    if (!ReadBoard(b, error)) {
        return false;
    }
    if (b.Board.empty()) {
        error = "the job has no holes";
        return false;
    }
    if (!LayOutPanel(b, job, error) || !Fit(b, job, error)) {
        return false;
    }
    job.BoardHoles = b.Board.size();
    if (!options.Panel.Single()) {
        job.Board = ExtentOf(b);
        WarnOfOverlap(options, job);
    }
    AssignTools(b, job);
    WarnOfRepeats(b, job);
    WarnOfInches(b, job);
    return true;
}

} // namespace tarvolk
