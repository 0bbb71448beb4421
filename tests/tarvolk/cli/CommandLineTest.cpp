/*
 * Checks how a command line is understood, from the raw arguments to the values in force or the
 * words of a refusal. The early tests call the helpers directly: edit distance, suggestions, and
 * the scan that picks out the library and subcommand. The later ones build small CLI11
 * applications, parse into local variables and compare those or the exception's text. The profile
 * tests share a fixture that writes a TOML file, passes it through --config and parses once, so
 * each case takes a new fixture. Most tests are tables of cases walked by one loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tools/tarvolk/cli/CommandLine.h"
#include "tools/tarvolk/cli/OptionChecks.h"
#include "tools/tarvolk/cli/OrderWords.h"
#include "tools/tarvolk/cli/Profile.h"
#include "tools/tarvolk/cli/Unexpected.h"
#include "tools/tarvolk/excellon/NumberFormat.h"
#include "tools/tarvolk/excellon/NumberWords.h"
#include "tools/tarvolk/job/DrillUnits.h"
#include "tools/tarvolk/job/HoleOrder.h"

namespace tarvolk {
namespace {

// A swap of neighbours costs one edit, not two: "resolution" becomes "resolutoin" by exchanging i
// and o. "kitten" to "sitting" takes two replacements and one added letter, so 3.
TEST(Suggestion, EditDistanceCountsSwapsOnce)
{
    EXPECT_EQ(EditDistance("", ""), 0U);
    EXPECT_EQ(EditDistance("map", ""), 3U);
    EXPECT_EQ(EditDistance("resolution", "resolutoin"), 1U);
    EXPECT_EQ(EditDistance("kitten", "sitting"), 3U);
    EXPECT_EQ(EditDistance("drill", "dril"), 1U);
}

// An empty string means no suggestion. Being the beginning of a name counts even when many letters
// are missing, provided that name is the only one: "--repeat-r" fits one entry, while "--repeat"
// fits both --repeat-r-codes and --repeated-coordinates and so gives nothing.
TEST(Suggestion, TheLikeliestNameOrNone)
{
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
    // Two subcommands with different options are needed, because an option foreign to one command
    // is looked up in the others: --map is asked of import and the answer points to drill. The
    // callbacks are empty since nothing is parsed here.
    CLI::App app;
    CLI::App* drill = app.add_subcommand("drill");
    drill->add_option("--map", CLI::callback_t{});
    drill->add_option("--resolution", CLI::callback_t{});
    CLI::App* import = app.add_subcommand("import");
    import->add_option("-o,--output", CLI::callback_t{});
    const struct {
        // The command the argument was given to. The application itself stands here for words
        // typed where a subcommand belongs, which are reported as unknown commands, not as
        // unexpected arguments.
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
    // After "--" an option's name is taken for a misplaced option, another name for a file's.
    for (const char* option : {"--map", "--map=m.svg", "--resolution"}) {
        // The part from '=' on does not count, so "--map=m.svg" still names --map.
        EXPECT_TRUE(NamesOption(*drill, option)) << option;
    }
    // Neither a leading dash nor a known beginning makes an option: "--mapping.svg" starts with
    // --map but must match a whole name, so it stays a file.
    for (const char* file : {"-board.csv", "--mapping.svg", "board.csv", "-", "--"}) {
        EXPECT_FALSE(NamesOption(*drill, file)) << file;
    }
}

Command AddWithDriver(CLI::App& parent, Session&) { return {parent.add_subcommand("x"), {}}; }
Command AddWithoutDriver(CLI::App& parent) { return {parent.add_subcommand("y"), {}}; }

TEST(EarlyArguments, TheLibraryAndWhetherTheDriverIsNeeded)
{
    // The import entry leaves the first factory null and fills the second; the other three do the
    // reverse.
    const CommandEntry commands[] = {{"drill", AddWithDriver},
                                     {"params", AddWithDriver},
                                     {"stats", AddWithDriver},
                                     {"import", nullptr, AddWithoutDriver}};
    // With no subcommand, as for "--version", the driver counts as needed; with a word missing
    // from the table, as "frobnicate", it does not. In the last case "drill" is the value of
    // --config, so the subcommand found is import.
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
        {{"--config", "drill", "import"}, "", false}, // a profile's file is no subcommand
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = c.Arguments;
        // The program's name goes in front, as main receives it, so that the scan finds the first
        // real argument at index 1.
        argv.insert(argv.begin(), "tarvolk");
        const EarlyArguments early = ScanEarly(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(early.Library, c.Library);
        EXPECT_EQ(early.NeedsDriver(commands), c.NeedsDriver) << early.Subcommand;
    }
}

TEST(CommandLine, AfterTheDashesEveryArgumentIsAnInput)
{
    // A Code of -1 means the line was accepted and the program may go on; BadInput is the exit
    // code of a refusal. The two refused cases have a known option's name after "--", where it
    // would otherwise pass for a file. "-c.csv" names no option and is kept as an input.
    const struct {
        std::vector<const char*> Arguments;
        int Code;
        std::vector<std::string> Inputs;
    } cases[] = {
        {{"drill", "-o", "x.exc", "--", "a.csv", "b.csv"}, -1, {"a.csv", "b.csv"}},
        // inputs before "--" and after it, an odd name among them
        {{"drill", "a.csv", "-o", "x.exc", "--", "b.csv", "-c.csv"}, -1, {"a.csv", "b.csv", "-c.csv"}},
        {{"drill", "a.csv", "--", "b.csv", "--map", "m.svg"}, BadInput, {}},
        {{"drill", "-o", "x.exc", "--", "a.csv", "-o"}, BadInput, {}},
    };
    for (const auto& c : cases) {
        // Session, application and bound variables are made anew for each case, so no input of an
        // earlier case remains in the list. CLI11 writes through references to these variables, so
        // they have to live until the parse is over.
        Session session;
        CLI::App app{"tarvolk", "tarvolk"};
        ConfigureApplication(app, session);
        CLI::App* drill = app.add_subcommand("drill");
        std::vector<std::string> inputs;
        std::string output;
        std::string map;
        drill->add_option("INPUT", inputs)->required();
        drill->add_option("-o,--output", output);
        drill->add_option("--map", map);
        std::vector<const char*> argv = c.Arguments;
        argv.insert(argv.begin(), "tarvolk");
        EXPECT_EQ(ParseCommandLine(app, static_cast<int>(argv.size()), argv.data()), c.Code) << argv.back();
        // Inputs are compared only for accepted lines; a refused case leaves its expected list
        // empty without claiming that nothing was read.
        if (c.Code < 0) {
            EXPECT_EQ(inputs, c.Inputs) << argv.back();
        }
    }
}

// A word option's text becomes its type as it is read, and the type gives
// the same word back (as --print-config writes it); a word it does not know
// is refused with the option's name, as CLI11 names a check's.
TEST(WordOptions, EachWordReadsAndWritesBackAndOthersAreRefused)
{
    // Unset optionals write back as nothing, so five options with only the defaults of the last
    // two give "|||shortest|time". "TZ" and "INCH" come back in lower case, while --metric refuses
    // "Time". For --format the total is limited: 0:18 makes 18 and passes, 10:9 makes 19 and does
    // not. 1999999999:999999999 adds up to 2999999998, more than a signed 32-bit sum can hold, and
    // must still be refused.
    const struct {
        std::vector<const char*> Arguments;
        const char* Says; // the words in force, or the refusal
    } cases[] = {
        {{}, "|||shortest|time"},
        {{"--zeros", "TZ", "--format", "3:3", "--units", "INCH", "--order", "by-tool", "--metric", "distance"},
         "tz|3:3|inch|by-tool|distance"},
        {{"--zeros", "lz", "--format", "0:18", "--units", "mm", "--order", "as-given", "--metric", "time"},
         "lz|0:18|mm|as-given|time"},
        {{"--zeros", "", "--format", "", "--units", ""}, "|||shortest|time"}, // as --print-config writes them unset
        {{"--zeros", "leading"}, "--zeros: takes lz (leading zeros kept) or tz (trailing zeros kept), not 'leading'"},
        {{"--units", "cm"}, "--units: takes mm or inch, not 'cm'"},
        {{"--format", "2.4"},
         "--format: takes INTEGER:DECIMAL digits such as 2:4, from 1 to 18 digits in all, not '2.4'"},
        {{"--format", "2:4:6"},
         "--format: takes INTEGER:DECIMAL digits such as 2:4, from 1 to 18 digits in all, not '2:4:6'"},
        {{"--format", "2:4:"},
         "--format: takes INTEGER:DECIMAL digits such as 2:4, from 1 to 18 digits in all, not '2:4:'"},
        {{"--format", "1999999999:999999999"},
         "--format: takes INTEGER:DECIMAL digits such as 2:4, from 1 to 18 digits in all, not '1999999999:999999999'"},
        {{"--format", "10:9"},
         "--format: takes INTEGER:DECIMAL digits such as 2:4, from 1 to 18 digits in all, not '10:9'"},
        {{"--order", "fastest"}, "--order: takes shortest, as-given or by-tool, not 'fastest'"},
        {{"--order", ""}, "--order: takes shortest, as-given or by-tool, not ''"},
        {{"--metric", "Time"}, "--metric: takes time or distance, not 'Time'"},
    };
    for (const auto& c : cases) {
        CLI::App app{"drill", "drill"};
        std::optional<excellon::ZerosKept> zeros;
        std::optional<excellon::DigitPair> format;
        std::optional<LengthUnit> units;
        HoleOrderChoice order;
        // The order of this list is the order of the words in the expected text, so a new option
        // has to be added at the same place in every Says that lists words.
        const std::vector<CLI::Option*> options = {
            AddWordOption(app, "--zeros", zeros, excellon::ParseZeros, excellon::ZerosWord, ""),
            AddWordOption(app, "--format", format, excellon::ParseFormatOption, excellon::FormatWord, ""),
            AddWordOption(app, "--units", units, excellon::ParseDrillUnits, excellon::DrillUnitsWord, ""),
            AddWordOption(app, "--order", order.Order, ParseHoleOrder, HoleOrderWord, ""),
            AddWordOption(app, "--metric", order.Metric, ParseMetric, MetricWord, "")};
        std::vector<const char*> argv = c.Arguments;
        argv.insert(argv.begin(), "drill");
        std::string says;
        try {
            app.parse(static_cast<int>(argv.size()), argv.data());
            for (CLI::Option* option : options) {
                // After the parse this renders the bound variable's current value through the
                // option's own writer, so the text read back is the value in force, not what was
                // typed.
                option->capture_default_str();
                // The bar goes before each word except the first. Testing says.empty() instead
                // would lose the bars after unset options, whose words are empty.
                if (option != options.front()) {
                    says += '|';
                }
                says += option->get_default_str();
            }
        } catch (const CLI::ParseError& refused) {
            // A refusal takes the place of the words, so one column of the table serves both
            // outcomes.
            says = refused.what();
        }
        EXPECT_EQ(says, c.Says) << c.Arguments.size();
    }
}

// A command line of the application's shape, for profiles: drill and map
// read them, import does not; drill has an option of each kind a profile
// meets (a checked value, flags that exclude each other, a file to write,
// one that needs it) and the driver's parameters.
struct ProfiledLine {
    // Number of Digits runs from 1 to 8 with 5 in force, and Repeat (R) Codes has two choices with
    // the first, 0, in force. The marks in the names are not needed to find them: "repeat r
    // codes=enabled" sets the second parameter to 1. The first member of each entry equals its
    // position in the list, which Values relies on.
    std::vector<ParamOption> Options = {
        {0, ">Number of Digits", "number-of-digits", TARVOLK_KIND_RANGE, {}, 1, 8, 5},
        {1, "Repeat (R) >Codes", "repeat-r-codes", TARVOLK_KIND_CHOICE, {">Disabled", ">Enabled"}, 0, 0, 0}};
    CLI::App App{"tarvolk", "tarvolk"};
    // Kept as text so a test sees the form that arrived: 2e-2 stays "2e-2", while 0.000_1 loses
    // its underscore and becomes "0.0001".
    std::string Resolution = "0.01";
    std::string MapResolution = "0.01";
    bool Inch = false;
    bool Millimetre = false;
    std::string Map;
    bool MapPath = false;
    ParamFlags DrillParams;
    ParamFlags MapParams;
    // A file of each test's own: the tests run in processes side by side.
    std::string Path =
        (std::filesystem::temp_directory_path() /
         (std::string("tarvolk-profile-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".toml"))
            .string();

    ProfiledLine()
    {
        EnableProfiles(App);
        CLI::App* drill = App.add_subcommand("drill");
        // The check runs on a profile's value as well, which is how "resolution = 0" comes to be
        // refused with the option's name and the profile's line.
        drill->add_option("--resolution", Resolution)->check(Checked(ParseResolution));
        CLI::Option* inch = drill->add_flag("--inch", Inch);
        // The exclusion needs the pointer to --inch, so that flag has to be added first.
        drill->add_flag("--mm", Millimetre)->excludes(inch);
        // configurable(false) marks an option that belongs on the command line only; a profile
        // that sets map is refused, not ignored.
        CLI::Option* map = drill->add_option("--map", Map)->configurable(false);
        drill->add_flag("--map-path", MapPath)->needs(map);
        DrillParams = AddParamFlags(*drill, Options);
        AddProfileOptions(*drill, DrillParams);
        CLI::App* mapCommand = App.add_subcommand("map");
        // Bound to a variable of its own, so a test can tell which command a top-level resolution
        // reached.
        mapCommand->add_option("--resolution", MapResolution);
        MapParams = AddParamFlags(*mapCommand, Options);
        AddProfileOptions(*mapCommand, MapParams);
        // No AddProfileOptions here, so a profile given with compare is not read, not even to find
        // its mistakes.
        App.add_subcommand("compare")->add_option("--zeros");
    }
    ~ProfiledLine()
    {
        // The overload with an error code does not throw when the file is missing or cannot be
        // removed, and a destructor must not let an exception out.
        std::error_code ignored;
        std::filesystem::remove(Path, ignored);
    }
    // The options in App refer to members of this object. A copy would parse into the variables of
    // the one it was copied from.
    ProfiledLine(const ProfiledLine&) = delete;
    ProfiledLine& operator=(const ProfiledLine&) = delete;

    // Parses arguments with profile as the application's --config; what was
    // refused, or "".
    std::string Parse(const std::string& profile, std::vector<const char*> arguments)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the parse opens it. Binary mode keeps line ends and bytes as the case gives
        // them.
        std::ofstream(Path, std::ios::binary) << profile;
        // --config goes before the subcommand, where the application takes it: {"drill"} becomes
        // tarvolk --config PATH drill.
        arguments.insert(arguments.begin(), {"tarvolk", "--config", Path.c_str()});
        try {
            App.parse(static_cast<int>(arguments.size()), arguments.data());
        } catch (const CLI::CallForHelp&) {
            // CallForHelp derives from ParseError, so its handler has to come first or help would
            // be reported as a refusal.
            return "help";
        } catch (const CLI::ParseError& refused) {
            const std::string message = refused.what();
            // Only a message that begins with the file's path is rewritten, so the expected texts
            // do not depend on the temporary directory; others, such as a doubled --config, pass
            // through unchanged.
            return message.rfind(Path, 0) == 0 ? "PROFILE" + message.substr(Path.size()) : message;
        }
        return "";
    }

    // Each parameter's value in force, by option name.
    std::map<std::string, int32_t> Values(const ParamFlags& flags) const
    {
        std::map<std::string, int32_t> values;
        // Every parameter starts from its current value, so one that nobody set still has an entry
        // and at() in the tests finds it.
        for (const ParamOption& option : Options) {
            values[option.OptionName] = option.Value;
        }
        std::vector<hostkit::ParamSetting> settings;
        std::string error;
        EXPECT_TRUE(CollectSettings(flags, settings, error)) << error;
        for (const hostkit::ParamSetting& setting : settings) {
            // Index is used as a position in Options. Settings are applied in the order collected,
            // so a later one for the same parameter replaces an earlier one.
            values[Options[static_cast<std::size_t>(setting.Index)].OptionName] = setting.Value;
        }
        return values;
    }
};

TEST(Profile, TheCommandLineWinsAndTheCommandsSectionOverTheTopLevel)
{
    // Digits and Repeat are 5 and 0 where nothing sets them. With a top-level 4, 3 under [drill]
    // and 2 under [map], drill ends at 3. Where the profile's set gives digits 6 and repeat
    // enabled and the command line says digits 4, the result is 4 and 1: only the parameter named
    // again is replaced.
    const struct {
        const char* Profile;
        std::vector<const char*> Arguments;
        const char* Resolution;
        int32_t Digits;
        int32_t Repeat;
    } cases[] = {
        {"resolution = 0.02\nnumber-of-digits = 6\n", {"drill"}, "0.02", 6, 0},
        {"resolution = 0.02\n", {"drill", "--resolution", "0.05"}, "0.05", 5, 0},
        // a parameter given on the command line wins, whichever way either names it
        {"number-of-digits = 6\n", {"drill", "--set", "Number of Digits=7"}, "0.01", 7, 0},
        {"set = [\"Number of Digits=6\"]\n", {"drill", "--number-of-digits", "7"}, "0.01", 7, 0},
        // --set adds to the profile's; within the profile a parameter's own key wins over set
        {"set = [\"Number of Digits=6\", \"repeat r codes=enabled\"]\n",
         {"drill", "--set", "number of digits=4"},
         "0.01",
         4,
         1},
        {"number-of-digits = 3\nset = [\"Number of Digits=6\"]\n", {"drill"}, "0.01", 3, 0},
        {"number-of-digits = 4\n[drill]  # its own\nnumber-of-digits = 3\n[map]\nnumber-of-digits = 2\n",
         {"drill"},
         "0.01",
         3,
         0},
        {"drill.resolution = 0.04\n", {"drill"}, "0.04", 5, 0},
        // read as TOML says, in the forms people write it
        {"[ drill ]\nresolution = 0.02\n", {"drill"}, "0.02", 5, 0},
        {"set = [\n  \"Number of Digits=6\",  # six\n  \"repeat r codes=enabled\",\n]\n", {"drill"}, "0.01", 6, 1},
        {"drill = { resolution = 2e-2, number-of-digits = 0x6 }\n", {"drill"}, "2e-2", 6, 0},
        {"number-of-digits = +6\nresolution = '0.02' # as it stands\n", {"drill"}, "0.02", 6, 0},
        {"resolution = \"0.0\\u0032\"\n\"number-of-digits\" = 6\n", {"drill"}, "0.02", 6, 0},
        {"resolution = 0.000_1\n", {"drill"}, "0.0001", 5, 0},
        {"", {"drill"}, "0.01", 5, 0},
    };
    for (const auto& c : cases) {
        ProfiledLine line;
        // ASSERT ends the test at the first refused profile, since the values compared below would
        // then say nothing about precedence.
        ASSERT_EQ(line.Parse(c.Profile, c.Arguments), "") << c.Profile;
        EXPECT_EQ(line.Resolution, c.Resolution) << c.Profile;
        // Read through drill's own flags; those of map are bound apart and may hold other values
        // from the same profile.
        const std::map<std::string, int32_t> values = line.Values(line.DrillParams);
        EXPECT_EQ(values.at("number-of-digits"), c.Digits) << c.Profile;
        EXPECT_EQ(values.at("repeat-r-codes"), c.Repeat) << c.Profile;
    }
}

TEST(Profile, FlagsAndOptionsThatDependOnOthers)
{
    ProfiledLine excluded;
    // Inch from the profile gives way without an error, although the two flags exclude each other;
    // both set in one profile are refused, as the last case of the next test shows.
    ASSERT_EQ(excluded.Parse("inch = true\n", {"drill", "--mm"}), ""); // the command line's flag wins
    EXPECT_TRUE(excluded.Millimetre);
    EXPECT_FALSE(excluded.Inch);
    ProfiledLine offs;
    // A flag set to false counts as not given, so the two do not meet as exclusive. map-path
    // without --map is dropped without an error, since a profile serves many runs and not each of
    // them writes a map.
    ASSERT_EQ(offs.Parse("inch = false\nmm = false\nmap-path = true\n", {"drill"}), "");
    EXPECT_FALSE(offs.MapPath); // it needs --map, which is not given
    ProfiledLine needed;
    ASSERT_EQ(needed.Parse("map-path = true\n", {"drill", "--map", "m.svg"}), "");
    EXPECT_TRUE(needed.MapPath);
    ProfiledLine otherCommand; // a key of drill's only leaves map alone; compare reads no profile
    // At the top level a key is accepted if some command that reads profiles has it, so inch is
    // passed over while map takes the other two. Under [map] the same key is refused.
    ASSERT_EQ(otherCommand.Parse("inch = true\nresolution = 0.02\nnumber-of-digits = 7\n", {"map"}), "");
    EXPECT_EQ(otherCommand.MapResolution, "0.02");
    EXPECT_EQ(otherCommand.Values(otherCommand.MapParams).at("number-of-digits"), 7);
    ProfiledLine compare;
    // Even a key that no command knows does not matter here.
    EXPECT_EQ(compare.Parse("frobnicate = 1\n", {"compare"}), "");
}

TEST(Profile, WhatIsRefusedNamesTheFileAndLine)
{
    const struct {
        const char* Profile;
        const char* Says;
    } cases[] = {
        {"# machine 3\nresolutoin = 0.02\n", "PROFILE:2: unknown setting 'resolutoin'; did you mean resolution?"},
        {"number-of-digit = 6\n", "PROFILE:1: unknown setting 'number-of-digit'; did you mean number-of-digits?"},
        {"frobnicate = 1\n",
         "PROFILE:1: unknown setting 'frobnicate' (a profile holds options of drill and map by their long names)"},
        {"[map]\ninch = true\n", "PROFILE:2: unknown setting 'inch' in [map]: it is a setting of drill"},
        {"[drill]  # its own\nresolutoin = 0.02\n",
         "PROFILE:2: unknown setting 'resolutoin' in [drill]; did you mean resolution?"},
        {"[mill]\nresolution = 0.02\n",
         "PROFILE:2: unknown section [mill]: a profile's sections are [drill] and [map]"},
        {"map = \"m.svg\"\n", "PROFILE:1: 'map' cannot be set in a profile: give it on the command line"},
        {"config = \"other.toml\"\n", "PROFILE:1: 'config' cannot be set in a profile: give it on the command line"},
        {"\nresolution = 0\n", "PROFILE:2: --resolution: takes millimetres per unit greater than 0, not '0'"},
        {"number-of-digits = 9\n",
         "PROFILE:1: --number-of-digits: '9' is not allowed for Number of Digits: give a whole number from 1 to 8"},
        {"set = [\"Digits=5\"]\n", "PROFILE:1: --set: the driver has no parameter 'Digits' (see `tarvolk params`)"},
        {"inch = 'perhaps'\n", "PROFILE:1: inch takes true or false, not 'perhaps'"},
        // what TOML refuses, and the forms a profile has no use for, are refused, never misread
        {"inch = perhaps\n", "PROFILE:1: 'perhaps' is not a value of TOML: a text is written in quotes (\"perhaps\")"},
        {"\nresolution = \"0\\.02\"\n",
         "PROFILE:2: '\\.' is no escape of TOML: a '\\' in a string is written '\\\\', or the string in single "
         "quotes ('C:\\tmp\\rack.txt'), which keep every character as it is"},
        {"resolution = \"0.02\n", "PROFILE:1: a string is not closed on its line (with \")"},
        {"rack = \"Z:\\tmp\\rack.txt\"\n", // as CLI11 printed a Windows path: TOML reads a tab and a CR
         "PROFILE:1: '\\t' makes a control character, which no setting holds: a path with '\\' is written in single "
         "quotes ('C:\\tmp\\rack.txt') or with '\\\\'"},
        {"\xC3\xA9 = 1\n",
         "PROFILE:1: a key is letters, digits, '-' and '_', or quoted (\"\xC3\xA9\"), not '\xC3\xA9'"},
        {"resolution = 0.02 0.03\n", "PROFILE:1: '0' after the value: a line holds one key = value, or a [section]"},
        {"resolution = 1979-05-27\n", "PROFILE:1: '1979-05-27' is a date or a time, which no setting takes"},
        {"resolution = 01\n", "PROFILE:1: '01' is not a value of TOML: a text is written in quotes (\"01\")"},
        {"\nresolution = 1e400\n", "PROFILE:2: '1e400' is out of range: a number too large for a double"},
        {"[[drill]]\n", "PROFILE:1: [[...]] (an array of tables) has no meaning in a profile; its sections are "
                        "[drill], [map] and so on"},
        {"[drill]\n[drill]\n",
         "PROFILE:2: the section [drill] is there twice (first on line 1); a profile has each once"},
        {"drill = { resolution = 0.02, resolution = 0.03 }\n",
         "PROFILE:1: 'resolution' is set twice in [drill] (first on line 1); a profile sets each once"},
        {"drill.fit = \"up\"\n[drill]\nhit-time = 1\n",
         "PROFILE:2: [drill] makes the table that line 1 made with a dotted key (drill.KEY = ...): TOML makes a "
         "table once; write its keys under [drill]"},
        {"drill = { fit = \"up\" }\n[drill]\nhit-time = 1\n",
         "PROFILE:2: 'drill' is an inline table (line 1), closed at its '}': TOML adds no key to it after"},
        {"drill = { fit = \"up\" }\ndrill.hit-time = 1\n",
         "PROFILE:2: 'drill' is an inline table (line 1), closed at its '}': TOML adds no key to it after"},
        {"drill.fit = \"up\"\ndrill = { hit-time = 1 }\n",
         "PROFILE:2: 'drill' is a table already (line 1): an inline table makes its table whole, once"},
        {"inch = true\nmm = true\n", "PROFILE:1: inch and mm exclude each other"},
    };
    for (const auto& c : cases) {
        ProfiledLine line;
        // All cases run drill, so the refusals under [map] and [mill] also show that sections of
        // other names are checked, not only the one in use.
        EXPECT_EQ(line.Parse(c.Profile, {"drill"}), c.Says) << c.Profile;
    }
    // 100000 opened tables and no closing brace: the limit has to stop the reader at the 17th,
    // before it comes to the missing ends.
    std::string deep = "a = ";
    for (int k = 0; k < 100000; ++k) {
        deep += "{ b = ";
    }
    ProfiledLine nested; // tables in tables stop long before the reader's stack would
    EXPECT_EQ(nested.Parse(deep, {"drill"}), "PROFILE:1: tables nested 17 deep: a profile's are one deep ([drill])");
    ProfiledLine twice;
    // Parse already puts one --config before the subcommand, so this one after drill is the
    // second. other.toml need not exist for the refusal.
    EXPECT_EQ(twice.Parse("", {"drill", "--config", "other.toml"}),
              "--config is given twice: a command reads one profile");
    ProfiledLine help; // help is shown whatever the profile holds
    // The same key without --help is refused in the table above, so asking for help has to win
    // over the profile's mistakes.
    EXPECT_EQ(help.Parse("frobnicate = 1\n", {"drill", "--help"}), "help");
}

} // namespace
} // namespace tarvolk
