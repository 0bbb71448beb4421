/*
 * Checks what the command line says about arguments it does not take, and what is learnt from the
 * arguments before they are parsed in full. Edit distance and shared beginnings decide which known
 * name was probably meant, and that name goes into the message for an unknown option or command.
 * The early scan finds the driver library and whether the subcommand needs the driver at all.
 */
#include <gtest/gtest.h>

#include "tools/tarvolk/cli/CommandLine.h"
#include "tools/tarvolk/cli/Unexpected.h"

namespace tarvolk {
namespace {

TEST(Suggestion, EditDistanceCountsSwapsOnce)
{
    EXPECT_EQ(EditDistance("", ""), 0U);
    EXPECT_EQ(EditDistance("map", ""), 3U);
    // Two neighbouring letters exchanged count as one edit, where two replacements would count 2.
    EXPECT_EQ(EditDistance("resolution", "resolutoin"), 1U);
    EXPECT_EQ(EditDistance("kitten", "sitting"), 3U);
    EXPECT_EQ(EditDistance("drill", "dril"), 1U);
}

TEST(Suggestion, TheLikeliestNameOrNone)
{
    // A shared beginning counts as well as the distance: --repeat-r lacks six characters of its
    // name, yet begins no other. Where two names begin alike, none is suggested.
    const std::vector<std::string> names = {
        "--output", "--map", "--resolution", "--repeat-r-codes", "--repeated-coordinates", "--set", "-o"};
    const struct {
        const char* Typed;
        const char* Meant;
    } cases[] = {
        {"--resolutoin", "--resolution"},
        {"--ouput", "--output"},
        {"--repeat-r", "--repeat-r-codes"}, // begins only one name
        {"--repeat", ""},                   // begins two
        {"--settings", "--set"},            // a name it begins with
        {"--mpa", "--map"},
        {"--frobnicate", ""},
        {"--x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Nearest(c.Typed, names), c.Meant) << c.Typed;
    }
}

TEST(Suggestion, WhatIsSaidAboutAnArgumentNotTaken)
{
    // Nothing is parsed here, so the options need only their names and get empty callbacks.
    CLI::App app;
    CLI::App* drill = app.add_subcommand("drill");
    drill->add_option("--map", CLI::callback_t{});
    drill->add_option("--resolution", CLI::callback_t{});
    CLI::App* import = app.add_subcommand("import");
    import->add_option("-o,--output", CLI::callback_t{});
    // An option of another command is pointed to there, its =value left out of the message.
    // Otherwise a near name is suggested, and without one the help is named for an option.
    const struct {
        CLI::App* Command;
        const char* Argument;
        const char* Says;
    } cases[] = {
        {import, "--map=y.svg", "unknown option --map for tarvolk import: it is an option of drill"},
        {drill, "--resolutio", "unknown option --resolutio for tarvolk drill; did you mean --resolution?"},
        {drill, "--frobnicate", "unknown option --frobnicate for tarvolk drill (tarvolk drill --help lists them)"},
        {drill, "extra.csv", "unexpected argument 'extra.csv' for tarvolk drill"},
        {&app, "imprt", "unknown command 'imprt'; did you mean import?"},
        {&app, "frobnicate", "unknown command 'frobnicate'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unexpected(*c.Command, c.Argument), c.Says);
    }
}

TEST(EarlyArguments, TheLibraryAndWhetherTheDriverIsNeeded)
{
    // The library is found before or after the subcommand, and as a separate argument or after an
    // equals sign.
    const struct {
        std::vector<const char*> Arguments;
        const char* Library;
        bool NeedsDriver;
    } cases[] = {
        {{"drill", "b.csv", "--library", "x.so"}, "x.so", true},
        {{"--library=y.so", "params"}, "y.so", true},
        {{"import", "f.drl"}, "", false},
        {{"stats", "p.exc", "--import"}, "", true}, // its parameter options come from the driver too
        {{"--version"}, "", true},
        {{"import", "--", "drill", "--library", "z.so"}, "", false}, // after "--" nothing counts
        {{"frobnicate"}, "", false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = c.Arguments;
        // The scan expects the program's name first, as main receives it.
        argv.insert(argv.begin(), "tarvolk");
        const EarlyArguments early = ScanEarly(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(early.Library, c.Library);
        EXPECT_EQ(early.NeedsDriver(), c.NeedsDriver) << early.Subcommand;
    }
}

} // namespace
} // namespace tarvolk
