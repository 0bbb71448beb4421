// The drill order measured: for each set of holes the travel and the time
// of the moves of every order (by the job-cost report's model), lower
// bounds of both that no order can beat, and the time taken to order; then,
// for the sets with rows, the program bytes with and without repeat codes.
//   order-bench [BOARD.csv] [--only SET]
// Lengths are in millimetres from the origin through every hole; run times
// are one run each (sets under 20000 holes: the best of three).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/LowerBound.h"
#include "bench/PeerOrders.h"
#include "hostkit/Job.h"
#include "tools/tarvolk/job/HoleList.h"
#include "tools/tarvolk/order/DrillOrder.h"
#include "tools/tarvolk/report/JobCost.h"

namespace {

using tarvolk::order::OrderHole;
using Clock = std::chrono::steady_clock;
using Order = std::vector<uint32_t>;

// Builds eight hole sets, one read from a CSV list and seven generated from fixed formulas or
// seeds, then sets the cost of several drilling orders beside lower bounds. For each chosen set,
// Figures times the orderings, measures the resulting orders and computes both bounds; PrintSet
// shows that row at once, and PrintTimes reads the kept figures once the last set is done. The
// sets with rows then go through MeasureRows, which runs the driver. An order is a vector of
// indices into its set's Holes, so it means nothing with another set. Coordinates stay whole units
// until a division by UnitsPerMm.
constexpr double UnitsPerMm = 100.0; // the library's 0.01 mm

struct HoleSet {
    std::string Name;
    std::vector<OrderHole> Holes;
    bool Rows; // has rows of equal pitch: measure the repeat codes
};

// Rounds to the nearest unit instead of cutting off: 0.29 * 100 falls just below 29 in binary, and
// a plain cast would make it 28.
int32_t Units(double mm) { return static_cast<int32_t>(std::lround(mm * UnitsPerMm)); }

// The board's tools numbered by ascending diameter, as the command does.
std::vector<OrderHole> FromList(const std::vector<tarvolk::ListedHole>& listed)
{
    // Filled in two passes, because a tool's number depends on how many smaller diameters there
    // are, known only after the whole list has been seen.
    std::map<int32_t, int32_t> tools;
    for (const auto& h : listed) {
        // The factor of ten makes the key thousandths of a millimetre: 0.851 and 0.854 mm give 851
        // and 854, two tools, where hundredths would merge them as 85. Equal keys share one tool.
        tools[Units(h.Diameter.Value * 10)] = 0;
    }
    int32_t next = 1;
    // A std::map is walked in ascending key order, so the smallest diameter becomes tool 1.
    for (auto& [diameter, tool] : tools) {
        tool = next++;
    }
    std::vector<OrderHole> holes;
    holes.reserve(listed.size());
    for (const auto& h : listed) {
        // The key must be computed exactly as in the first pass; a key not found there would be
        // inserted by the map with tool 0.
        holes.push_back({Units(h.X.Value), Units(h.Y.Value), tools[Units(h.Diameter.Value * 10)]});
    }
    return holes;
}

// The standard fixes the sequence of mt19937, and the plain remainder adds nothing that varies
// between libraries, so a seed gives the same holes everywhere. Coordinates run from 0 to side -
// 1: 100 mm gives 0 to 9999. The side must be at least one unit, or the remainder divides by zero.
// Two holes may coincide.
std::vector<OrderHole> RandomUniform(std::size_t count, double sideMm, uint32_t seed)
{
    std::mt19937 random(seed);
    const auto side = static_cast<uint32_t>(Units(sideMm));
    std::vector<OrderHole> holes;
    for (std::size_t i = 0; i < count; ++i) {
        // x takes the first draw of the pair and y the second; swapping them would change the set
        // that a seed stands for.
        const auto x = static_cast<int32_t>(random() % side);
        holes.push_back({x, static_cast<int32_t>(random() % side), 1});
    }
    return holes;
}

// The same, spread over tools in turn: many tools of a few hundred holes.
std::vector<OrderHole> RandomTools(std::size_t count, double sideMm, int32_t tools, uint32_t seed)
{
    std::vector<OrderHole> holes = RandomUniform(count, sideMm, seed);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        // Hole 0 gets tool 1, hole 39 of a 40-tool set gets tool 40 and hole 40 gets tool 1 again.
        // 20000 holes over 40 tools make 500 for each, 200000 over 8 make 25000. The count of
        // tools must not be zero.
        holes[i].Tool = static_cast<int32_t>(i % static_cast<std::size_t>(tools)) + 1;
    }
    return holes;
}

// A panel of 3 x 4 boards, each with a 24 x 24 via array at 1.27 mm, two
// 2 x 20 headers at 2.54 mm and four mounting holes; listed board by board.
std::vector<OrderHole> GridPanel()
{
    std::vector<OrderHole> holes;
    // Four boards to a row, 75 mm apart: board 5 is column 1 of row 1, with its corner at 80, 80.
    // Each board adds 576 + 80 + 4 holes, 7920 for the panel.
    for (int board = 0; board < 12; ++board) {
        const double ox = 5.0 + (board % 4) * 75.0;
        const int boardRow = board / 4;
        const double oy = 5.0 + boardRow * 75.0;
        // Every row of the array runs left to right, so going on to the next row in the listed
        // order means a move back across the array.
        for (int i = 0; i < 24 * 24; ++i) {
            const int row = i / 24;
            holes.push_back({Units(ox + 20 + (i % 24) * 1.27), Units(oy + 20 + row * 1.27), 1});
        }
        for (int i = 0; i < 80; ++i) {
            const double x = ox + 8 + (i % 20) * 2.54;
            // Splits 80 pins into two headers of two rows of 20. Pin 65 is column 5, row 65 / 20 %
            // 2 = 1 of header 1, so it lies 5 + 2.54 + 55 mm above the board's corner.
            const int row = i / 20 % 2;
            const int header = i / 40;
            const double y = oy + 5 + row * 2.54 + header * 55.0;
            holes.push_back({Units(x), Units(y), 2});
        }
        for (int i = 0; i < 4; ++i) {
            const int row = i / 2;
            holes.push_back({Units(ox + 2 + (i % 2) * 66), Units(oy + 2 + row * 66), 3});
        }
    }
    return holes;
}

// A controller board of 160 x 100 mm as a CAD program lists it, part by
// part: DIP packages, headers, regulators, vias in clusters near the parts
// and scattered, test points and mounting holes.
std::vector<OrderHole> RealBoard()
{
    // One generator feeds all the random parts below, so adding, removing or reordering draws
    // shifts every hole drawn afterwards. The board comes to 1260 holes with six tools.
    std::mt19937 random(12);
    // Picks one of 100000 equal steps from lo up to just below hi: a draw of 50000 between 10 and
    // 150 gives 80.
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (random() % 100000) / 100000.0; };
    std::vector<OrderHole> holes;
    auto dip = [&](double x, double y, int pins) {
        for (int i = 0; i < pins; ++i) {
            const bool top = i >= pins / 2;
            // Along the top row the position counts backwards. With 16 pins, pins 0 to 7 take
            // positions 0 to 7, pin 8 sits above pin 7, and pin 15 above pin 0. The pin count has
            // to be even for the rows to match.
            const int k = top ? pins - 1 - i : i; // counter-clockwise, as pins are numbered
            holes.push_back({Units(x + k * 2.54), Units(y + (top ? 7.62 : 0)), 3});
        }
    };
    for (int i = 0; i < 6; ++i) {
        const int row = i / 3;
        // The first two packages have 40 pins and the other four 16, 144 holes in all.
        dip(10 + (i % 3) * 45, 15 + row * 40, i < 2 ? 40 : 16);
    }
    for (int h = 0; h < 3; ++h) {
        for (int i = 0; i < 20; ++i) {
            const int row = i / 2;
            holes.push_back({Units(150 + (i % 2) * 2.54), Units(10 + h * 30 + row * 2.54), 4});
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < 3; ++i) {
            holes.push_back({Units(20 + r * 30 + i * 2.54), Units(90), 5});
        }
    }
    for (int c = 0; c < 30; ++c) {
        // Centres keep 10 mm from the edges, so the offsets of up to 4 mm below cannot carry a via
        // off the board.
        const double cx = uniform(10, 150), cy = uniform(10, 90);
        for (int i = 0; i < 20; ++i) {
            // Inside braces the arguments are evaluated from left to right, so x is drawn before
            // y. An ordinary call with parentheses would leave that order to the compiler and
            // could change the board.
            holes.push_back({Units(cx + uniform(-4, 4)), Units(cy + uniform(-4, 4)), 1});
        }
    }
    for (int i = 0; i < 400; ++i) {
        holes.push_back({Units(uniform(3, 157)), Units(uniform(3, 97)), 1});
    }
    for (int i = 0; i < 40; ++i) {
        holes.push_back({Units(uniform(5, 155)), Units(uniform(5, 95)), 2});
    }
    for (int i = 0; i < 4; ++i) {
        const int row = i / 2;
        holes.push_back({Units(4 + (i % 2) * 152), Units(4 + row * 92), 6});
    }
    return holes;
}

// Returns the shortest run, the one least disturbed by other work on the machine. Each run
// overwrites out, so the caller gets the last run's order, which need not be the fastest run's.
// Storing the result falls inside the timed span.
template <class F> double Seconds(F&& work, bool small, Order& out)
{
    double best = 1e30;
    for (int run = 0; run < (small ? 3 : 1); ++run) {
        const auto start = Clock::now();
        out = work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Counts distinct tool numbers, not the highest one. The sort comes first because std::unique
// merges only neighbours: 1, 2, 1 becomes 1, 1, 2 and counts as 2. No holes give 0.
int32_t ToolCount(const std::vector<OrderHole>& holes)
{
    std::vector<int32_t> tools;
    tools.reserve(holes.size());
    for (const auto& h : holes) {
        tools.push_back(h.Tool);
    }
    std::sort(tools.begin(), tools.end());
    return static_cast<int32_t>(std::unique(tools.begin(), tools.end()) - tools.begin());
}

// The optimiser as it was before machine time, 3-opt moves and
// threads: travel, 2-opt and Or-opt, every tool from where the previous ended.
tarvolk::order::OrderOptions Before()
{
    tarvolk::order::OrderOptions options;
    options.Minimise = tarvolk::order::Metric::Distance;
    options.Moves.ThreeOpt = false;
    options.GroupHoles = 0;
    options.RegionHoles = 0;
    options.Threads = 1;
    return options;
}

// Leaves everything but the metric and the threads at the defaults. Figures passes these options
// to the optimiser and to JobLowerBound alike, so an order and its bound are worked out for the
// same metric and machine. Zero threads is the case the printed tables call every core.
tarvolk::order::OrderOptions Minimising(tarvolk::order::Metric metric, unsigned threads = 0)
{
    tarvolk::order::OrderOptions options;
    options.Minimise = metric;
    options.Threads = threads;
    return options;
}

// Travel (mm) and the time of the moves (s) by the report's own model: the
// part of the machine time that the order decides.
struct Measured {
    double Travel = 0;
    double Moving = 0;
};

// Takes the drilling and tool-change time off the job's total, leaving the moves. With a hit time
// of 0.5 s and changes of 10 s, a job of 100 s with 100 holes and 2 changes would leave 100 - 50 -
// 20 = 30 s. The ratios to the time bound hold only while these default machine settings agree
// with those in the default OrderOptions.
Measured Measure(const std::vector<OrderHole>& holes, const Order& order)
{
    std::vector<tarvolk::CostHole> drilled;
    drilled.reserve(order.size());
    for (uint32_t i : order) {
        drilled.push_back({tarvolk::Millimetres(holes[i].X / UnitsPerMm), tarvolk::Millimetres(holes[i].Y / UnitsPerMm),
                           holes[i].Tool});
    }
    const tarvolk::MachineSettings machine;
    const tarvolk::JobCost cost = tarvolk::CostOf(drilled, machine);
    return {cost.Travel, cost.Seconds - static_cast<double>(cost.Holes) * machine.HitTime -
                             static_cast<double>(cost.ToolChanges) * machine.ToolChangeTime};
}

struct SetFigures {
    Measured AsGiven, Peer, Previous, ByDistance, ByTime;
    double DistanceBound = 0, TimeBound = 0; // mm, s
    bool OverCandidates = false;
    double PeerSeconds = 0, PreviousSeconds = 0, DistanceSeconds = 0, TimeSeconds = 0, OneThreadSeconds = 0;
    double BoundSeconds = 0;
    bool SameOnOneThread = false;
    // Set when any ShortestOrder run for the set hit its limit, without telling which one.
    bool TimedOut = false;
};

// The options come by value, so the limit of 30 s stays out of the caller's copy. The flag is only
// ever raised, which lets one variable gather the outcome of many runs. An order cut short is
// still returned and measured.
Order Shortest(const std::vector<OrderHole>& holes, tarvolk::order::OrderOptions options, bool& timedOut)
{
    options.Seconds = 30.0;
    tarvolk::order::OrderResult result = tarvolk::order::ShortestOrder(holes, options);
    timedOut = timedOut || result.TimedOut;
    return result.Order;
}

SetFigures Figures(const HoleSet& set)
{
    using namespace tarvolk::order;
    const auto& holes = set.Holes;
    // tools-40 has exactly 20000 holes, so it is run once.
    const bool small = holes.size() < 20000;
    SetFigures f;
    Order peer, previous, byDistance, byTime, oneThread;
    f.PeerSeconds = Seconds([&] { return TwoOptOrder(holes); }, small, peer);
    f.PreviousSeconds = Seconds([&] { return Shortest(holes, Before(), f.TimedOut); }, small, previous);
    f.DistanceSeconds =
        Seconds([&] { return Shortest(holes, Minimising(Metric::Distance), f.TimedOut); }, small, byDistance);
    f.TimeSeconds = Seconds([&] { return Shortest(holes, Minimising(Metric::Time), f.TimedOut); }, small, byTime);
    f.OneThreadSeconds =
        Seconds([&] { return Shortest(holes, Minimising(Metric::Time, 1), f.TimedOut); }, small, oneThread);
    // Compares the orders index by index, so two different orders of equal cost count as not the
    // same.
    f.SameOnOneThread = oneThread == byTime;
    // Measuring waits until the orderings are done and stays outside their timed spans.
    f.AsGiven = Measure(holes, AsGivenOrder(holes));
    f.Peer = Measure(holes, peer);
    f.Previous = Measure(holes, previous);
    f.ByDistance = Measure(holes, byDistance);
    f.ByTime = Measure(holes, byTime);
    const auto boundStart = Clock::now();
    const Bound distance = JobLowerBound(holes, Minimising(Metric::Distance));
    const Bound time = JobLowerBound(holes, Minimising(Metric::Time));
    f.BoundSeconds = std::chrono::duration<double>(Clock::now() - boundStart).count();
    // The distance bound comes in the holes' units and is turned into millimetres, 123400 becoming
    // 1234; the time bound is already in seconds. A NaN cost passes through and shows up as nan in
    // the row.
    f.DistanceBound = distance.Cost / UnitsPerMm;
    f.TimeBound = time.Cost;
    f.OverCandidates = distance.OverCandidates || time.OverCandidates;
    return f;
}

// A ratio of 1.050 says the order costs 5 % more than the bound, so without a star it is at most
// that far from the best possible. The one star marks both bounds, even where just one of them was
// taken over neighbour lists.
void PrintSet(const HoleSet& set, const SetFigures& f)
{
    const char* star = f.OverCandidates ? "*" : " ";
    const double db = f.DistanceBound;
    const double tb = f.TimeBound;
    std::printf("%-13s %7zu %3d | %9.0f %9.0f %9.0f %9.0f %9.0f %9.0f%s %6.3f %6.3f %6.3f | %8.1f %8.1f %8.1f "
                "%8.1f %8.1f %8.1f%s %6.3f %6.3f %6.3f\n",
                set.Name.c_str(), set.Holes.size(), ToolCount(set.Holes), f.AsGiven.Travel, f.Peer.Travel,
                f.Previous.Travel, f.ByDistance.Travel, f.ByTime.Travel, db, star, f.Previous.Travel / db,
                f.ByDistance.Travel / db, f.ByTime.Travel / db, f.AsGiven.Moving, f.Peer.Moving, f.Previous.Moving,
                f.ByDistance.Moving, f.ByTime.Moving, tb, star, f.Previous.Moving / tb, f.ByDistance.Moving / tb,
                f.ByTime.Moving / tb);
    // Redirected output is usually held in a buffer; flushing shows each finished row while the
    // next set, perhaps a long one, is being worked on.
    std::fflush(stdout);
}

void PrintTimes(const HoleSet& set, const SetFigures& f)
{
    std::printf("%-13s %7zu %3d %9.3f %9.3f %9.3f %9.3f %9.3f %5s %8.1f%s\n", set.Name.c_str(), set.Holes.size(),
                ToolCount(set.Holes), f.PeerSeconds, f.PreviousSeconds, f.DistanceSeconds, f.TimeSeconds,
                f.OneThreadSeconds, f.SameOnOneThread ? "yes" : "NO", f.BoundSeconds,
                f.TimedOut ? "  (time limit reached)" : "");
}

// The program's bytes for an order, with repeat codes off and on.
std::pair<std::size_t, std::size_t> ProgramBytes(const hostkit::DriverApi& api, const std::vector<OrderHole>& holes,
                                                 const Order& order)
{
    const DriverDescr* descriptor = api.GetDescrPtr440();
    std::vector<hostkit::JobTool> tools;
    // Relies on the tools being numbered from 1 without gaps, as the set builders do. Tools 1 and
    // 3 alone would count as two, and tool 3 would be left out.
    for (int32_t i = 1; i <= ToolCount(holes); ++i) {
        // Takes every tenth entry of the driver's tool table: tool 1 gets entry 10, and the six
        // tools of real-board reach entry 60. The set's own diameters play no part here.
        const ToolRec& t = descriptor->ToolTablePtr[i * 10];
        tools.push_back({i, t.ToolNumber, t.Diameter});
    }
    std::vector<hostkit::JobHole> job;
    for (uint32_t i : order) {
        job.push_back({holes[i].X, holes[i].Y, holes[i].Tool});
    }
    std::size_t bytes[2] = {0, 0};
    // The value serves both as the parameter's setting and as the index of its result, so it must
    // stay 0 and 1.
    for (int32_t repeat : {0, 1}) {
        const hostkit::ParamSetting settings[] = {{TARVOLK_PARAM_REPEAT_CODES, repeat}};
        const hostkit::JobResult result = hostkit::RunJob(api, {settings, tools, job});
        // A failed job counts as 0 bytes, so in MeasureRows a zero in either column means an
        // error, and the ratio beside it has no meaning.
        bytes[repeat] = result.Error.Raised ? 0 : result.Program.size();
    }
    return {bytes[0], bytes[1]};
}

// Calls ShortestOrder directly with a limit of 10 s, so an order cut short is not marked in this
// table. The last two orders differ only in RunAllowance, which shows what keeping rows costs in
// travel and saves in bytes.
void MeasureRows(const hostkit::DriverApi& api, const HoleSet& set)
{
    using namespace tarvolk::order;
    const auto& holes = set.Holes;
    const struct {
        const char* Name;
        Order Holes;
    } orders[] = {
        {"by-tool", ByToolOrder(holes)},
        {"nn+2-opt", TwoOptOrder(holes)},
        {"shortest", ShortestOrder(holes, {.Seconds = 10.0}).Order},
        {"shortest, R", ShortestOrder(holes, {.Seconds = 10.0, .KeepRuns = true}).Order},
        {"rows always", ShortestOrder(holes, {.Seconds = 10.0, .KeepRuns = true, .RunAllowance = 1.0}).Order}};
    // (each minimising the machine's time, as drill does by default)
    for (const auto& order : orders) {
        const auto [plain, repeated] = ProgramBytes(api, holes, order.Holes);
        std::printf("%-13s %-13s %11.0f %9zu %9zu %7.3f\n", set.Name.c_str(), order.Name,
                    Measure(holes, order.Holes).Travel, plain, repeated,
                    static_cast<double>(repeated) / static_cast<double>(plain));
    }
}

// The first table's title and column heads.
void PrintFiguresHeading()
{
    // The speeds in this title are fixed text and do not follow the machine settings that Measure
    // uses.
    std::printf("Travel in mm and the time of the moves in s (by the job-cost model: 250 mm/s, 2000 mm/s^2, each "
                "axis), from the origin, for\nthe optimiser before (travel; 2-opt, Or-opt; one thread) and now, "
                "minimising travel and time;\nbounds: Held-Karp of the whole job, of travel and of time (* over "
                "neighbour lists); ratios to the bounds\n");
    // The widths here have to match the row format in PrintSet; the two spaces after each bound
    // column leave room for its star.
    std::printf("%-13s %7s %3s | %9s %9s %9s %9s %9s %9s  %6s %6s %6s | %8s %8s %8s %8s %8s %8s  %6s %6s %6s\n", "", "",
                "", "travel:", "", "", "", "", "", "", "", "", "time:", "", "", "", "", "", "", "", "");
    std::printf("%-13s %7s %3s | %9s %9s %9s %9s %9s %9s  %6s %6s %6s | %8s %8s %8s %8s %8s %8s  %6s %6s %6s\n", "set",
                "holes", "T", "as-given", "nn+2-opt", "before", "distance", "time", "bound", "before", "dist", "time",
                "as-given", "nn+2-opt", "before", "distance", "time", "bound", "before", "dist", "time");
}

} // namespace

int main(int argc, char** argv)
{
    std::string board = "examples/board.csv";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            board = arg;
        }
    }
    tarvolk::HoleList list;
    std::string error;
    // The list is read even when --only picks another set, so an unreadable board ends the run
    // before anything is measured.
    if (!tarvolk::ReadHoleList(board, tarvolk::LengthUnit::Millimetre, list, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // All the sets are built up front, whatever --only says; the third argument of the random ones
    // is the side in millimetres for RandomTools and the seed for RandomUniform.
    const std::vector<HoleSet> sets = {{"example-board", FromList(list.Holes), true},
                                       {"real-board", RealBoard(), true},
                                       {"grid-panel", GridPanel(), true},
                                       {"random-1k", RandomUniform(1000, 100, 1), false},
                                       {"random-10k", RandomUniform(10000, 250, 2), false},
                                       {"random-200k", RandomUniform(200000, 500, 3), false},
                                       {"tools-40", RandomTools(20000, 160, 40, 4), false},
                                       {"tools-8-200k", RandomTools(200000, 500, 8, 5), false}};
    PrintFiguresHeading();
    // Holds pointers into sets, which stay valid because that vector is const and outlives this
    // one.
    std::vector<std::pair<const HoleSet*, SetFigures>> measured;
    for (const HoleSet& set : sets) {
        if (only.empty() || only == set.Name) {
            measured.emplace_back(&set, Figures(set));
            PrintSet(set, measured.back().second);
        }
    }
    std::printf("\nSeconds to order (sets under 20000 holes: the best of three): the peer, before, by distance, by "
                "time on every core and on one thread (the same order?), and both bounds\n");
    std::printf("%-13s %7s %3s %9s %9s %9s %9s %9s %5s %8s\n", "set", "holes", "T", "nn+2-opt", "before", "distance",
                "time", "1 thread", "same", "bounds");
    for (const auto& [set, figures] : measured) {
        PrintTimes(*set, figures);
    }
    hostkit::DriverApi api;
    // Loading waits until both tables are out, so a driver that cannot be loaded costs the byte
    // table and the exit code but not the measurements.
    if (!hostkit::LoadDriver(hostkit::DefaultLibraryPath(), api, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("\nProgram bytes (default parameters) with repeat codes disabled and enabled; \"shortest, R\" keeps\n"
                "rows whole where a tool's path costs 2 %% more at most (what drill does with repeat codes),\n"
                "\"rows always\" at any cost\n");
    std::printf("%-13s %-13s %11s %9s %9s %7s\n", "set", "order", "travel mm", "plain", "repeat", "ratio");
    for (const HoleSet& set : sets) {
        if (set.Rows && (only.empty() || only == set.Name)) {
            MeasureRows(api, set);
        }
    }
    return 0;
}
