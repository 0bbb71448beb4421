#include "tools/tarvolk/excellon/ScaleCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace tarvolk::excellon {
namespace {

constexpr double SmallestBoard = 1.0;     // mm
constexpr double LargestBoard = 2000.0;   // mm
constexpr std::size_t FewestToJudge = 8;  // overlapping holes: a few may be a slot of hits
constexpr double NearAll = 0.9;           // of the holes overlapping: no board's slots of hits are so many
constexpr int MostDigitsTried = 6;        // integer digits (LZ) or decimals (TZ)
constexpr double MinimumDiameter = 0.001; // mm: below, no drill; nor a grid cell that 64 bits number

std::string Length(double millimetres)
{
    char text[32];
    std::snprintf(text, sizeof text, millimetres >= 100 ? "%.0f" : "%.3g", millimetres);
    return text;
}

struct Span {
    bool Any = false;
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    void Add(const Position& at)
    {
        MinX = Any ? std::min(MinX, at.X.Value) : at.X.Value;
        MaxX = Any ? std::max(MaxX, at.X.Value) : at.X.Value;
        MinY = Any ? std::min(MinY, at.Y.Value) : at.Y.Value;
        MaxY = Any ? std::max(MaxY, at.Y.Value) : at.Y.Value;
        Any = true;
    }
    double Largest() const { return std::max(MaxX - MinX, MaxY - MinY); }
    std::string Board() const { return Length(MaxX - MinX) + " x " + Length(MaxY - MinY) + " mm"; }
};

Span SpanOf(const DrillFile& file)
{
    Span span;
    for (const DrillHit& hit : file.Hits) {
        span.Add(hit.At);
    }
    for (const DrillSlot& slot : file.Slots) {
        for (const RouteSegment& segment : slot.Segments) {
            span.Add(segment.From);
            span.Add(segment.To);
        }
    }
    return span;
}

// How many of the positions (distinct) have another closer than diameter.
// On a grid of cells diameter/2 wide, two positions in one cell are that
// close; one alone looks in the cells two around it, so that no cell is
// searched more than 24 times.
std::size_t Overlapping(const std::vector<Position>& at, double diameter)
{
    using Cell = std::pair<int64_t, int64_t>;
    const double side = diameter / 2;
    std::vector<std::pair<Cell, Position>> cells(at.size());
    std::transform(at.begin(), at.end(), cells.begin(), [side](const Position& p) {
        return std::pair(Cell{static_cast<int64_t>(std::floor(p.X.Value / side)),
                              static_cast<int64_t>(std::floor(p.Y.Value / side))},
                         p);
    });
    const auto byCell = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::sort(cells.begin(), cells.end(), byCell);
    const auto in = [&](const Cell& cell) {
        return std::equal_range(cells.begin(), cells.end(), std::pair<Cell, Position>{cell, {}}, byCell);
    };
    std::size_t count = 0;
    for (const auto& entry : cells) {
        const Cell& cell = entry.first;
        const Position& p = entry.second; // not a structured binding: clang before 16 cannot capture one
        const auto [first, last] = in(cell);
        bool near = last - first >= 2;
        for (int64_t dx = -2; dx <= 2 && !near; ++dx) {
            for (int64_t dy = -2; dy <= 2 && !near; ++dy) {
                if (dx == 0 && dy == 0) {
                    continue; // p alone in its own cell
                }
                const auto [from, to] = in({cell.first + dx, cell.second + dy});
                near = std::any_of(from, to, [&](const auto& q) {
                    return std::hypot(q.second.X.Value - p.X.Value, q.second.Y.Value - p.Y.Value) < diameter;
                });
            }
        }
        count += near ? 1 : 0;
    }
    return count;
}

// Of the holes (each tool's distinct positions), how many overlap another of
// their tool, and how many there are.
std::pair<std::size_t, std::size_t> OverlapsOf(const DrillFile& file)
{
    std::map<int32_t, std::vector<Position>> byTool;
    for (const DrillHit& hit : file.Hits) {
        byTool[hit.Tool].push_back(hit.At);
    }
    std::size_t overlapping = 0;
    std::size_t all = 0;
    for (auto& [tool, at] : byTool) {
        std::sort(at.begin(), at.end(), [](const Position& a, const Position& b) {
            return std::pair(a.X.Value, a.Y.Value) < std::pair(b.X.Value, b.Y.Value);
        });
        at.erase(std::unique(at.begin(), at.end(),
                             [](const Position& a, const Position& b) { return a.X == b.X && a.Y == b.Y; }),
                 at.end());
        all += at.size();
        const auto known = file.Tools.find(tool);
        if (known != file.Tools.end() && known->second.Diameter && known->second.Diameter->Value >= MinimumDiameter) {
            overlapping += Overlapping(at, known->second.Diameter->Value);
        }
    }
    return {overlapping, all};
}

std::string OutOfSize(const DrillFile& file)
{
    const Span span = SpanOf(file);
    const double largest = span.Largest();
    if (span.Any && largest > 0 && largest < SmallestBoard) {
        return "all holes lie within " + Length(largest) + " mm, less than any board";
    }
    if (largest > LargestBoard) {
        return "the holes span " + Length(largest) + " mm, more than 2 m";
    }
    return "";
}

std::string Overlaps(std::size_t overlapping, std::size_t all)
{
    return std::to_string(overlapping) + " of the " + std::to_string(all) + " holes overlap another of their tool";
}

} // namespace

std::string Implausible(const DrillFile& file)
{
    std::string size = OutOfSize(file);
    if (!size.empty()) {
        return size;
    }
    const auto [overlapping, all] = OverlapsOf(file);
    if (overlapping >= FewestToJudge && overlapping * 2 > all) {
        return Overlaps(overlapping, all);
    }
    return "";
}

} // namespace tarvolk::excellon

namespace tarvolk::excellon {
namespace {

PassOptions Forced(const PassOptions& base, int integer, int decimals, ZerosKept zeros)
{
    PassOptions options = base;
    options.FormatForced = true;
    options.Hints.IntegerDigits = integer;
    options.Hints.DecimalDigits = decimals;
    options.Format.IntegerDigits = integer;
    options.Format.DecimalDigits = decimals;
    options.ZerosKnown = true;
    options.Hints.Zeros = zeros;
    options.Format.Zeros = zeros;
    return options;
}

std::string Digits(const NumberFormat& format)
{
    return std::to_string(format.IntegerDigits) + ":" + std::to_string(format.DecimalDigits);
}

bool SameHoles(const DrillFile& a, const DrillFile& b)
{
    const auto near = [](Millimetres p, Millimetres q) {
        return std::fabs(p.Value - q.Value) <= 1e-9 * std::max(std::fabs(p.Value), std::fabs(q.Value));
    };
    return std::equal(
        a.Hits.begin(), a.Hits.end(), b.Hits.begin(), b.Hits.end(),
        [&](const DrillHit& p, const DrillHit& q) { return near(p.At.X, q.At.X) && near(p.At.Y, q.At.Y); });
}

struct Candidate {
    PassOptions Options;
    DrillFile File;
    PassResult Result;
};

// The settling of one file's scale: what was guessed and read, and the
// readings tried in its place.
class Settling {
public:
    Settling(const std::string& name, const Guessed& guessed, const DigitEvidence& evidence, const Reading& reading,
             const ReadAgain& again)
        : Name_(name), Guessed_(guessed), Evidence_(evidence), Reading_(reading), Again_(again),
          Guess_(reading.Result.Format)
    {
    }

    bool Settle(const std::string& zerosReason, std::string& note, std::string& error);

private:
    std::string Unnamed() const
    {
        return Guessed_.Digits && Guessed_.Zeros ? "the file names no zeros (LZ, TZ) and no format"
               : Guessed_.Digits                 ? "the file names no format"
                                                 : "the file names no zeros (LZ, TZ)";
    }
    std::string Overrides() const
    {
        return Guessed_.Digits && Guessed_.Zeros ? " (--zeros and --format override)"
               : Guessed_.Digits                 ? " (--format overrides)"
                                                 : " (--zeros overrides)";
    }
    std::string Choice(const NumberFormat& format) const
    {
        const std::string zeros = std::string("--zeros ") + ZerosWord(format.Zeros);
        return Guessed_.Digits ? "--format " + Digits(format) + (Guessed_.Zeros ? " " + zeros : "") : zeros;
    }
    // A reading under options, when it reads and is plausible.
    bool Plausible(const PassOptions& options, Candidate& candidate) const
    {
        std::string ignored;
        candidate.Options = options;
        return Again_(options, candidate.File, candidate.Result, ignored) && Implausible(candidate.File).empty();
    }
    void Take(Candidate& candidate)
    {
        Reading_.Options = candidate.Options;
        Reading_.File = std::move(candidate.File);
        Reading_.Result = std::move(candidate.Result);
    }
    bool TryTemplate(const std::string& why, const std::string& zerosReason, std::string& note);
    bool KeepDespiteOverlaps(const std::string& zerosReason, std::string& note) const;
    std::vector<Candidate> Others() const;

    const std::string& Name_;
    Guessed Guessed_;
    const DigitEvidence& Evidence_;
    Reading Reading_;
    const ReadAgain& Again_;
    NumberFormat Guess_;
};

// The digits the tool sizes are written in, where they hold every coordinate.
bool Settling::TryTemplate(const std::string& why, const std::string& zerosReason, std::string& note)
{
    const SizeTemplate& sizes = Reading_.Result.Sizes;
    const int width = sizes.IntegerDigits + sizes.DecimalDigits;
    if (!Guessed_.Digits || !sizes.Given() || width < static_cast<int>(Reading_.Result.Widest) ||
        (sizes.IntegerDigits == Guess_.IntegerDigits && sizes.DecimalDigits == Guess_.DecimalDigits)) {
        return false;
    }
    ZerosKept zeros = Guess_.Zeros;
    std::string reason = zerosReason;
    if (Guessed_.Zeros && !ZerosFromDigits(Evidence_.AtWidth(width), width, zeros, reason)) {
        return false;
    }
    Candidate candidate;
    if (!Plausible(Forced(Reading_.Options, sizes.IntegerDigits, sizes.DecimalDigits, zeros), candidate)) {
        return false;
    }
    Take(candidate);
    note = Name_ + ": " + Unnamed() + "; assumed " + DescribeFormat(Reading_.Result.Format) +
           ", the digits its tool sizes are written in (" + sizes.Example + "), since " + why +
           (Guessed_.Zeros ? ", and " + reason : "") + Overrides();
    return true;
}

// Every other reading the digits allow that gives a plausible board, each
// once: the other zeros where the digits do not rule them out, and where
// the digits were guessed, from 1 to 6 integer digits (LZ) or decimals (TZ).
std::vector<Candidate> Settling::Others() const
{
    const auto widest = static_cast<int>(Reading_.Result.Widest);
    std::vector<Candidate> plausible;
    for (const ZerosKept zeros : {ZerosKept::Leading, ZerosKept::Trailing}) {
        const bool leadingZerosKept = zeros == ZerosKept::Leading;
        const bool ruledOut = Guessed_.Zeros ? (leadingZerosKept ? Evidence_.ShortEndInZero : Evidence_.StartWithZero)
                                             : zeros != Guess_.Zeros;
        for (int n = 1; n <= MostDigitsTried && !ruledOut; ++n) {
            const int integer = !Guessed_.Digits   ? Guess_.IntegerDigits
                                : leadingZerosKept ? n
                                                   : std::max(widest - n, 1);
            const int decimals = !Guessed_.Digits   ? Guess_.DecimalDigits
                                 : leadingZerosKept ? std::max(widest - n, 1)
                                                    : n;
            Candidate candidate;
            if (Plausible(Forced(Reading_.Options, integer, decimals, zeros), candidate) &&
                std::none_of(plausible.begin(), plausible.end(),
                             [&](const Candidate& other) { return SameHoles(other.File, candidate.File); })) {
                plausible.push_back(std::move(candidate));
            }
            if (!Guessed_.Digits) {
                break; // the digits are the file's: only the zeros can differ
            }
        }
    }
    return plausible;
}

// A guess whose digits fit and whose board has a board's size is not
// swapped for another reading on overlaps alone, unless nearly all of its
// holes overlap: a slot written as a row of hits may be most of a small
// board's holes. It is taken, and said with the readings that would not
// overlap, so that a wrong scale is not taken without a word.
bool Settling::KeepDespiteOverlaps(const std::string& zerosReason, std::string& note) const
{
    if ((Guessed_.Digits && Reading_.Result.Wider > 0) || !OutOfSize(Reading_.File).empty()) {
        return false;
    }
    const auto [overlapping, all] = OverlapsOf(Reading_.File);
    if (overlapping >= FewestToJudge && static_cast<double>(overlapping) > NearAll * static_cast<double>(all)) {
        return false;
    }
    const std::vector<Candidate> others = Others();
    std::string apart;
    for (const Candidate& other : others) {
        apart += (&other == &others.front() ? "" : ", ") + Choice(other.Result.Format) + " (a board of " +
                 SpanOf(other.File).Board() + ")";
    }
    note = "warning: " + Name_ + ": " + Unnamed() + "; assumed " + DescribeFormat(Guess_) +
           (Guessed_.Zeros ? ", since " + zerosReason : "") + "; but at this reading " + Overlaps(overlapping, all) +
           ": unless they are slots written as hits, the scale is wrong" +
           (apart.empty() ? "" : ", and they lie apart under " + apart) + Overrides();
    return true;
}

bool Settling::Settle(const std::string& zerosReason, std::string& note, std::string& error)
{
    const bool unfit = Guessed_.Digits && Reading_.Result.Wider > 0;
    const std::string wrong = Implausible(Reading_.File);
    if (!unfit && wrong.empty()) {
        return true;
    }
    if (!unfit && KeepDespiteOverlaps(zerosReason, note)) {
        return true;
    }
    const std::string scale = "read at a guess (" + DescribeFormat(Guess_) + ") " + wrong;
    const std::string fit = "coordinates have up to " + std::to_string(Reading_.Result.Widest) + " digits, more than " +
                            Digits(Guess_) + " holds";
    if (TryTemplate(unfit ? fit : scale, zerosReason, note) || wrong.empty()) {
        return true; // digits wider than the guess at a plausible scale: read as before, and warned of
    }
    std::vector<Candidate> others = Others();
    const std::string said = Name_ + ": " + Unnamed() + ", and " + scale + ": the scale is wrong";
    if (others.size() == 1) {
        Take(others.front());
        note = Name_ + ": " + Unnamed() + "; assumed " + DescribeFormat(Reading_.Result.Format) +
               ", the one reading of its digits that gives a plausible board (" + SpanOf(Reading_.File).Board() +
               "), since " + scale + Overrides();
        return true;
    }
    if (others.empty()) {
        error = said + ", and no other reading of its digits gives a plausible board; " +
                (Guessed_.Digits ? "give the writer's format with --format I:D and --zeros lz or tz"
                                 : "give the writer's zeros with --zeros lz or tz");
        return false;
    }
    error = said + "; say which reading the writer means:";
    for (const Candidate& other : others) {
        error += (&other == &others.front() ? " " : ", ") + Choice(other.Result.Format) + " (a board of " +
                 SpanOf(other.File).Board() + ")";
    }
    return false;
}

} // namespace

bool SettleScale(const std::string& name, const Guessed& guessed, const DigitEvidence& evidence,
                 const std::string& zerosReason, const Reading& reading, const ReadAgain& again, std::string& note,
                 std::string& error)
{
    note.clear();
    if ((!guessed.Digits && !guessed.Zeros) || reading.Result.Widest == 0) {
        return true; // the format is the file's, or every number has its point
    }
    return Settling(name, guessed, evidence, reading, again).Settle(zerosReason, note, error);
}

} // namespace tarvolk::excellon
