#include "tools/tarvolk/report/HoleCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tarvolk {
namespace {

using Holes = std::vector<CompareHole>;

CompareHole At(double x, double y, double diameter, int line = 0)
{
    return {Millimetres(x), Millimetres(y), Millimetres(diameter), 0, line};
}

// A board with no symmetry: holes spread by a fixed sequence, four sizes,
// on a grid of 0.01 mm as our programs write them.
Holes Board()
{
    Holes holes;
    uint32_t state = 12345;
    const double sizes[] = {0.3, 0.8, 1.0, 3.2};
    for (int i = 0; i < 60; ++i) {
        state = state * 1103515245u + 12345u;
        const double x = static_cast<double>((state >> 16 & 0x7fff) % 9000) / 100.0 + 5;
        state = state * 1103515245u + 12345u;
        const double y = static_cast<double>((state >> 16 & 0x7fff) % 7000) / 100.0 + 3;
        holes.push_back(At(x, y, sizes[i % 4], i + 1));
    }
    return holes;
}

struct Expected {
    std::size_t Missing = 0, Extra = 0, Moved = 0, Resized = 0;
    TransformKind Transform = TransformKind::None;
};

TEST(HoleCompare, FindsEachKindOfDifferencePlantedInACopyOfTheBoard)
{
    const struct {
        const char* Name;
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
             b.erase(b.begin() + 20);
         },
         {1, 0, 0, 0, TransformKind::Shift}},
        {"mirrored in X",
         [](Holes& b) {
             for (CompareHole& h : b) {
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
        EXPECT_EQ(found.Matched + found.Missing.size() + found.Moved.size() + found.Resized.size(), a.size());
        EXPECT_EQ(found.Same(), c.Found.Missing + c.Found.Extra + c.Found.Moved + c.Found.Resized == 0 &&
                                    c.Found.Transform == TransformKind::None);
    }
}

TEST(HoleCompare, NamesTheTransformByItsOffsetOrAxis)
{
    const Holes a = Board();
    Holes shifted = a, mirrored = a;
    for (CompareHole& h : shifted) {
        h.X += Millimetres(1.27);
    }
    for (CompareHole& h : mirrored) {
        h.X = Millimetres(100) - h.X;
    }
    EXPECT_EQ(TransformText(CompareHoles(a, shifted, {}).Transform), "B is A moved by (+1.27, 0) mm");
    EXPECT_EQ(TransformText(CompareHoles(a, mirrored, {}).Transform), "B is A mirrored in X about x = 50 mm");
}

TEST(HoleCompare, PairsTheNearestHolesAndGivesAMovedHoleItsOwnPartner)
{
    // Two holes 0.5 mm apart beside the board, both moved 0.1 mm right:
    // each pairs with its own new place, not with its neighbour's.
    Holes a = Board(), b = Board();
    a.push_back(At(2, 1, 0.3, 101));
    a.push_back(At(2.5, 1, 0.3, 102));
    b.push_back(At(2.6, 1, 0.3, 201));
    b.push_back(At(2.1, 1, 0.3, 202));
    const HoleComparison found = CompareHoles(a, b, {});
    EXPECT_EQ(found.Transform.Kind, TransformKind::None);
    ASSERT_EQ(found.Moved.size(), 2u);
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
    const std::vector<ResizeGroup> groups = GroupResized(found, a, b, Millimetres(0.01));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_DOUBLE_EQ(groups[0].From.Value, 0.33);
    EXPECT_DOUBLE_EQ(groups[0].To.Value, 0.40);
    EXPECT_EQ(groups[0].Pairs.size(), 12u);
    const std::vector<SizeCount> sizes = CountSizes(a, b, Millimetres(0.01));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].A, 12u);
    EXPECT_EQ(sizes[0].B, 0u);
    EXPECT_EQ(sizes[1].B, 12u);
    EXPECT_EQ(sizes[2].A, 1u);
    EXPECT_EQ(sizes[2].B, 1u);
}

} // namespace
} // namespace tarvolk
