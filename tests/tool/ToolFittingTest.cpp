#include <gtest/gtest.h>

#include "tools/tarvolk/ToolFitting.h"

namespace tarvolk {
namespace {

std::vector<ToolRec> Library(std::initializer_list<int32_t> diameters)
{
    std::vector<ToolRec> library;
    for (int32_t d : diameters) {
        ToolRec tool{};
        tool.Diameter = d;
        tool.ToolNumber = d / 10;
        library.push_back(tool);
    }
    return library;
}

TEST(ToolFitting, OneIndexPerDiameterInAscendingOrderWithTheNearestLibraryTool)
{
    const std::vector<ToolRec> library = Library({300, 350, 800, 1000});
    ToolFit fit;
    std::string error;
    ASSERT_TRUE(FitTools({1000, 330, 800, 330, 1000}, library.data(), 4, false, fit, error)) << error;
    ASSERT_EQ(fit.Tools.size(), 3U);
    EXPECT_EQ(int32_t{fit.Tools[0].Tool.ToolNumber}, 35);
    EXPECT_EQ(int32_t{fit.Tools[1].Tool.ToolNumber}, 80);
    EXPECT_EQ(int32_t{fit.Tools[2].Tool.ToolNumber}, 100);
    EXPECT_EQ(IndexFor(fit, 330), 1);
    EXPECT_EQ(IndexFor(fit, 800), 2);
    EXPECT_EQ(IndexFor(fit, 1000), 3);
    EXPECT_EQ(SubstitutionReport(fit), std::vector<std::string>{"0.33 mm drilled with T35 (0.35 mm)"});
}

TEST(ToolFitting, DiametersFittingOneToolShareItsIndexAndTiesTakeTheSmaller)
{
    const std::vector<ToolRec> library = Library({300, 400});
    ToolFit fit;
    std::string error;
    ASSERT_TRUE(FitTools({310, 290, 350, 333}, library.data(), 2, false, fit, error)) << error;
    ASSERT_EQ(fit.Tools.size(), 1U);
    EXPECT_EQ(IndexFor(fit, 290), 1);
    EXPECT_EQ(IndexFor(fit, 350), 1);
    EXPECT_EQ(SubstitutionReport(fit),
              (std::vector<std::string>{"0.29 mm drilled with T30 (0.30 mm)", "0.31 mm drilled with T30 (0.30 mm)",
                                        "0.333 mm drilled with T30 (0.30 mm)", "0.35 mm drilled with T30 (0.30 mm)"}));
}

TEST(ToolFitting, ExactToolsAreNumberedInTenMicrometres)
{
    ToolFit fit;
    std::string error;
    ASSERT_TRUE(FitTools({800, 3175, 333}, nullptr, 0, true, fit, error)) << error;
    ASSERT_EQ(fit.Tools.size(), 3U);
    EXPECT_EQ(int32_t{fit.Tools[0].Tool.ToolNumber}, 33);
    EXPECT_EQ(int32_t{fit.Tools[0].Tool.Diameter}, 330);
    EXPECT_EQ(int32_t{fit.Tools[1].Tool.ToolNumber}, 80);
    EXPECT_EQ(int32_t{fit.Tools[2].Tool.ToolNumber}, 318);
    EXPECT_EQ(std::string(fit.Tools[1].Tool.Name.Chars, fit.Tools[1].Tool.Name.Length), "T80 (0.80 mm)");
    EXPECT_EQ(SubstitutionReport(fit), (std::vector<std::string>{"0.333 mm drilled with T33 (0.33 mm)",
                                                                 "3.175 mm drilled with T318 (3.18 mm)"}));
}

TEST(ToolFitting, MoreThanTwoHundredToolsIsAnError)
{
    std::vector<int32_t> diameters;
    diameters.reserve(201);
    for (int32_t i = 0; i < 201; ++i) {
        diameters.push_back(100 + 10 * i);
    }
    ToolFit fit;
    std::string error;
    EXPECT_FALSE(FitTools(diameters, nullptr, 0, true, fit, error));
    EXPECT_EQ(error, "the holes need 201 or more different tools; a job can have at most 200");
    diameters.pop_back();
    EXPECT_TRUE(FitTools(diameters, nullptr, 0, true, fit, error));
    EXPECT_EQ(fit.Tools.size(), 200U);
}

} // namespace
} // namespace tarvolk
