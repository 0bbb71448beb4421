#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/tarvolk/excellon/Plating.h"
#include "tools/tarvolk/job/ExcellonImport.h"

namespace tarvolk {
namespace {

constexpr std::optional<bool> Plated = true;
constexpr std::optional<bool> NonPlated = false;
constexpr std::optional<bool> Unsaid = std::nullopt;

// The plating of each hole of a file of two tools, T1 drilling the first
// hole and T2 the second, as the comments of its header say it (in the
// forms the writers of real files write it).
std::vector<std::optional<bool>> HolePlating(const std::string& header)
{
    const std::string text = "M48\n" + header + "METRIC\nT1C0.800\nT2C3.200\n%\nT1\nX1.0Y1.0\nT2\nX2.0Y2.0\nM30\n";
    ImportResult result;
    std::string error;
    EXPECT_TRUE(ImportExcellon(text, "f.drl", result, error)) << error;
    std::vector<std::optional<bool>> plating;
    for (const ListedHole& hole : result.Holes) {
        plating.push_back(hole.Plated);
    }
    return plating;
}

// A file says its plating by its attributes (KiCad), or by comments (a
// section of the header, as Altium and EasyEDA write it; a word alone); a
// tool's own word stands over the file's.
TEST(Plating, TheFileSaysItByAttributesAndComments)
{
    const struct {
        const char* Header; // before "METRIC", "T1C0.800"; the tools follow
        std::optional<bool> First, Second;
    } cases[] = {
        {"; #@! TF.FileFunction,NonPlated,1,2,NPTH\n", NonPlated, NonPlated},
        {"; #@! TF.FileFunction,Plated,1,2,PTH\n", Plated, Plated},
        {"; #@! TF.FileFunction,MixedPlating,1,2\n", Unsaid, Unsaid},
        {";TYPE=PLATED\n", Plated, Plated},           // EasyEDA: the first line, before every tool
        {";TYPE=NON_PLATED\n", NonPlated, NonPlated}, // Altium's section of the non-plated tools
        {"; NON_PLATED\n", NonPlated, NonPlated},
        {";npth\n", NonPlated, NonPlated},
        {";Layer: Drill NPTH\n", NonPlated, NonPlated},
        {";Layer: PTH_Through\n", Plated, Plated},
        {"; DRILL file {KiCad 5.1.4} date 26 Jan 2020\n", Unsaid, Unsaid},
        {";not plated here\n", Unsaid, Unsaid}, // a sentence is no word of plating
        {"; #@! TF.FileFunction,Other,Drillmap\n", Unsaid, Unsaid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HolePlating(c.Header), (std::vector{c.First, c.Second})) << c.Header;
    }
    // A word of tools stands for the tools defined after it, until another.
    const struct {
        const char* Text;
        std::optional<bool> First, Second;
    } sections[] = {
        // KiCad's merged file: an attribute before each tool.
        {"M48\n; #@! TF.FileFunction,MixedPlating,1,2\nMETRIC\n; #@! TA.AperFunction,Plated,PTH,ComponentDrill\n"
         "T1C1.000\n; #@! "
         "TA.AperFunction,NonPlated,NPTH,ComponentDrill\nT2C1.000\n%\nT1\nX1.0Y1.0\nT2\nX2.0Y2.0\nM30\n",
         Plated, NonPlated},
        // Altium: the plated tools, then the non-plated, of one size too.
        {"M48\nINCH,LZ\n;TYPE=PLATED\nT1F00S00C0.0886\n;TYPE=NON_PLATED\nT2F00S00C0.0886\n%\nT01\nX0335Y0231\nT02\n"
         "X0435Y0231\nM30\n",
         Plated, NonPlated},
        // The tool's own word over the file's.
        {"M48\n; #@! TF.FileFunction,Plated,1,2,PTH\nMETRIC\nT1C1.000\n; #@! TA.AperFunction,NonPlated,NPTH,"
         "ComponentDrill\nT2C3.200\n%\nT1\nX1.0Y1.0\nT2\nX2.0Y2.0\nM30\n",
         Plated, NonPlated},
    };
    for (const auto& c : sections) {
        ImportResult result;
        std::string error;
        ASSERT_TRUE(ImportExcellon(c.Text, "m.drl", result, error)) << error;
        ASSERT_EQ(result.Holes.size(), 2U);
        EXPECT_EQ(result.Holes[0].Plated, c.First) << c.Text;
        EXPECT_EQ(result.Holes[1].Plated, c.Second) << c.Text;
    }
}

// A name says it by its words, as CAD programs name the two files; its
// folders do not count.
TEST(Plating, TheNameSaysItByItsWords)
{
    const struct {
        const char* Name;
        std::optional<bool> Says;
    } cases[] = {
        {"board-PTH.drl", Plated},
        {"board-NPTH.drl", NonPlated},
        {"mount-npth.csv", NonPlated},
        {"Drill_NPTH_Through.DRL", NonPlated},
        {"clearance.plated-drill.cnc", Plated},
        {"clearance.unplated-drill.cnc", NonPlated},
        {"RoundHoles-NonPlated.TXT", NonPlated},
        {"holes_NON_PLATED.txt", NonPlated},
        {"board.drl", Unsaid},
        {"depth.drl", Unsaid}, // a word that ends in pth is no PTH
        {"PTH-and-NPTH.drl", Unsaid},
        {"npth/board.drl", Unsaid},
        {"npth\\board-PTH.drl", Plated},
        {"<stdin>", Unsaid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(excellon::PlatingOfName(c.Name), c.Says) << c.Name;
    }
}

} // namespace
} // namespace tarvolk
