/*
 * Runs WriteWholeFile and ReadWholeFile against real files, links, pipes and devices, and checks
 * both the content and what is left in the folder. The fixture gives each test an empty folder,
 * and Names lists it, so a forgotten temporary file makes a comparison fail. Regular files must be
 * replaced whole, pipes and devices must be written in place, and an output that is also an input
 * must be refused. Cases that need POSIX calls are compiled only outside Windows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tools/tarvolk/files/WholeFile.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace tarvolk {
namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class OutputFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so tests of this fixture do not meet in one folder.
        // Two runs at the same time on one machine would share it.
        Folder = fs::temp_directory_path() / (std::string("tarvolk-output-") + info->name());
        // A run that was killed never reached TearDown, so its files may still be here.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }

    std::string At(const std::string& name) const { return (Folder / name).string(); }
    static std::string Content(const std::string& path)
    {
        // Binary mode keeps Windows from translating line ends, which would make the comparison
        // differ from the bytes on disk.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the caller goes on.
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, and the tests compare with sorted lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path Folder;
};

TEST_F(OutputFile, ReplacesTheFileWholeAndLeavesNothingBesideIt)
{
    Put(At("out.exc"), "old program");
    std::string error;
    ASSERT_TRUE(WriteWholeFile(At("out.exc"), std::string(100000, 'x'), error)) << error;
    EXPECT_EQ(Content(At("out.exc")), std::string(100000, 'x'));
    // An empty program is still an output: the file must be created.
    ASSERT_TRUE(WriteWholeFile(At("new.exc"), "", error)) << error;
    EXPECT_EQ(Names(), (std::vector<std::string>{"new.exc", "out.exc"}));
}

TEST_F(OutputFile, RefusesAnInputUnderAnyNameAndLeavesItAlone)
{
    Put(At("holes.csv"), "1,2,0.8\n");
    std::vector<std::string> names = {At("holes.csv"), (Folder / "." / "holes.csv").string()};
    std::error_code failure;
    // The error_code form does not throw where the file system has no hard links; that name is
    // then left out of the test.
    fs::create_hard_link(At("holes.csv"), At("hard.csv"), failure);
    if (!failure) {
        names.push_back(At("hard.csv"));
    }
#if !defined(_WIN32)
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("holes.csv", At("link.csv"));
    names.push_back(At("link.csv"));
#endif
    for (const std::string& name : names) {
        std::string error;
        // The entry "-" comes ahead of the real input, so the comparison has to go past it to find
        // holes.csv.
        EXPECT_FALSE(WriteWholeFile(name, "program", {"-", At("holes.csv")}, error)) << name;
        EXPECT_EQ(error, name + ": is the input " + At("holes.csv") + "; name another output");
    }
    EXPECT_EQ(Content(At("holes.csv")), "1,2,0.8\n");
    std::string error;
    EXPECT_TRUE(WriteWholeFile(At("other.exc"), "program", {At("holes.csv")}, error)) << error;
}

TEST_F(OutputFile, AFailureSaysWhyAndLeavesNoFileBehind)
{
    std::string error;
    EXPECT_FALSE(WriteWholeFile(At("missing/out.exc"), "program", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_NE(error.find(": No such file or directory"), std::string::npos) << error;
    fs::create_directories(At("folder"));
    EXPECT_FALSE(WriteWholeFile(At("folder"), "program", error));
    EXPECT_NE(error.find(": Is a directory"), std::string::npos) << error;
    // Only the folder made by the test itself may remain; a temporary file left by either failure
    // would be listed here.
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

TEST_F(OutputFile, ReadingADirectoryOrAMissingFileIsAnErrorWithTheReason)
{
    std::string bytes;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(Folder.string(), bytes, error));
    EXPECT_NE(error.find(": Is a directory"), std::string::npos) << error;
    EXPECT_FALSE(ReadWholeFile(At("missing.csv"), bytes, error));
    EXPECT_NE(error.find(": No such file or directory"), std::string::npos) << error;
    // The length is given because the text holds a NUL, at which a plain C string would end; all 7
    // bytes must come back.
    Put(At("holes.csv"), std::string("1,2\0,3\n", 7));
    ASSERT_TRUE(ReadWholeFile(At("holes.csv"), bytes, error)) << error;
    EXPECT_EQ(bytes, std::string("1,2\0,3\n", 7));
}

#if defined(_WIN32)
TEST_F(OutputFile, TheNullDeviceIsWrittenDirectly)
{
    std::string error;
    EXPECT_TRUE(WriteWholeFile("NUL", "program", error)) << error;
    // Windows takes this name for the device in any folder and in either case, so no file may
    // appear in the listing.
    EXPECT_TRUE(WriteWholeFile(At("nul"), "program", error)) << error;
    EXPECT_EQ(Names(), std::vector<std::string>{});
}
#else
TEST_F(OutputFile, LinksPlantedBesideTheOutputAreNeverFollowed)
{
    // The temporary file was once OUT.partial: a link there sent the program
    // into the link's target.
    Put(At("victim"), "precious");
    fs::create_symlink(At("victim"), At("out.exc.partial"));
    std::string error;
    ASSERT_TRUE(WriteWholeFile(At("out.exc"), "program", error)) << error;
    EXPECT_EQ(Content(At("victim")), "precious");
    EXPECT_EQ(Content(At("out.exc")), "program");
    // The planted link is still there under its own name, so the write neither went through it nor
    // removed it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.exc", "out.exc.partial", "victim"}));
}

TEST_F(OutputFile, ALinkAsTheOutputReplacesItsFileAndStaysALink)
{
    Put(At("real.exc"), "old");
    // 0640 is not what a new file gets under the common umask of 022, so finding it afterwards
    // shows that the mode was carried over.
    chmod(At("real.exc").c_str(), 0640);
    fs::create_symlink("real.exc", At("link.exc"));
    std::string error;
    ASSERT_TRUE(WriteWholeFile(At("link.exc"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(At("link.exc")));
    EXPECT_EQ(Content(At("real.exc")), "new");
    // perms::all covers only the nine read, write and execute bits; the mask drops set-id and
    // sticky bits.
    EXPECT_EQ(fs::status(At("real.exc")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("nowhere", At("dangling.exc"));
    // Writing through a dangling link would create its target, so the write is refused and nowhere
    // must not appear.
    EXPECT_FALSE(WriteWholeFile(At("dangling.exc"), "new", error));
    EXPECT_EQ(error, At("dangling.exc") + ": a link to a file that does not exist; remove it or name another output");
    EXPECT_FALSE(fs::exists(At("nowhere")));
}

TEST_F(OutputFile, AFifoIsWrittenDirectlyAndStaysAFifo)
{
    ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO blocks until the other end is opened too, so the reader needs a thread of its
    // own. Content returns when the writer closes its end.
    std::thread reader([&] { received = Content(At("pipe")); });
    std::string error;
    const bool written = WriteWholeFile(At("pipe"), "program", error);
    // The thread writes received, so it may be read only after the join.
    reader.join();
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(received, "program");
    EXPECT_TRUE(fs::is_fifo(At("pipe")));
    EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(OutputFile, DevicesAreWrittenDirectlyAndAFullOneSaysSo)
{
    // Nodes of our own, not /dev itself: a fault here must not replace a
    // device of the machine.
    if (geteuid() != 0) {
        GTEST_SKIP() << "making device nodes needs root";
    }
    // On Linux character device 1,3 is the null device and 1,7 the full one, on which writes fail
    // with ENOSPC.
    ASSERT_EQ(mknod(At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(At("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    std::string error;
    EXPECT_TRUE(WriteWholeFile(At("null"), "program", error)) << error;
    EXPECT_FALSE(WriteWholeFile(At("full"), "program", error));
    EXPECT_EQ(error, At("full") + ": cannot write: No space left on device");
    // Had a temporary file been renamed over the nodes, they would now be regular files.
    EXPECT_TRUE(fs::is_character_file(At("null")));
    EXPECT_TRUE(fs::is_character_file(At("full")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"full", "null"}));
}
#endif

} // namespace
} // namespace tarvolk
