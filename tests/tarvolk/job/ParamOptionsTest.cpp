/*
 * Tests the way from the driver's parameter records to the settings a command line asks for.
 * TestOptions refills the shared TestTable and reads it back through TestParamPtr, giving one
 * ParamOption per record: a choice at index 0, a range at 1 and a choice at 2, the indexes the
 * expected settings refer to. The ParamOptions tests look up and parse values on these directly.
 * The ParamFlags tests attach them to a CLI11 app, parse arguments and collect the settings, so a
 * bad value can be refused either while parsing or while collecting.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tools/tarvolk/cli/ParamFlags.h"
#include "tools/tarvolk/job/ParamOptions.h"

namespace tarvolk {
namespace {

// Fills a text that carries its length and has no terminating null. The string must fit Chars and
// be at most 255 bytes, since the length is kept in a uint8_t.
template <typename Text> void SetText(Text& text, const char* s)
{
    text.Length = static_cast<uint8_t>(std::strlen(s));
    std::memcpy(text.Chars, s, std::strlen(s));
}

// A parameter table of the driver's shape, with labels of our own choosing:
// the options come from whatever the records hold.
DriverParam TestTable[3];

// Hands out pointers into the shared table. The null for an index outside 0 to 2 is what ends the
// reading when a descriptor promises more records.
DriverParam* TARVOLK_CALL TestParamPtr(int32_t index) { return index >= 0 && index < 3 ? &TestTable[index] : nullptr; }

std::vector<ParamOption> TestOptions()
{
    // Cleared and filled anew on each call, so no test depends on what an earlier one left in the
    // table.
    std::memset(TestTable, 0, sizeof TestTable);
    SetText(TestTable[0].Name, "Excellon >Format");
    TestTable[0].Kind = TARVOLK_KIND_CHOICE;
    // A bar separates the choices and > stands before a marked letter. The uneven spaces and the >
    // inside a word are there to be ignored when a value is matched.
    SetText(TestTable[0].Data.Choices, ">Standard|>Extended|E>xtended  +  Table|>Table  +  Extended");
    SetText(TestTable[1].Name, ">Number of Digits");
    TestTable[1].Kind = TARVOLK_KIND_RANGE;
    TestTable[1].Data.Range = {1, 8};
    SetText(TestTable[2].Name, "Repeat (R) >Codes");
    TestTable[2].Kind = TARVOLK_KIND_CHOICE;
    SetText(TestTable[2].Data.Choices, ">Disabled|>Enabled");
    DriverDescr descriptor{};
    descriptor.ParamCount = 9; // more than the table has: reading stops at the first null record
    return ReadParamOptions(descriptor, TestParamPtr);
}

TEST(ParamOptions, NamesComeFromTheLabels)
{
    const std::vector<ParamOption> options = TestOptions();
    ASSERT_EQ(options.size(), 3U);
    // The name is the label in lower case without its >, each run of spaces and punctuation turned
    // into one hyphen: "Repeat (R) >Codes" gives repeat-r-codes.
    EXPECT_EQ(options[0].OptionName, "excellon-format");
    EXPECT_EQ(options[1].OptionName, "number-of-digits");
    EXPECT_EQ(options[2].OptionName, "repeat-r-codes");
    EXPECT_EQ(MarkedLabel(options[0].Label), "Excellon [F]ormat");
    EXPECT_EQ(options[0].Choices.size(), 4U);
    EXPECT_EQ(options[1].Max, 8);
    for (const char* name : {"repeat-r-codes", "Repeat (R) >Codes", "REPEAT R CODES", "repeat (r) codes"}) {
        const ParamOption* found = FindOption(options, name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->Index, 2) << name;
    }
    // A part of a label is not enough, even where only one label contains it.
    EXPECT_EQ(FindOption(options, "digits"), nullptr);
}

TEST(ParamOptions, ValuesByChoiceNameIndexOrRange)
{
    const std::vector<ParamOption> options = TestOptions();
    // Case, spaces and > do not count, so extended+table finds choice 2. EXTENDED is choice 1
    // although choice 2 begins with the same word: the whole name has to match. A number is taken
    // as the choice's index.
    const struct {
        int Option;
        const char* Text;
        int32_t Value;
    } good[] = {
        {0, "standard", 0},
        {0, ">Table  +  Extended", 3},
        {0, "extended+table", 2},
        {0, "EXTENDED", 1},
        {0, "2", 2},
        {1, "1", 1},
        {1, "8", 8},
        {2, "enabled", 1},
    };
    for (const auto& c : good) {
        // Starts at a value no case expects, so a parse that succeeds without setting it is
        // noticed.
        int32_t value = -1;
        std::string error;
        EXPECT_TRUE(ParseOptionValue(options[static_cast<std::size_t>(c.Option)], c.Text, value, error)) << error;
        EXPECT_EQ(value, c.Value) << c.Text;
    }
    // Index 4 is one past the last choice, 0 and 9 are one outside the range on either side, and
    // 99999999999 does not fit the int32_t result. The message lists the choices with their
    // indexes, without the > but with their own spacing.
    const struct {
        int Option;
        const char* Text;
        const char* Error;
    } bad[] = {
        {0, "fancy",
         "'fancy' is not a choice of Excellon Format; choose one of: 0 Standard | 1 Extended | 2 Extended  +  "
         "Table | 3 Table  +  Extended"},
        {0, "4",
         "'4' is not a choice of Excellon Format; choose one of: 0 Standard | 1 Extended | 2 Extended  +  Table | "
         "3 Table  +  Extended"},
        {1, "0", "'0' is not allowed for Number of Digits: give a whole number from 1 to 8"},
        {1, "9", "'9' is not allowed for Number of Digits: give a whole number from 1 to 8"},
        {1, "5x", "'5x' is not allowed for Number of Digits: give a whole number from 1 to 8"},
        {1, "99999999999", "'99999999999' is not allowed for Number of Digits: give a whole number from 1 to 8"},
    };
    for (const auto& c : bad) {
        int32_t value = -1;
        std::string error;
        EXPECT_FALSE(ParseOptionValue(options[static_cast<std::size_t>(c.Option)], c.Text, value, error)) << c.Text;
        EXPECT_EQ(error, c.Error);
    }
}

// The table's records as options of a subcommand, and what parsing them
// sets; a value is refused as it is parsed.
bool SettingsOf(std::vector<const char*> arguments, std::vector<hostkit::ParamSetting>& settings, std::string& error)
{
    // Static, so the vector outlives the app and the flags made from it; the assignment below
    // still refreshes it on each call.
    static std::vector<ParamOption> options;
    options = TestOptions();
    CLI::App app;
    CLI::App* sub = app.add_subcommand("drill");
    const ParamFlags flags = AddParamFlags(*sub, options);
    // The parser takes the first argument as the program's name, and the second selects the
    // subcommand. The vector was passed by value, so the caller's list stays as it was.
    arguments.insert(arguments.begin(), {"tarvolk", "drill"});
    try {
        app.parse(static_cast<int>(arguments.size()), arguments.data());
    } catch (const CLI::ParseError& refused) {
        error = refused.what();
        return false;
    }
    return CollectSettings(flags, settings, error);
}

TEST(ParamFlags, SettingsInCommandLineOrderByNameOrLabel)
{
    std::vector<hostkit::ParamSetting> settings;
    std::string error;
    ASSERT_TRUE(SettingsOf({"--number-of-digits", "7", "--set", "number of digits=6", "--excellon-format=extended",
                            "--repeat-r-codes", "1", "--number-of-digits=4"},
                           settings, error))
        << error;
    // Pairs of parameter index and value. Index 1 comes three times, as 7, 6 and 4: repeated
    // settings are not merged, and those given through --set keep their place among the named
    // ones.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 7}, {1, 6}, {0, 1}, {2, 1}, {1, 4}};
    ASSERT_EQ(settings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(settings[i].Index, expected[i].first) << i;
        EXPECT_EQ(settings[i].Value, expected[i].second) << i;
    }
}

TEST(ParamFlags, RefusedSettingsSayWhy)
{
    const struct {
        std::vector<const char*> Arguments;
        const char* Error;
    } cases[] = {
        {{"--set", "digits=5"}, "--set: the driver has no parameter 'digits' (see `tarvolk params`)"},
        {{"--set", "5"}, "--set: takes LABEL=VALUE, not '5'"},
        {{"--number-of-digits", "9"},
         "--number-of-digits: '9' is not allowed for Number of Digits: give a whole number from 1 to 8"},
        {{"--repeat-r-codes=maybe"},
         "--repeat-r-codes: 'maybe' is not a choice of Repeat (R) Codes; choose one of: 0 Disabled | 1 Enabled"},
    };
    for (const auto& c : cases) {
        std::vector<hostkit::ParamSetting> settings;
        std::string error;
        EXPECT_FALSE(SettingsOf(c.Arguments, settings, error)) << c.Error;
        EXPECT_EQ(error, c.Error);
    }
}

TEST(ParamFlags, ANameTakenByTheSubcommandStaysReachableThroughSet)
{
    std::vector<ParamOption> options = TestOptions();
    CLI::App app;
    // This must come before AddParamFlags, which then has to leave the name alone: CLI11 throws
    // when one app is given the same option name twice.
    app.add_option("--number-of-digits", CLI::callback_t{}, "an option of the subcommand's own");
    const ParamFlags flags = AddParamFlags(app, options);
    // Two of the three parameters get an option of their own; number-of-digits is left to --set.
    EXPECT_EQ(flags.Named.size(), 2U);
    const char* arguments[] = {"tarvolk", "--set", "Number of Digits=3"};
    app.parse(3, arguments);
    std::vector<hostkit::ParamSetting> settings;
    std::string error;
    ASSERT_TRUE(CollectSettings(flags, settings, error)) << error;
    ASSERT_EQ(settings.size(), 1U);
    EXPECT_EQ(settings[0].Value, 3);
}

} // namespace
} // namespace tarvolk
