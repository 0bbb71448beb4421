/*
 * Feeds PrintableName with well-formed and broken byte strings, then passes a name with the same
 * troubles through DrillMapSvg as a title. The second test shows that the map's text gets the
 * replaced bytes and the XML escapes together.
 */
#include <gtest/gtest.h>

#include "tools/tarvolk/files/PrintableName.h"
#include "tools/tarvolk/report/DrillMap.h"

namespace tarvolk {
namespace {

const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD

TEST(PrintableName, KeepsUtf8ReplacesWhatIsNotAndShowsControlBytes)
{
    struct Case {
        std::string Name;
        std::string Shown;
    };
    // Bytes that form no character are replaced one by one, so a surrogate's three bytes give
    // three marks. U+FFFE is well formed but barred from XML, and its three bytes give one. The
    // name with a nul is given its length, 8, or it would end at "nul".
    const Case cases[] = {
        {"board.csv", "board.csv"},
        {"плата/基板 😀.csv", "плата/基板 😀.csv"},          // two, three and four bytes a character
        {"M\xFCller.csv", "M" + Replacement + "ller.csv"}, // Latin-1
        {"M\xDCLLER.csv", "M" + Replacement + "LLER.csv"}, // a lead byte before ASCII
        {"tab\tnew\nline\x01\x1B[2J\x7F", "tab\\x09new\\x0Aline\\x01\\x1B[2J\\x7F"},
        {"cut\xE4\xB8", "cut" + Replacement + Replacement},                          // a character cut off at the end
        {"\xC0\xAF", Replacement + Replacement},                                     // an overlong '/'
        {"\xED\xA0\x80", Replacement + Replacement + Replacement},                   // a surrogate
        {"\xF4\x90\x80\x80", Replacement + Replacement + Replacement + Replacement}, // past U+10FFFF
        {"\xEF\xBF\xBE\xEF\xBF\xBF", Replacement + Replacement},                     // U+FFFE, U+FFFF: not XML
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableName(c.Name), c.Shown) << c.Name;
    }
}

TEST(PrintableName, TheMapTitleIsValidXmlForAnyName)
{
    MapContent program;
    program.Holes.push_back({100, 100, 1});
    MapOptions options;
    options.Title = "M\xFCller/<a&b>\x01\"q\".csv";
    const std::string svg = DrillMapSvg(program, options);
    // The control byte is shown as the four characters \x01, since XML 1.0 allows it not even as
    // an escape.
    const std::string title = "M" + Replacement + "ller/&lt;a&amp;b&gt;\\x01&quot;q&quot;.csv";
    EXPECT_NE(svg.find("<title>" + title + "</title>"), std::string::npos) << svg.substr(0, 400);
    EXPECT_NE(svg.find(">" + title + " - 1 hole, 1 tool</text>"), std::string::npos);
}

} // namespace
} // namespace tarvolk
