/*
 * Checks that an output is written whole or not at all, and that inputs are read back with the
 * right bytes or a stated reason. Each test works in the folder of its fixture: it puts files
 * there, calls WriteWholeFile or TextInput, then compares contents, messages and the list of names
 * left. That list includes names starting with a dot, so a forgotten temporary file fails a test.
 * Regular files are replaced through a temporary file beside them, while streams, pipes and
 * devices are written directly. The tests after the shared ones are split between Windows and
 * POSIX, because links, modes and device nodes differ there.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/tarvolk/files/OutputFolder.h"
#include "tools/tarvolk/files/TextInput.h"
#include "tools/tarvolk/files/WholeFile.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace tarvolk {
namespace {

namespace fs = std::filesystem;
using OutputFile = OutputFolder;

// The text of path as the command reads an input, through the one text input.
bool ReadText(const std::string& path, std::string& text, std::string& error)
{
    // Inputs read through here should stay under the cap of 1 MiB: a stop at the cap leaves
    // Error() empty, so it would be returned as success.
    TextInput input;
    if (!input.Open(SourceOf(path, std::size_t{1} << 20), error)) {
        return false;
    }
    text.clear();
    ReadRest(input, text);
    // Opening can succeed and reading still fail, so the error is asked for again once the rest
    // has been read. An empty one means success.
    error = input.Error();
    return error.empty();
}

// The new text is much longer than the old, and the second write makes a file that did not exist,
// from an empty text. The expected names are in byte order, here and in the other tests.
TEST_F(OutputFile, ReplacesTheFileWholeAndLeavesNothingBesideIt)
{
    Put(At("out.exc"), "old program");
    std::string error;
    ASSERT_TRUE(WriteWholeFile(At("out.exc"), std::string(100000, 'x'), error)) << error;
    EXPECT_EQ(Content(At("out.exc")), std::string(100000, 'x'));
    ASSERT_TRUE(WriteWholeFile(At("new.exc"), "", error)) << error;
    EXPECT_EQ(Names(), (std::vector<std::string>{"new.exc", "out.exc"}));
}

TEST_F(OutputFile, NamesInAnyLanguageAreWrittenReadAndKnownAsTheInput)
{
    // Windows gives such names to a program only through its wide calls.
    fs::create_directories(Folder / PathOf("Müller"));
    for (const std::string name : {"плата.exc", "基板.exc", "Müller/board.exc"}) {
        SCOPED_TRACE(name);
        std::string error;
        std::vector<std::string> notes;
        ASSERT_TRUE(WriteWholeFile(At(name), "first", error)) << error;
        // The longer form also takes the inputs, which the output must not be, and collects notes.
        // An input that does not exist is no obstacle to writing.
        ASSERT_TRUE(WriteWholeFile(At(name), "second", {At("missing.csv")}, notes, error)) << error;
        std::string read;
        ASSERT_TRUE(ReadText(At(name), read, error)) << error;
        EXPECT_EQ(read, "second");
        EXPECT_TRUE(SameFile(At(name), At(name)));
        // The same name as input and output is refused before anything is written over it, and the
        // message gives both names as the caller spelled them.
        EXPECT_FALSE(WriteWholeFile(At(name), "x", {At(name)}, notes, error));
        EXPECT_EQ(error, At(name) + ": is the input " + At(name) + "; name another output");
        EXPECT_TRUE(notes.empty());
    }
    // Only the folder's own entries are listed, so board.exc is looked for inside Müller by the
    // next line.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Müller", "плата.exc", "基板.exc"}));
    EXPECT_EQ(Names(At("Müller")), std::vector<std::string>{"board.exc"});
}

TEST_F(OutputFile, RefusesAnInputUnderAnyNameAndLeavesItAlone)
{
    Put(At("holes.csv"), "1,2,0.8\n");
    // The extra "." makes a different spelling of the same path, which a plain comparison of the
    // two names would miss.
    std::vector<std::string> names = {At("holes.csv"), Utf8(Folder / "." / "holes.csv")};
    std::error_code failure;
    fs::create_hard_link(Folder / "holes.csv", Folder / "hard.csv", failure);
    // Not every file system has hard links, so a failure here drops that name and does not fail
    // the test.
    if (!failure) {
        names.push_back(At("hard.csv"));
    }
#if !defined(_WIN32)
    // The target is relative and is resolved from the folder the link lies in, not from the
    // working directory.
    fs::create_symlink("holes.csv", At("link.csv"));
    names.push_back(At("link.csv"));
#endif
    for (const std::string& name : names) {
        std::string error;
        std::vector<std::string> notes;
        // A "-" among the inputs is passed over, and the message names the input that matched, not
        // the first in the list.
        EXPECT_FALSE(WriteWholeFile(name, "program", {"-", At("holes.csv")}, notes, error)) << name;
        EXPECT_EQ(error, name + ": is the input " + At("holes.csv") + "; name another output");
    }
    EXPECT_EQ(Content(At("holes.csv")), "1,2,0.8\n");
    std::string error;
    std::vector<std::string> notes;
    // Another name in the same folder is accepted, so it is the file itself that counts and not
    // where it lies.
    EXPECT_TRUE(WriteWholeFile(At("other.exc"), "program", {At("holes.csv")}, notes, error)) << error;
}

TEST_F(OutputFile, AFailureSaysWhyAndLeavesNoFileBehind)
{
    std::string error;
    EXPECT_FALSE(WriteWholeFile(At("missing/out.exc"), "program", error));
    // The message gives the output, then the folder in which no file could be made, then the
    // system's reason.
    EXPECT_EQ(error,
              At("missing/out.exc") + ": cannot create a file in " + At("missing/") + ": No such file or directory");
    fs::create_directories(Folder / "folder");
    EXPECT_FALSE(WriteWholeFile(At("folder"), "program", error));
    EXPECT_NE(error.find(": Is a directory"), std::string::npos) << error;
    // Neither failure leaves a temporary file, and the folder "missing" was not created to make
    // the first write work.
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

TEST_F(OutputFile, ReadingADirectoryOrAMissingFileIsAnErrorWithTheReason)
{
    std::string bytes;
    std::string error;
    // Whether a directory is refused on opening or only on reading, ReadText returns false with
    // the reason.
    EXPECT_FALSE(ReadText(Utf8(Folder), bytes, error));
    EXPECT_NE(error.find(": Is a directory"), std::string::npos) << error;
    EXPECT_FALSE(ReadText(At("missing.csv"), bytes, error));
    EXPECT_NE(error.find(": No such file or directory"), std::string::npos) << error;
    // The length is given because a string made from the literal alone would end at the zero byte,
    // after 3 of the 7 bytes. The zero must come through as ordinary text.
    Put(At("holes.csv"), std::string("1,2\0,3\n", 7));
    ASSERT_TRUE(ReadText(At("holes.csv"), bytes, error)) << error;
    EXPECT_EQ(bytes, std::string("1,2\0,3\n", 7));
}

// Every text input stops past the cap its caller gives, counted in the
// UTF-8 it gives (UTF-16 decoded as read), and its failures are said in the
// caller's words.
TEST_F(OutputFile, TextInputStopsPastTheCallersCapAndSaysFailuresItsWay)
{
    // The literal is split after \xFE because a hex escape takes every hex digit that follows, and
    // the "a" is one. The length counts 2 bytes of byte order mark, 10 for the five letters and 2
    // for Ø, since the zeros would otherwise end the string.
    const std::string utf16("\xFF\xFE"
                            "a\0b\0c\0d\0e\0\xD8\0",
                            14); // "abcdeØ": 7 bytes of UTF-8
    const struct {
        std::string Bytes;
        // With a cap of 7 the 14 bytes of UTF-16 are read in full, since they decode to 7 bytes.
        // With a cap of 6 the input counts as stopped, although the one byte past the cap is still
        // given.
        std::size_t Cap;
        std::string Text;
        bool Stopped;
    } cases[] = {
        {"0123456789", 10, "0123456789", false},
        {"0123456789x", 10, "0123456789x", true},
        {utf16, 7, "abcde\xC3\x98", false},
        {utf16, 6, "abcde\xC3\x98", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes + " at most " + std::to_string(c.Cap));
        Put(At("list.txt"), c.Bytes);
        TextInput input;
        std::string error;
        ASSERT_TRUE(input.Open(SourceOf(At("list.txt"), c.Cap), error)) << error;
        std::string text;
        ReadRest(input, text);
        EXPECT_EQ(text, c.Text);
        EXPECT_EQ(input.Stopped(), c.Stopped);
        // Stopping at the cap is no error, so a caller who cares has to ask Stopped().
        EXPECT_EQ(input.Error(), "");
    }
    TextSource profile = SourceOf(At("missing.toml"), 1);
    profile.Name = "missing.toml";
    // Name replaces the path and Failing the words "cannot open", which the last check shows as
    // the default. The system's reason follows either way.
    profile.Failing = "cannot read the profile";
    TextInput input;
    std::string error;
    EXPECT_FALSE(input.Open(profile, error));
    EXPECT_EQ(error, "missing.toml: cannot read the profile: No such file or directory");
    EXPECT_FALSE(input.Open(SourceOf(At("missing.toml"), 1), error));
    EXPECT_EQ(error, At("missing.toml") + ": cannot open: No such file or directory");
}

// NAME_MAX is 255 bytes (and Windows' 255 characters): a temporary name
// adds 18, so names from 238 bytes on get a temporary name of as much of
// theirs as fits, cut between characters.
TEST_F(OutputFile, TemporaryNamesFitEveryLegalName)
{
    const auto repeated = [](const std::string& text, int times) {
        std::string all;
        for (int i = 0; i < times; ++i) {
            all += text;
        }
        return all;
    };
    struct Case {
        std::string Name;
        std::string Stem; // what its temporary names carry
    };
    // The 18 bytes are two dots, 12 hex digits and ".tmp", so 255 - 18 = 237 are left for the
    // stem. An é takes 2 bytes: 127 of them and a "d" make 255, and 118 of them make 236, the most
    // that fits in 237 without half a character.
    const Case cases[] = {{repeated("a", 237), repeated("a", 237)},
                          {repeated("b", 238), repeated("b", 237)},
                          {repeated("c", 255), repeated("c", 237)},
                          {repeated("é", 127) + "d", repeated("é", 118)}}; // 237 bytes would split an é
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.size());
        std::string error;
        std::vector<std::string> notes;
        ASSERT_TRUE(WriteWholeFile(At(c.Name), "new", error)) << error;
        // The first write creates the file and this one replaces it, so the long name goes through
        // both paths.
        ASSERT_TRUE(WriteWholeFile(At(c.Name), "newer", {}, notes, error)) << error;
        EXPECT_EQ(Content(At(c.Name)), "newer");
        EXPECT_EQ(Names(), std::vector<std::string>{c.Name});
        // What a stopped run left is known by the same name.
        const std::string left = "." + c.Stem + ".0123456789ab.tmp";
        Put(At(left), "stopped");
        ASSERT_TRUE(WriteWholeFile(At(c.Name), "newest", {}, notes, error)) << error;
        // Fatal, since the next line reads notes[0].
        ASSERT_EQ(notes.size(), 1U);
        EXPECT_EQ(notes[0].find("warning: " + At(left) + ": a temporary file of another run writing " + c.Name), 0U)
            << notes[0];
        // The result of remove is true only if the file was still there, which shows that the
        // write left it alone.
        EXPECT_TRUE(fs::remove(Folder / PathOf(left)));
        // Clears the folder, as the next case expects to find its own name and no other.
        fs::remove(Folder / PathOf(c.Name));
    }
}

TEST_F(OutputFile, TemporaryFilesOfOtherRunsAreNamedAndLeftAlone)
{
    const std::vector<std::string> others = {".out.exc.0123456789ab.tmp", ".out.exc.fedcba987654.tmp"};
    // Each name misses the pattern in one way: a "g" that is no hex digit, too few digits, another
    // output's name, and no dot in front.
    const std::vector<std::string> unlike = {".out.exc.0123456789ag.tmp", ".out.exc.123.tmp",
                                             ".other.exc.0123456789ab.tmp", "out.exc.0123456789ab.tmp"};
    for (const std::string& name : others) {
        Put(At(name), "a program cut off");
    }
    for (const std::string& name : unlike) {
        Put(At(name), "not ours");
    }
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(WriteWholeFile(At("out.exc"), "program", {}, notes, error)) << error;
    ASSERT_EQ(notes.size(), 2U);
    for (std::size_t i = 0; i < others.size(); ++i) {
        // The notes have to come in the order of the names, whatever order the system lists the
        // folder in.
        EXPECT_EQ(notes[i], "warning: " + At(others[i]) +
                                ": a temporary file of another run writing out.exc, stopped or still running; left "
                                "alone: remove it once no run is writing out.exc");
    }
    // 1 + 2 + 4 names: the output, both leftovers and the four others, so nothing was removed and
    // no new temporary file stayed.
    EXPECT_EQ(Names().size(), 1 + others.size() + unlike.size());
}

TEST_F(OutputFile, AWriteProtectedFileIsRefusedAndKeepsItsBytes)
{
    Put(At("out.exc"), "protected");
    // Renaming over a file needs write access to its folder, not to the file, so the system alone
    // would let the replacement through. The refusal has to come from a check of the file's own
    // protection.
    fs::permissions(Folder / "out.exc", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string error;
    EXPECT_FALSE(WriteWholeFile(At("out.exc"), "program", error));
#if defined(_WIN32)
    EXPECT_EQ(error, At("out.exc") + ": is read-only: a file is replaced only where it may be written; clear its "
                                     "read-only attribute (attrib -r) or name another output");
#else
    EXPECT_EQ(error, At("out.exc") + ": is write-protected: a file is replaced only where it may be written; make "
                                     "it writable (chmod u+w) or name another output");
#endif
    EXPECT_EQ(Content(At("out.exc")), "protected");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.exc"});
}

#if defined(_WIN32)
// Windows has no mode; what it keeps of a file beside its bytes are these.
TEST_F(OutputFile, AReplacedFileKeepsItsHiddenAndSystemAttributes)
{
    Put(At("out.exc"), "old");
    const std::wstring name = (Folder / "out.exc").wstring();
    ASSERT_NE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0);
    std::string error;
    ASSERT_TRUE(WriteWholeFile(At("out.exc"), "new", error)) << error;
    EXPECT_EQ(Content(At("out.exc")), "new");
    // Masked to the two attributes set above, since Windows may set others, such as the archive
    // bit, by itself.
    EXPECT_EQ(GetFileAttributesW(name.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

TEST_F(OutputFile, TheNullDeviceIsWrittenDirectly)
{
    std::string error;
    EXPECT_TRUE(WriteWholeFile("NUL", "program", error)) << error;
    // Windows takes NUL as the device in any folder and in either case, so no file of that name
    // may appear here.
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
    // The planted link is still in the list: it was neither followed nor removed.
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.exc", "out.exc.partial", "victim"}));
}

TEST_F(OutputFile, ALinkAsTheOutputReplacesItsFileAndStaysALink)
{
    Put(At("real.exc"), "old");
    chmod(At("real.exc").c_str(), 0640);
    fs::create_symlink("real.exc", At("link.exc"));
    std::string error;
    ASSERT_TRUE(WriteWholeFile(At("link.exc"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(At("link.exc")));
    EXPECT_EQ(Content(At("real.exc")), "new");
    // Mode 0640 set above must survive, although the bytes now lie in a new file that would get a
    // mode of its own.
    EXPECT_EQ(fs::status(At("real.exc")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A link to nothing is refused and its target is not created, so a mistyped link does not
    // produce a file somewhere else.
    fs::create_symlink("nowhere", At("dangling.exc"));
    EXPECT_FALSE(WriteWholeFile(At("dangling.exc"), "new", error));
    EXPECT_EQ(error, At("dangling.exc") + ": a link to a file that does not exist; remove it or name another output");
    EXPECT_FALSE(fs::exists(At("nowhere")));
}

// `-o /dev/stdout >>log` once replaced log with a new file; the streams'
// names are written as "-" is, appending where the stream appends.
TEST_F(OutputFile, StreamNamesAreWrittenToTheirStreamAndNeverReplaced)
{
    Put(At("log"), "before\n");
    const int fd = open(At("log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat before {};
    ASSERT_EQ(stat(At("log").c_str(), &before), 0);
    const std::string number = std::to_string(fd);
    fs::create_symlink("/dev/fd/" + number, At("link.exc"));
    std::string error;
    for (const std::string& name : {"/dev/fd/" + number, "/proc/self/fd/" + number, At("link.exc")}) {
        // Each write sends its own name as the text, so the log shows which writes arrived, in
        // what order, and that none overwrote another.
        EXPECT_TRUE(WriteWholeFile(name, name + "\n", error)) << error;
    }
    close(fd);
    EXPECT_EQ(Content(At("log")),
              "before\n/dev/fd/" + number + "\n/proc/self/fd/" + number + "\n" + At("link.exc") + "\n");
    struct stat after {};
    ASSERT_EQ(stat(At("log").c_str(), &after), 0);
    // The same inode means that the log was written into and not replaced by a new file of the
    // same name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.exc", "log"}));
    // The descriptor was closed above, so its number names no stream now. Nothing opened in
    // between may stay open, or it could take the same number.
    EXPECT_FALSE(WriteWholeFile("/dev/fd/" + number, "program", error));
    EXPECT_EQ(error, "/dev/fd/" + number + ": cannot write: Bad file descriptor");
}

TEST_F(OutputFile, AFifoIsWrittenDirectlyAndStaysAFifo)
{
    ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing waits until someone opens it for reading, so the reader needs a
    // thread of its own.
    std::thread reader([&] { received = Content(At("pipe")); });
    std::string error;
    // The result is kept and checked after the join: a fatal assertion here would return with the
    // thread still joinable, which ends the program. The join also has to come before received is
    // read.
    const bool written = WriteWholeFile(At("pipe"), "program", error);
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
    // On Linux these numbers are the null and full devices: the first accepts everything, the
    // second fails each write for lack of space.
    ASSERT_EQ(mknod(At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(At("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    std::string error;
    EXPECT_TRUE(WriteWholeFile(At("null"), "program", error)) << error;
    EXPECT_FALSE(WriteWholeFile(At("full"), "program", error));
    EXPECT_EQ(error, At("full") + ": cannot write: No space left on device");
    // Both must still be devices, even after the failed write, and not regular files put in their
    // place.
    EXPECT_TRUE(fs::is_character_file(At("null")));
    EXPECT_TRUE(fs::is_character_file(At("full")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"full", "null"}));
}
#endif

} // namespace
} // namespace tarvolk
