/*
 * Checks the comparison of two drillings, A and B, from the pairing of single holes up to the text
 * of the report. The first tests call CompareHoles on a fixed board and a changed copy; the later
 * ones fill a CompareOutcome with files, holes, slots and tolerances, and CompareSides then writes
 * its findings into the same object, so the inputs have to be set before that call. Most cases are
 * table rows: a function plants one fault in a fresh copy, and the row lists the counts or
 * verdicts it must cause. Slots are compared either with slots or with the row of overlapping hits
 * that drills them.
 */
#include "tools/tarvolk/report/HoleCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/tarvolk/job/Slots.h"
#include "tools/tarvolk/report/CompareReport.h"

namespace tarvolk {
namespace {

using Holes = std::vector<CompareHole>;

// The line number matters only to tests that identify a hole by it or look for it in the report,
// so other callers leave it at 0.
CompareHole At(double x, double y, double diameter, int line = 0)
{
    return {Millimetres(x), Millimetres(y), Millimetres(diameter), 0, line};
}

// A board with no symmetry: holes spread by a fixed sequence, four sizes,
// on a grid of 0.01 mm as our programs write them.
Holes Board()
{
    Holes holes;
    // The fixed start and unsigned arithmetic, which wraps by definition, give the same 60 holes
    // on each platform. A library distribution could differ between implementations.
    uint32_t state = 12345;
    const double sizes[] = {0.3, 0.8, 1.0, 3.2};
    for (int i = 0; i < 60; ++i) {
        state = state * 1103515245u + 12345u;
        // The remainder of 9000 in hundredths plus 5 puts x between 5.00 and 94.99; y lies between
        // 3.00 and 72.99. Tests rely on the free space around that to add holes and slots beside
        // the board.
        const double x = static_cast<double>((state >> 16 & 0x7fff) % 9000) / 100.0 + 5;
        state = state * 1103515245u + 12345u;
        const double y = static_cast<double>((state >> 16 & 0x7fff) % 7000) / 100.0 + 3;
        holes.push_back(At(x, y, sizes[i % 4], i + 1));
    }
    return holes;
}

// What a case must find. Rows leave out trailing members, so an empty pair of braces means no
// difference and no transform.
struct Expected {
    std::size_t Missing = 0, Extra = 0, Moved = 0, Resized = 0;
    TransformKind Transform = TransformKind::None;
};

TEST(HoleCompare, FindsEachKindOfDifferencePlantedInACopyOfTheBoard)
{
    const struct {
        const char* Name;
        // Changes B, which starts as an exact copy of A. Sizes go round in fours, so hole 9 is 0.8
        // mm and hole 2 is 1.0 mm before a case resizes them.
        std::function<void(Holes&)> Plant;
        Expected Found;
    } cases[] = {
        {"the same", [](Holes&) {}, {}},
        {"another order", [](Holes& b) { std::reverse(b.begin(), b.end()); }, {}},
        {"a hole removed", [](Holes& b) { b.erase(b.begin() + 7); }, {1, 0, 0, 0}},
        {"a hole added", [](Holes& b) { b.push_back(At(50.5, 40.5, 0.6)); }, {0, 1, 0, 0}},
        {"a hole drilled twice", [](Holes& b) { b.push_back(b[3]); }, {0, 1, 0, 0}},
        {"moved by a tenth of the unit", [](Holes& b) { b[5].X += Millimetres(0.001); }, {}},
        {"moved by ten units", [](Holes& b) { b[5].X += Millimetres(0.1); }, {0, 0, 1, 0}},
        {"moved beyond --moved-within", [](Holes& b) { b[5].Y += Millimetres(2.5); }, {1, 1, 0, 0}},
        {"resized", [](Holes& b) { b[9].Diameter = Millimetres(0.45); }, {0, 0, 0, 1}},
        {"resized within the tolerance", [](Holes& b) { b[9].Diameter += Millimetres(0.005); }, {}},
        {"moved and resized",
         [](Holes& b) { b[2].X += Millimetres(0.2), b[2].Diameter = Millimetres(2); },
         {0, 0, 1, 0}},
        {"the board shifted",
         [](Holes& b) {
             // A shift common to the whole board has to be reported once, as the transform, and
             // not as 60 moved holes.
             for (CompareHole& h : b) {
                 h.X += Millimetres(1.27);
             }
         },
         {0, 0, 0, 0, TransformKind::Shift}},
        {"shifted, and a hole removed",
         [](Holes& b) {
             for (CompareHole& h : b) {
                 h.X += Millimetres(-3), h.Y += Millimetres(2);
             }
             // The shift must still be recognised when the sides have different numbers of holes,
             // and the hole left out is then the only one missing.
             b.erase(b.begin() + 20);
         },
         {1, 0, 0, 0, TransformKind::Shift}},
        {"mirrored in X",
         [](Holes& b) {
             for (CompareHole& h : b) {
                 // Taking x from 100 mirrors about x = 50, so the board stays roughly where it was
                 // and only its pattern tells.
                 h.X = Millimetres(100) - h.X;
             }
         },
         {0, 0, 0, 0, TransformKind::MirrorX}},
        {"mirrored in Y",
         [](Holes& b) {
             for (CompareHole& h : b) {
                 h.Y = Millimetres(80) - h.Y;
             }
         },
         {0, 0, 0, 0, TransformKind::MirrorY}},
        {"one hole of the board kept, and moved", // one hole says nothing of the board
         [](Holes& b) { b = {b[4]}, b[0].X += Millimetres(0.5); },
         {59, 0, 1, 0}},
        {"turned by 180 degrees",
         [](Holes& b) {
             for (CompareHole& h : b) {
                 h.X = Millimetres(100) - h.X, h.Y = Millimetres(80) - h.Y;
             }
         },
         {0, 0, 0, 0, TransformKind::Turn180}},
        {"turned, and a hole moved",
         [](Holes& b) {
             for (CompareHole& h : b) {
                 h.X = Millimetres(100) - h.X, h.Y = Millimetres(80) - h.Y;
             }
             // Done after the turn, so the 0.3 mm is a move from the hole's turned place. The turn
             // explains the other 59 holes.
             b[11].Y += Millimetres(0.3);
         },
         {0, 0, 1, 0, TransformKind::Turn180}},
    };
    const Holes a = Board();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Holes b = a;
        c.Plant(b);
        const HoleComparison found = CompareHoles(a, b, {});
        EXPECT_EQ(found.Missing.size(), c.Found.Missing);
        EXPECT_EQ(found.Extra.size(), c.Found.Extra);
        EXPECT_EQ(found.Moved.size(), c.Found.Moved);
        EXPECT_EQ(found.Resized.size(), c.Found.Resized);
        EXPECT_EQ(found.Transform.Kind, c.Found.Transform);
        // Each hole of A ends in exactly one of these four groups. Extra holes belong to B and
        // stay out of the sum, and a hole both moved and resized counts as moved only.
        EXPECT_EQ(found.Matched + found.Missing.size() + found.Moved.size() + found.Resized.size(), a.size());
        // A transform alone makes the sides differ, even when each hole finds its partner under
        // it.
        EXPECT_EQ(found.Same(), c.Found.Missing + c.Found.Extra + c.Found.Moved + c.Found.Resized == 0 &&
                                    c.Found.Transform == TransformKind::None);
    }
}

TEST(HoleCompare, NamesTheTransformByItsOffsetOrAxis)
{
    const Holes a = Board();
    Holes shifted = a, mirrored = a, turned = a;
    for (CompareHole& h : shifted) {
        h.X += Millimetres(1.27);
    }
    for (CompareHole& h : mirrored) {
        h.X = Millimetres(100) - h.X;
    }
    for (CompareHole& h : turned) {
        // The centre is half of each sum: 100 gives 50 and 80.5 gives 40.25, which shows that the
        // centre need not lie on a whole millimetre.
        h.X = Millimetres(100) - h.X, h.Y = Millimetres(80.5) - h.Y;
    }
    EXPECT_EQ(TransformText(CompareHoles(a, shifted, {}).Transform), "B is A moved by (+1.27, 0) mm");
    EXPECT_EQ(TransformText(CompareHoles(a, mirrored, {}).Transform), "B is A mirrored in X about x = 50 mm");
    EXPECT_EQ(TransformText(CompareHoles(a, turned, {}).Transform),
              "B is A turned by 180 degrees about (50, 40.25) mm");
}

TEST(HoleCompare, PairsTheNearestHolesAndGivesAMovedHoleItsOwnPartner)
{
    // Two holes 0.5 mm apart beside the board, both moved 0.1 mm right:
    // each pairs with its own new place, not with its neighbour's.
    Holes a = Board(), b = Board();
    a.push_back(At(2, 1, 0.3, 101));
    a.push_back(At(2.5, 1, 0.3, 102));
    // Added in the opposite order to A's, so pairing by position in the list would fail. The hole
    // at 2.5 is 0.1 from its own new place at 2.6 and 0.4 from its neighbour's at 2.1.
    b.push_back(At(2.6, 1, 0.3, 201));
    b.push_back(At(2.1, 1, 0.3, 202));
    const HoleComparison found = CompareHoles(a, b, {});
    // The 60 holes that stayed put outweigh the two that moved alike, so no shift of the board is
    // claimed.
    EXPECT_EQ(found.Transform.Kind, TransformKind::None);
    ASSERT_EQ(found.Moved.size(), 2u);
    // Moved holds indices into the two lists, and its entries follow A's order: hole 101 first,
    // then 102.
    EXPECT_EQ(b[found.Moved[0].B].Line, 202);
    EXPECT_EQ(b[found.Moved[1].B].Line, 201);
}

TEST(HoleCompare, CountsSizesAndGroupsResizedHolesBySizePair)
{
    Holes a, b;
    for (int i = 0; i < 12; ++i) {
        a.push_back(At(i, 0, 0.33));
        b.push_back(At(i, 0, 0.40));
    }
    a.push_back(At(0, 5, 0.8));
    b.push_back(At(0, 5, 0.805)); // the same size within the tolerance
    const HoleComparison found = CompareHoles(a, b, {});
    const std::vector<ResizeGroup> groups = GroupResized(found, a, b);
    // Twelve holes with the same change of size form one group. The pair of 0.8 and 0.805 counts
    // as the same size and adds none.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_DOUBLE_EQ(groups[0].From.Value, 0.33);
    EXPECT_DOUBLE_EQ(groups[0].To.Value, 0.40);
    EXPECT_EQ(groups[0].Pairs.size(), 12u);
}

// One expected line of the size table: a diameter, the number of holes each side has at it, and
// whether the line is marked as a difference.
struct SizeRow {
    double Diameter;
    std::size_t A, B;
    bool Differs;
};

// Each side's holes at their own sizes, never merged across the diameter
// tolerance, and a size marked only where its counts differ beyond the
// holes taken as the same at another size.
TEST(HoleCompare, CountsEachSideAtItsOwnSizesAndMarksOnlyWhatTheMatchingLeaves)
{
    // Ten holes at the same places whatever the sizes, the first few small and the rest of the
    // other size. Position then pairs them exactly, and only the diameters can differ.
    const auto board = [](double small, int smalls, double other) {
        Holes holes;
        for (int i = 0; i < 10; ++i) {
            holes.push_back(At(i, 0, i < smalls ? small : other, i + 1));
        }
        return holes;
    };
    // Across is the number of holes paired at two different sizes. From 0.33 to 0.35 is 0.02: a
    // tolerance of 0.03 admits it, so four holes go across and no row is marked, while 0.01 does
    // not, so both rows are marked and none go across.
    const struct {
        const char* Name;
        Holes A, B;
        double Tolerance;
        std::vector<SizeRow> Rows;
        std::size_t Across;
    } cases[] = {
        {"the same sizes", board(0.3, 4, 0.8), board(0.3, 4, 0.8), 0.01, {{0.3, 4, 4, false}, {0.8, 6, 6, false}}, 0},
        {"a fit admitted by the tolerance",
         board(0.33, 4, 0.8),
         board(0.35, 4, 0.8),
         0.03,
         {{0.33, 4, 0, false}, {0.35, 0, 4, false}, {0.8, 6, 6, false}},
         4},
        {"sizes within the tolerance of each other on one side",
         board(0.30, 4, 0.33),
         board(0.30, 4, 0.35),
         0.05,
         {{0.3, 4, 4, false}, {0.33, 6, 0, false}, {0.35, 0, 6, false}},
         6},
        {"the same fit, beyond the tolerance",
         board(0.33, 4, 0.8),
         board(0.35, 4, 0.8),
         0.01,
         {{0.33, 4, 0, true}, {0.35, 0, 4, true}, {0.8, 6, 6, false}},
         0},
        {"a hole of B left out",
         board(0.3, 4, 0.8),
         [] {
             Holes b = Holes{};
             // Starts at 1 and so drops the 0.3 mm hole at x = 0, which leaves three small holes
             // against A's four.
             for (int i = 1; i < 10; ++i) {
                 b.push_back(At(i, 0, i < 4 ? 0.3 : 0.8));
             }
             return b;
         }(),
         0.01,
         {{0.3, 4, 3, true}, {0.8, 6, 6, false}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CompareOutcome o;
        o.A.Files = {{"a.csv", false, c.A.size(), 0, std::nullopt}};
        o.B.Files = {{"b.nc", true, c.B.size(), 0, std::nullopt}};
        o.A.Holes = c.A, o.B.Holes = c.B;
        // Only the diameter tolerance is set by the case; the others keep their defaults.
        o.Tolerances.Diameter = Millimetres(c.Tolerance);
        CompareSides(o);
        ASSERT_EQ(o.Sizes.size(), c.Rows.size());
        for (std::size_t k = 0; k < c.Rows.size(); ++k) {
            // Rows come in ascending diameter, and each compares with the expected row at the same
            // index.
            EXPECT_NEAR(o.Sizes[k].Diameter.Value, c.Rows[k].Diameter, 1e-9) << k;
            EXPECT_EQ(o.Sizes[k].A, c.Rows[k].A) << k;
            EXPECT_EQ(o.Sizes[k].B, c.Rows[k].B) << k;
            EXPECT_EQ(o.Sizes[k].Differs, c.Rows[k].Differs) << k;
        }
        EXPECT_EQ(o.SameAcrossSizes, c.Across);
        // The star at the end of a line in the text has to agree with the Differs flags: present
        // if at least one row is marked, absent otherwise.
        EXPECT_EQ(CompareText(o).find("   *\n") != std::string::npos,
                  std::any_of(c.Rows.begin(), c.Rows.end(), [](const SizeRow& r) { return r.Differs; }));
    }
}

// Slots: a CAD side with a G85 slot and a routed L beside the board's
// holes, against the program drill makes of it (each slot a row of hits
// at drill's step, rounded to the program's 0.01 mm), a fault planted in
// a copy; and against a CAD side with the slots as slots.
using excellon::RouteSegment;

RouteSegment Segment(double x0, double y0, double x1, double y1)
{
    RouteSegment s;
    s.From = {Millimetres(x0), Millimetres(y0)};
    s.To = {Millimetres(x1), Millimetres(y1)};
    return s;
}

// A straight slot of 6 mm and an L of 6 and 4 mm, both at y = 85 or above and so clear of the
// board's holes, which end below 73. Their lines, 70 and 74, are what the report has to quote.
std::vector<CompareSlot> CadSlots()
{
    return {{{Segment(20, 85, 26, 85)}, Millimetres(1.0), 0, 70, false},
            {{Segment(30, 85, 36, 85), Segment(36, 85, 36, 89)}, Millimetres(1.5), 0, 74, true}};
}

// The hits drill makes of a slot with this drill, in the program's unit.
Holes RowOf(const CompareSlot& slot, double drill, double cusp = 0.01)
{
    Holes hits;
    for (std::size_t k = 0; k < slot.Segments.size(); ++k) {
        const std::vector<excellon::Position> along =
            HitsAlong(slot.Segments[k], SlotStep(Millimetres(drill), Millimetres(cusp)));
        // The end of one segment is the start of the next, so later segments skip their first hit;
        // otherwise the corner of the L would be drilled twice.
        for (std::size_t i = k == 0 ? 0 : 1; i < along.size(); ++i) {
            // Lines count up from 500 in each row, so both rows begin at 500.
            hits.push_back(At(std::round(along[i].X.Value * 100) / 100, std::round(along[i].Y.Value * 100) / 100, drill,
                              500 + static_cast<int>(hits.size())));
        }
    }
    return hits;
}

// The two sides before a fault is planted. The rows stay apart from HolesB so that a case can
// move, thin out or clear the hits of one slot without searching for them among the board's holes.
struct SlotSides {
    Holes HolesA, HolesB;
    std::vector<CompareSlot> SlotsA, SlotsB;
    Holes Rows[2]; // the program's rows of the two slots, before they join HolesB
    CompareTolerances Tolerances;
};

SlotSides CadAndProgram()
{
    // B gets no slots, only rows, each made with the drill of its slot's own width: 1.0 and 1.5
    // mm.
    SlotSides s{Board(), Board(), CadSlots(), {}, {RowOf(CadSlots()[0], 1.0), RowOf(CadSlots()[1], 1.5)}, {}};
    return s;
}

// The counts expected for a case, in the order the rows give them: a row of 1, 1, 0, 0, 0, 0, 32
// means one slot the same, one missing, and 32 single holes that differ.
struct SlotsFound {
    std::size_t Same = 0, Missing = 0, Extra = 0, Moved = 0, Resized = 0, Gapped = 0;
    std::size_t HolesDiffering = 0; // holes missing, extra, moved or resized
    TransformKind Transform = TransformKind::None;
};

CompareOutcome Compared(const SlotSides& s)
{
    CompareOutcome o;
    o.A.Files = {{"cad.drl", true, s.HolesA.size(), s.SlotsA.size(), std::nullopt}};
    o.B.Files = {{"board.nc", true, s.HolesB.size(), s.SlotsB.size(), std::nullopt}};
    o.A.Holes = s.HolesA;
    o.B.Holes = s.HolesB;
    for (const Holes& row : s.Rows) {
        // The rows go after B's own holes, so the comparison has to find for itself which of the
        // holes belong to a slot.
        o.B.Holes.insert(o.B.Holes.end(), row.begin(), row.end());
    }
    o.A.Slots = s.SlotsA;
    o.B.Slots = s.SlotsB;
    o.Tolerances = s.Tolerances;
    CompareSides(o);
    return o;
}

void Move(Holes& holes, double dx, double dy)
{
    for (CompareHole& h : holes) {
        h.X += Millimetres(dx), h.Y += Millimetres(dy);
    }
}

TEST(HoleCompare, HoldsEachSlotToTheRowOfHitsThatDrillsItAndFindsEachFaultAsOne)
{
    const struct {
        const char* Name;
        std::function<void(SlotSides&)> Plant;
        SlotsFound Found;
        const char* Said = ""; // a line of the report, where it matters
    } cases[] = {
        {"the program as drill makes it", [](SlotSides&) {}, {2}},
        {"the rows drilled the other way", [](SlotSides& s) { std::reverse(s.Rows[1].begin(), s.Rows[1].end()); }, {2}},
        {"a finer step (a smaller --slot-cusp)", [](SlotSides& s) { s.Rows[0] = RowOf(s.SlotsA[0], 1.0, 0.002); }, {2}},
        {"a slot moved", [](SlotSides& s) { Move(s.Rows[0], 0.3, 0); }, {1, 0, 0, 1}},
        {"a route moved", [](SlotSides& s) { Move(s.Rows[1], 0, -0.5); }, {1, 0, 0, 1}},
        {"a slot moved beyond --moved-within",
         [](SlotSides& s) { Move(s.Rows[0], 0, 3); },
         {1, 1, 0, 0, 0, 0, 32}}, // its 32 hits extra holes
        {"a route moved and drilled with another drill",
         [](SlotSides& s) {
             // One fault, not two: a row that is both moved and drilled with another drill counts
             // as moved, and the report line gives both the sizes and the offset.
             s.Rows[1] = RowOf(s.SlotsA[1], 1.2);
             Move(s.Rows[1], 0, -0.5);
         },
         {1, 0, 0, 1},
         "route of 2 segments (30.0000, 85.0000) -> (36.0000, 89.0000) 1.500 mm -> 1.200 mm by (0.0000, -0.5000) mm"},
        {"a slot moved 0.15 mm, beyond --moved-within 0.1 --tolerance 0.1",
         [](SlotSides& s) {
             // Both limits are 0.1, so 0.15 is neither the same place nor a move. The slot is then
             // missing and its hits are left as extra holes.
             s.Tolerances.Position = s.Tolerances.MovedWithin = Millimetres(0.1);
             Move(s.Rows[0], 0, 0.15);
         },
         {1, 1, 0, 0, 0, 0, 32}},
        {"a slot removed", [](SlotSides& s) { s.Rows[0].clear(); }, {1, 1}},
        {"a route drilled with another drill",
         [](SlotSides& s) { s.Rows[1] = RowOf(s.SlotsA[1], 1.2); },
         {1, 0, 0, 0, 1}},
        {"a hit left out of a row", [](SlotSides& s) { s.Rows[0].erase(s.Rows[0].begin() + 6); }, {1, 0, 0, 0, 0, 1}},
        {"a row that stops short",
         [](SlotSides& s) { s.Rows[1].erase(s.Rows[1].end() - 3, s.Rows[1].end()); },
         {1, 0, 0, 0, 0, 1}},
        {"every other hit of a row",
         [](SlotSides& s) { s.Rows[0] = RowOf(s.SlotsA[0], 1.0, 0.04); },
         {1, 0, 0, 0, 0, 1}},
        {"a hole drilled on a slot's end as well",
         [](SlotSides& s) { s.HolesB.push_back(At(20, 85, 1.0, 99)); },
         {2, 0, 0, 0, 0, 0, 1}},
        {"the program shifted whole",
         [](SlotSides& s) {
             // The board and both rows have to move together. If a row stayed behind, it would
             // count as a moved slot once the shift is taken off.
             Move(s.HolesB, 1.27, 0);
             Move(s.Rows[0], 1.27, 0);
             Move(s.Rows[1], 1.27, 0);
         },
         {2, 0, 0, 0, 0, 0, 0, TransformKind::Shift}},
        {"the program drills A's slots and A drills B's",
         [](SlotSides& s) {
             // Turns the roles round: A gets the hits and B the slots. The rows are cleared after
             // copying because Compared would otherwise add them to B as well.
             std::swap(s.HolesA, s.HolesB);
             s.HolesA.insert(s.HolesA.end(), s.Rows[0].begin(), s.Rows[0].end());
             s.HolesA.insert(s.HolesA.end(), s.Rows[1].begin(), s.Rows[1].end());
             s.Rows[0].clear(), s.Rows[1].clear();
             std::swap(s.SlotsA, s.SlotsB);
         },
         {2}},
        {"A's program without a slot B has",
         [](SlotSides& s) {
             // A gets only the hits of the second slot, so B's first slot has nothing in A to
             // match it and counts as extra, not as missing.
             s.HolesA.insert(s.HolesA.end(), s.Rows[1].begin(), s.Rows[1].end());
             s.Rows[0].clear(), s.Rows[1].clear();
             std::swap(s.SlotsA, s.SlotsB);
         },
         {1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SlotSides sides = CadAndProgram();
        c.Plant(sides);
        const CompareOutcome o = Compared(sides);
        const SlotComparison& slots = o.Slots;
        EXPECT_EQ(slots.Count(SlotVerdict::Same), c.Found.Same);
        EXPECT_EQ(slots.Count(SlotVerdict::Missing), c.Found.Missing);
        EXPECT_EQ(slots.Count(SlotVerdict::Extra), c.Found.Extra);
        EXPECT_EQ(slots.Count(SlotVerdict::Moved), c.Found.Moved);
        EXPECT_EQ(slots.Count(SlotVerdict::Resized), c.Found.Resized);
        EXPECT_EQ(slots.Count(SlotVerdict::Gapped), c.Found.Gapped);
        const HoleComparison& holes = o.Comparison;
        // Hits taken by a slot must not show up as hole differences, even when their row is moved
        // or has a gap. Only hits that no slot takes count here.
        EXPECT_EQ(holes.Missing.size() + holes.Extra.size() + holes.Moved.size() + holes.Resized.size(),
                  c.Found.HolesDiffering);
        EXPECT_EQ(holes.Transform.Kind, c.Found.Transform);
        // The board's own 60 holes match in each case, and hits that belong to a slot are not
        // added to them.
        EXPECT_EQ(holes.Matched, 60u);
        EXPECT_NE(CompareText(o).find(c.Said), std::string::npos) << CompareText(o);
    }
}

TEST(HoleCompare, SaysWhereARowOfHitsFailsItsSlot)
{
    SlotSides short_ = CadAndProgram();
    short_.Rows[0].pop_back();
    SlotSides gapped = CadAndProgram();
    gapped.Rows[0].erase(gapped.Rows[0].begin() + 6);
    SlotSides moved = CadAndProgram();
    Move(moved.Rows[1], -0.25, 0.5);
    for (SlotSides* sides : {&short_, &gapped, &moved}) {
        const CompareOutcome o = Compared(*sides);
        // The moved row belongs to the second slot, while the other two faults are planted in the
        // first.
        const SlotMatch& m = o.Slots.Matches[sides == &moved ? 1 : 0];
        if (sides == &short_) {
            EXPECT_EQ(m.Verdict, SlotVerdict::Gapped);
            // A row that stops short has no next hit to measure a gap to, so the gap is 0 and the
            // place given is the slot's end at x = 26.
            EXPECT_EQ(m.Gap.Value, 0); // no hit at the end
            EXPECT_NEAR(m.Where.X.Value, 26, 1e-9);
        } else if (sides == &gapped) {
            EXPECT_EQ(m.Verdict, SlotVerdict::Gapped);
            // With one hit taken out, the distance between its neighbours is wider than the step
            // the slot allows.
            EXPECT_GT(m.Gap.Value, m.Step.Value);
            EXPECT_NEAR(m.Where.Y.Value, 85, 1e-9);
        } else {
            EXPECT_EQ(m.Verdict, SlotVerdict::Moved);
            EXPECT_NEAR(m.Offset.X.Value, -0.25, 1e-9);
            EXPECT_NEAR(m.Offset.Y.Value, 0.5, 1e-9);
        }
        // The slot was matched with hits, not with a slot of the other side.
        EXPECT_EQ(m.OtherSlot, HolePair::None);
        // Hits are indices into B's whole list, where the rows follow the board's holes. Each
        // fault here leaves its row's first hit in place.
        EXPECT_EQ(o.B.Holes[m.Hits.front()].Line, 500); // the row's first hit, in file order
        const std::string text = CompareText(o);
        EXPECT_NE(text.find("cad.drl:" + std::to_string(o.A.Slots[m.Slot].Line) + " -> board.nc:500-"),
                  std::string::npos)
            << text;
    }
}

TEST(HoleCompare, HoldsASlotToASlotEitherWayRound)
{
    // Traces the same path from its other end, which needs both the order of the segments and the
    // ends of each turned round. The slot is taken by value, so the caller's stays as it was.
    const auto reversed = [](CompareSlot slot) {
        std::reverse(slot.Segments.begin(), slot.Segments.end());
        for (RouteSegment& s : slot.Segments) {
            std::swap(s.From, s.To);
        }
        return slot;
    };
    const struct {
        const char* Name;
        std::function<void(std::vector<CompareSlot>&)> Plant;
        // The verdict on the second slot, the L; the first is left alone in each case.
        SlotVerdict Found;
        CompareTolerances Tolerances = {};
        const char* Said = ""; // a line of the report, where it matters
    } cases[] = {
        {"the same", [](std::vector<CompareSlot>&) {}, SlotVerdict::Same},
        {"routed the other way", [&](std::vector<CompareSlot>& b) { b[1] = reversed(b[1]); }, SlotVerdict::Same},
        {"moved",
         [](std::vector<CompareSlot>& b) {
             // Both ends of both segments move alike, so the shape is unchanged and the slot
             // counts as moved.
             for (RouteSegment& s : b[1].Segments) {
                 s.From.X += Millimetres(0.2), s.To.X += Millimetres(0.2);
             }
         },
         SlotVerdict::Moved},
        {"moved 0.15 mm, beyond --moved-within 0.1 --tolerance 0.1",
         [](std::vector<CompareSlot>& b) {
             for (RouteSegment& s : b[1].Segments) {
                 s.From.Y += Millimetres(0.15), s.To.Y += Millimetres(0.15);
             }
         },
         SlotVerdict::Missing,
         {Millimetres(0.1), Millimetres(0.01), Millimetres(0.1)}},
        {"resized",
         [](std::vector<CompareSlot>& b) { b[1].Diameter = Millimetres(1.6); },
         SlotVerdict::Resized,
         {},
         "route of 2 segments (30.0000, 85.0000) -> (36.0000, 89.0000) 1.500 mm -> 1.600 mm  cad.drl:74 -> "
         "board.nc:74"},
        {"moved and resized",
         [](std::vector<CompareSlot>& b) {
             for (RouteSegment& s : b[1].Segments) {
                 s.From.X += Millimetres(0.2), s.To.X += Millimetres(0.2);
             }
             b[1].Diameter = Millimetres(1.6);
         },
         SlotVerdict::Moved,
         {},
         "1.500 mm -> 1.600 mm by (0.2000, 0.0000) mm  cad.drl:74 -> board.nc:74"},
        {"a corner moved",
         [](std::vector<CompareSlot>& b) {
             // Moves the end of one segment and the start of the next together, so the route stays
             // joined and its two ends stay put. Its shape differs, though, and that is no move:
             // A's route is missing and B's is extra.
             b[1].Segments[0].To.Y += Millimetres(0.3), b[1].Segments[1].From.Y += Millimetres(0.3);
         },
         SlotVerdict::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // B has real slots here and both rows are empty, so no hits take part.
        SlotSides sides{Board(), Board(), CadSlots(), CadSlots(), {}, c.Tolerances};
        c.Plant(sides.SlotsB);
        const CompareOutcome o = Compared(sides);
        EXPECT_EQ(o.Slots.Matches[0].Verdict, SlotVerdict::Same);
        EXPECT_EQ(o.Slots.Matches[1].Verdict, c.Found);
        // A's two slots give two matches. When the L finds no partner, B's own L adds a third.
        EXPECT_EQ(o.Slots.Matches.size(), c.Found == SlotVerdict::Missing ? 3u : 2u); // and B's as extra
        EXPECT_EQ(o.Same(), c.Found == SlotVerdict::Same);
        EXPECT_NE(CompareText(o).find(c.Said), std::string::npos) << CompareText(o);
    }
}

} // namespace
} // namespace tarvolk
