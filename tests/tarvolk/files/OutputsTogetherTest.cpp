// A program and its map written together: checked before a byte is
// written, and put in place so that a stop at any step leaves the outputs
// of one run (see files/WholeFile.h).
#include <gtest/gtest.h>

#include "tests/tarvolk/files/OutputFolder.h"
#include "tools/tarvolk/files/WholeFile.h"

#if !defined(_WIN32)
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvolk {
namespace {

namespace fs = std::filesystem;

class OutputsTogether : public OutputFolder {
protected:
    std::string Program() const { return At("board.exc"); }
    std::string Map() const { return At("board.svg"); }
    void Start(bool program, bool map)
    {
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        if (program) {
            Put(Program(), "old program");
        }
        if (map) {
            Put(Map(), "old map");
        }
    }
    bool Write(std::vector<std::string>& notes, std::string& error, const StepObserver& observe = {})
    {
        return WriteTogether({{Program(), "new program"}, {Map(), "new map"}}, {}, notes, error, observe);
    }
    // Which run an output that can be seen is of.
    static std::string Seen(const std::string& path)
    {
        if (!Exists(path)) {
            return "none";
        }
        const std::string content = Content(path);
        return content.rfind("old ", 0) == 0 ? "old" : content.rfind("new ", 0) == 0 ? "new" : "other: " + content;
    }
    void ExpectOneRun(const std::string& when)
    {
        const std::string program = Seen(Program());
        const std::string map = Seen(Map());
        EXPECT_TRUE(program == "none" || map == "none" || program == map)
            << when << ": program " << program << ", map " << map;
        EXPECT_EQ(program.find("other"), std::string::npos) << when;
        EXPECT_EQ(map.find("other"), std::string::npos) << when;
    }
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> left;
        for (const std::string& name : Names()) {
            if (name != "board.exc" && name != "board.svg") {
                left.push_back(At(name));
            }
        }
        return left;
    }
};

TEST_F(OutputsTogether, EveryTargetIsCheckedBeforeAByteIsWritten)
{
    Put(Program(), "old program");
    std::vector<std::string> notes;
    std::string error;
    EXPECT_FALSE(WriteTogether({{Program(), "new"}, {At("missing/board.svg"), "new"}}, {}, notes, error));
    EXPECT_EQ(error,
              At("missing/board.svg") + ": cannot create a file in " + At("missing/") + ": No such file or directory");
    const std::string sameFile = Utf8(Folder / "." / "board.exc");
    EXPECT_FALSE(WriteTogether({{Program(), "new"}, {sameFile, "new"}}, {}, notes, error));
    EXPECT_EQ(error, sameFile + ": is also the output " + Program() + "; name another output");
    EXPECT_FALSE(WriteTogether({{Map(), "new"}, {Map(), "new"}}, {}, notes, error));
    EXPECT_EQ(error, Map() + ": is also the output " + Map() + "; name another output");
    EXPECT_FALSE(CheckOutputs({Program(), At("missing/board.svg")}, {}, error));
    EXPECT_EQ(Content(Program()), "old program");
    EXPECT_EQ(Names(), std::vector<std::string>{"board.exc"});
    EXPECT_TRUE(notes.empty());
}

// What each step leaves is what a stop right after it leaves: the observer
// looks at the folder there.
TEST_F(OutputsTogether, EveryStepLeavesTheOutputsOfOneRun)
{
    for (const bool program : {true, false}) {
        for (const bool map : {true, false}) {
            SCOPED_TRACE(std::string(program ? "an old program" : "no program") + (map ? ", an old map" : ", no map"));
            Start(program, map);
            std::vector<std::string> steps;
            std::vector<std::string> notes;
            std::string error;
            ASSERT_TRUE(Write(notes, error, [&](const std::string& step) {
                steps.push_back(step);
                ExpectOneRun(step);
            })) << error;
            EXPECT_EQ(Seen(Program()), "new");
            EXPECT_EQ(Seen(Map()), "new");
            EXPECT_TRUE(Leftovers().empty());
            if (program && map) {
                const std::vector<std::string> order = {"checked",
                                                        "wrote a temporary file for " + Program(),
                                                        "wrote a temporary file for " + Map(),
                                                        "moved aside the old " + Map(),
                                                        "renamed " + Program(),
                                                        "renamed " + Map(),
                                                        "removed the old " + Map()};
                EXPECT_EQ(steps, order);
            }
        }
    }
}

// A rename can still fail after every check (the folder changed meanwhile):
// before the program is new every old file is put back; after, the error
// says what is written.
TEST_F(OutputsTogether, ARenameThatFailsLeavesTheOldFilesOrSaysWhatIsNew)
{
    Start(true, true);
    std::vector<std::string> notes;
    std::string error;
    const auto blockAt = [&](const std::string& when, const std::string& path) {
        return [=](const std::string& step) {
            if (step == when) {
                fs::remove(PathOf(path));
                fs::create_directories(PathOf(path) / "in-the-way");
            }
        };
    };
    EXPECT_FALSE(Write(notes, error, blockAt("moved aside the old " + Map(), Program())));
    EXPECT_EQ(error.find(Program() + ": cannot put the file in place: "), 0U) << error;
    EXPECT_EQ(Seen(Map()), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"board.exc", "board.svg"}));

    Start(true, true);
    EXPECT_FALSE(Write(notes, error, blockAt("renamed " + Program(), Map())));
    EXPECT_EQ(error.find(Map() + ": cannot put the file in place: "), 0U) << error;
    EXPECT_NE(error.find("; " + Program() + " is written without it"), std::string::npos) << error;
    EXPECT_EQ(Seen(Program()), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"board.exc", "board.svg"})); // the map's name: the folder in the way
}

#if !defined(_WIN32)
// A real stop: the run is a child process that ends at a chosen step, by
// _exit (as a kill -9 or a power cut ends it) or by SIGTERM (as Ctrl+C or
// kill do). The next run names what was left and removes none of it.
TEST_F(OutputsTogether, AStopAtAnyStepLeavesOneRunAndTheNextRunNamesWhatIsLeft)
{
    Start(true, true);
    std::vector<std::string> steps;
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(Write(notes, error, [&](const std::string& step) { steps.push_back(step); })) << error;
    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        for (const bool signal : {false, true}) {
            SCOPED_TRACE((signal ? "SIGTERM after " : "_exit after ") + steps[stop]);
            Start(true, true);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::size_t step = 0;
                Write(notes, error, [&](const std::string&) {
                    if (step++ == stop) {
                        signal ? static_cast<void>(raise(SIGTERM)) : _exit(0);
                    }
                });
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ExpectOneRun(steps[stop]);
            // The renames hold SIGTERM back until they are done.
            const bool renaming = steps[stop].rfind("checked", 0) != 0 && steps[stop].rfind("wrote", 0) != 0;
            if (signal && renaming) {
                EXPECT_EQ(Seen(Program()), "new");
                EXPECT_EQ(Seen(Map()), "new");
            }
            const std::vector<std::string> left = Leftovers();
            notes.clear();
            ASSERT_TRUE(Write(notes, error)) << error;
            ASSERT_EQ(notes.size(), left.size());
            for (std::size_t i = 0; i < left.size(); ++i) {
                EXPECT_EQ(notes[i].find("warning: " + left[i] + ": a temporary file of another run writing "), 0U)
                    << notes[i];
            }
            EXPECT_EQ(Leftovers(), left);
        }
    }
}
#endif

} // namespace
} // namespace tarvolk
