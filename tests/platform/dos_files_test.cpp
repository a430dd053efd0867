// DosFile streams: DOS text mode, binary blocks and seeks, and writes that replace their target
// only when every write and the close succeeded.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/fault_injection.h"

namespace {

using platform::DosFile;
using platform::OpenMode;
using testsupport::FileSizeLimit;

// Each test starts in C:\DOOM, so plain names are looked up there. TearDown closes what a test
// left open, for instance when an ASSERT ended it early, so no stream reaches the next test.
class DosFiles : public ::testing::Test {
  protected:
    void SetUp() override { tree.startIn("c/DOOM"); }
    void TearDown() override { platform::closeAllFiles(); }

    // Reads a file to its end with readChar.
    std::string readAll(std::string_view dosPath, OpenMode mode) {
        DosFile* file = platform::openFile(dosPath, mode);
        EXPECT_NE(file, nullptr);
        std::string text;
        for (int c = platform::readChar(file); c >= 0; c = platform::readChar(file)) {
            text += static_cast<char>(c);
        }
        EXPECT_EQ(platform::readChar(file), -1) << "the end stays the end";
        EXPECT_TRUE(platform::closeFile(file));
        return text;
    }

    // The names in a host directory, hidden ones included.
    std::vector<std::string> hostNames(const std::string& relative) const {
        // This reads the host directory directly, not through the DOS layer, so it also shows
        // temporary files that a DOS search would hide.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tree.path(relative))) {
            names.push_back(entry.path().filename().string());
        }
        // The iterator gives names in no fixed order. Sorting goes by byte, so capitals come
        // before small letters: START.BAT before data.txt.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::DosTree tree;
};

TEST_F(DosFiles, TextModeReadsDosLineEndsAndStopsAtCtrlZ) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        std::string binary;
    };
    // The 65,535 x's put the carriage return in the last byte of the first 64 KiB and the line
    // feed in the first byte of the next, so the pair has to be recognised across two fills of a
    // buffer of that size.
    const std::string crlfAtBufferEnd = std::string(64 * 1024 - 1, 'x') + "\r\ny";
    // A carriage return is dropped only directly before a line feed; alone, or before Ctrl-Z, it
    // is kept. Strings holding zero bytes carry an explicit length, and "cd" is a literal of its
    // own because \x1A would otherwise take c and d as further hex digits.
    const Case cases[] = {
        {"crlf", "a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},
        {"lf", "a\nb", "a\nb", "a\nb"},
        {"lone cr", "a\rb\r", "a\rb\r", "a\rb\r"},
        {"ctrl-z",
         std::string("ab\x1A"
                     "cd",
                     5),
         "ab",
         std::string("ab\x1A"
                     "cd",
                     5)},
        {"cr before ctrl-z", "a\r\x1A\n", "a\r", "a\r\x1A\n"},
        {"empty", "", "", ""},
        {"nul and high bytes", std::string("\0\xFF\r\n", 4), std::string("\0\xFF\n", 3),
         std::string("\0\xFF\r\n", 4)},
        {"crlf across the buffer", crlfAtBufferEnd, std::string(64 * 1024 - 1, 'x') + "\ny",
         crlfAtBufferEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.write("c/DOOM/case.txt", c.bytes);
        EXPECT_EQ(readAll("CASE.TXT", OpenMode::ReadText), c.text);
        EXPECT_EQ(readAll("case.txt", OpenMode::ReadBinary), c.binary);
    }
}

TEST_F(DosFiles, BlocksAndSeeksReadBinaryData) {
    // The length counts 12 bytes of header and the 6 of HEADER; the zero bytes would otherwise end
    // the string after the 2.
    tree.write("c/DOOM/Doom Two.wad", std::string("IWAD\x02\0\0\0\x0C\0\0\0HEADER", 18));
    DosFile* file = platform::openFile("C:\\DOOM\\DOOMTW~1.WAD", OpenMode::ReadBinary);
    ASSERT_NE(file, nullptr);
    char header[12] = {};
    EXPECT_EQ(platform::readBlock(file, header, sizeof header), 12u);
    EXPECT_EQ(std::string(header, 4), "IWAD");

    EXPECT_TRUE(platform::seekFile(file, 12));
    char rest[16] = {};
    // Sixteen bytes are asked for and six remain: a short block is reported by its count and is no
    // failure.
    EXPECT_EQ(platform::readBlock(file, rest, sizeof rest), 6u);
    EXPECT_EQ(std::string(rest, 6), "HEADER");

    EXPECT_TRUE(platform::seekFile(file, 4));
    EXPECT_EQ(platform::readChar(file), 2);
    EXPECT_FALSE(platform::seekFile(file, -1));
    // Seeking past the end succeeds and only the read that follows finds nothing, while a negative
    // offset is refused outright.
    EXPECT_TRUE(platform::seekFile(file, 1000));
    EXPECT_EQ(platform::readBlock(file, rest, 1), 0u);
    EXPECT_TRUE(platform::closeFile(file));
}

TEST_F(DosFiles, OnlyRegularFilesOpen) {
    tree.makeDirectory("c/DOOM/Maps");
    // Nothing writes to this fifo, so a plain blocking open for reading would wait for ever; the
    // test ends only if the fifo is refused without one.
    ASSERT_EQ(mkfifo(tree.path("c/DOOM/pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("nowhere", tree.path("c/DOOM/dangling"));
    for (const char* path : {"MAPS", "PIPE", "DANGLING", "NOSUCH.TXT", "C:\\", "Q:\\X.TXT"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::openFile(path, OpenMode::ReadBinary), nullptr);
        EXPECT_EQ(platform::openFile(path, OpenMode::ReadText), nullptr);
    }
    // For writing, a missing file is no obstacle, so these three fail for other reasons: a
    // directory has the name, the parent is missing, or the name holds a space.
    EXPECT_EQ(platform::openFile("MAPS", OpenMode::WriteText), nullptr);
    EXPECT_EQ(platform::openFile("NOSUCH\\NEW.TXT", OpenMode::WriteText), nullptr);
    EXPECT_EQ(platform::openFile("BAD NAME.TXT", OpenMode::WriteText), nullptr);
}

TEST_F(DosFiles, WrittenTextGetsCrLfAndReplacesTheFileOnClose) {
    tree.write("c/DOOM/START.BAT", "old\r\n");
    DosFile* file = platform::openFile("start.bat", OpenMode::WriteText);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(platform::writeText(file, "@echo off\ndoom -file A.WAD\n"));
    EXPECT_TRUE(platform::writeText(file, "skill 4%\n"));
    EXPECT_EQ(tree.read("c/DOOM/START.BAT"), "old\r\n") << "the old file stands until the close";
    EXPECT_EQ(platform::readChar(file), -1) << "a written file cannot be read";
    EXPECT_TRUE(platform::closeFile(file));
    EXPECT_EQ(tree.read("c/DOOM/START.BAT"), "@echo off\r\ndoom -file A.WAD\r\nskill 4%\r\n");
    // The name is alone in the directory, so the temporary file that held the new text is gone
    // after the close.
    EXPECT_EQ(hostNames("c/DOOM"), std::vector<std::string>{"START.BAT"});
    EXPECT_FALSE(platform::closeFile(file)) << "closed already";
}

TEST_F(DosFiles, AWriteGoesToTheExistingFileOfAnyLetterCaseAndKeepsItsMode) {
    tree.write("c/DOOM/Wads.dsc", "old");
    // 0640 is unlike the 0644 a new file commonly gets, so a replacement that did not take over
    // the old mode would show.
    chmod(tree.path("c/DOOM/Wads.dsc").c_str(), 0640);
    DosFile* file = platform::openFile("WADS.DSC", OpenMode::WriteText);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(platform::writeText(file, "new"));
    EXPECT_TRUE(platform::closeFile(file));
    EXPECT_EQ(tree.read("c/DOOM/Wads.dsc"), "new");
    EXPECT_EQ(hostNames("c/DOOM"), std::vector<std::string>{"Wads.dsc"});
    EXPECT_EQ(std::filesystem::status(tree.path("c/DOOM/Wads.dsc")).permissions(),
              static_cast<std::filesystem::perms>(0640));

    // A new file gets 0666 less the mask: 0666 without the bits of 027 is 0640. The mask belongs
    // to the whole process, so it is put back before the check.
    const mode_t oldMask = umask(027);
    file = platform::openFile("new.opt", OpenMode::WriteText);
    EXPECT_TRUE(platform::closeFile(file));
    umask(oldMask);
    EXPECT_EQ(std::filesystem::status(tree.path("c/DOOM/NEW.OPT")).permissions(),
              static_cast<std::filesystem::perms>(0640));
}

TEST_F(DosFiles, AReadOnlyFileCannotBeOpenedForWriting) {
    tree.write("c/DOOM/START.BAT", "old");
    chmod(tree.path("c/DOOM/START.BAT").c_str(), 0444);
    // Replacing a file by renaming another over it needs write permission on the directory only,
    // so the file's own mode has to be checked at the open or a read-only file would be lost.
    EXPECT_EQ(platform::openFile("START.BAT", OpenMode::WriteText), nullptr);
    EXPECT_EQ(tree.read("c/DOOM/START.BAT"), "old");
}

TEST_F(DosFiles, TheTemporaryFileIsNeverListed) {
    DosFile* file = platform::openFile("START.BAT", OpenMode::WriteText);
    ASSERT_NE(file, nullptr);
    // START.BAT does not exist before the close, so the one name found is the temporary file.
    EXPECT_EQ(hostNames("c/DOOM").size(), 1u) << "the temporary file is on the disk";
    platform::FindState state;
    platform::FoundFile found;
    // The search must come to its end after the two dot entries, although the host directory holds
    // a file.
    EXPECT_TRUE(platform::findFirst("*.*", 0x37, state, found));
    EXPECT_EQ(found.name, ".");
    EXPECT_TRUE(platform::findNext(state, found));
    EXPECT_EQ(found.name, "..");
    EXPECT_FALSE(platform::findNext(state, found));
    EXPECT_TRUE(platform::closeFile(file));
}

TEST_F(DosFiles, CloseAllAbandonsWritesAndLeavesTargetsAsTheyWere) {
    tree.write("c/DOOM/START.BAT", "old");
    tree.write("c/DOOM/data.txt", "data");
    DosFile* reading = platform::openFile("DATA.TXT", OpenMode::ReadText);
    DosFile* writing = platform::openFile("START.BAT", OpenMode::WriteText);
    DosFile* creating = platform::openFile("START.OPT", OpenMode::WriteText);
    ASSERT_NE(reading, nullptr);
    ASSERT_NE(writing, nullptr);
    ASSERT_NE(creating, nullptr);
    EXPECT_TRUE(platform::writeText(writing, "half"));
    // Unlike closeFile, this drops written text: "half" never reaches START.BAT, and START.OPT
    // never comes into being.
    platform::closeAllFiles();
    EXPECT_EQ(tree.read("c/DOOM/START.BAT"), "old");
    EXPECT_EQ(hostNames("c/DOOM"), (std::vector<std::string>{"START.BAT", "data.txt"}));
}

TEST_F(DosFiles, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        std::size_t bytes; // written in 1000-byte lines
    };
    // Small enough to wait in the buffer until the close, or large enough to fail on the way.
    const Case cases[] = {{"fails at the close", 8000}, {"fails while writing", 400000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.write("c/DOOM/WADS.DSC", "old contents\r\n");
        bool allWritten = true;
        bool closed = true;
        {
            // The limit lives only in this block, so the checks below and the tree.write of the
            // next round run without it.
            const FileSizeLimit limit(4096);
            DosFile* file = platform::openFile("WADS.DSC", OpenMode::WriteText);
            ASSERT_NE(file, nullptr);
            const std::string line(999, 'w');
            // Each line grows to 1001 bytes on disk with its carriage return. The first case comes
            // to 8008 bytes, which fit the buffer but exceed 4096, so the close is the first to
            // fail; the second, at 400,400, has to flush on the way.
            for (std::size_t done = 0; done < c.bytes; done += 1000) {
                // writeText stands to the left of && so that it still runs after an earlier
                // failure; the other way round the remaining lines would be skipped.
                allWritten = platform::writeText(file, line + "\n") && allWritten;
            }
            closed = platform::closeFile(file);
        }
        EXPECT_FALSE(closed);
        EXPECT_EQ(allWritten, c.bytes < 64 * 1024) << "a failure shows at the first flush";
        EXPECT_EQ(tree.read("c/DOOM/WADS.DSC"), "old contents\r\n");
        EXPECT_EQ(hostNames("c/DOOM"), std::vector<std::string>{"WADS.DSC"});
    }
}

} // namespace
