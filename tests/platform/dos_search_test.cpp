// Find-first/find-next over host directories, attributes and deletion.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/dos.h"
#include "platform/host/dos_host.h"
#include "support/dos_tree.h"

namespace {

using platform::FindState;
using platform::FoundFile;

// Every match of a search as "NAME:attributes" words, in the order found.
std::string search(std::string_view pattern, std::uint8_t mask) {
    FindState state;
    FoundFile found;
    std::string text;
    for (bool more = platform::findFirst(pattern, mask, state, found); more;
         more = platform::findNext(state, found)) {
        char word[64];
        std::snprintf(word, sizeof word, "%s%s:%02X", text.empty() ? "" : " ", found.name.c_str(),
                      found.attributes);
        text += word;
    }
    return text;
}

FoundFile findOne(std::string_view pattern) {
    FindState state;
    FoundFile found;
    EXPECT_TRUE(platform::findFirst(pattern, 0x37, state, found)) << pattern;
    return found;
}

class DosSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.write("c/DOOM/doom2.wad", "IWAD");
        tree.write("c/DOOM/My Map.wad", "PWAD....");
        tree.write("c/DOOM/.secret.wad", "");
        tree.write("c/DOOM/readme", "");
        tree.write("c/DOOM/README", "");
        tree.write("c/DOOM/Maps/e1m1.wad", "");
        tree.write("c/DOOM/locked.wad", "");
        tree.write("c/top.wad", "");
        std::filesystem::permissions(tree.path("c/DOOM/locked.wad"),
                                     std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        std::filesystem::create_symlink("doom2.wad", tree.path("c/DOOM/link.wad"));
        std::filesystem::create_symlink("nowhere.wad", tree.path("c/DOOM/dangling.wad"));
        ASSERT_EQ(mkfifo(tree.path("c/DOOM/fifo.wad").c_str(), 0644), 0);
        tree.startIn("c/DOOM");
    }
    testsupport::DosTree tree;
};

TEST_F(DosSearch, MasksPatternsAndDirectoriesChooseTheMatches) {
    struct Case {
        const char* pattern;
        std::uint8_t mask;
        const char* matches;
    };
    const Case cases[] = {
        {"*.WAD", 0x00, "DOOM2.WAD:20 LINK.WAD:20 LOCKED.WAD:21 MYMAP~1.WAD:20"},
        {"*.wad", 0x27, "DOOM2.WAD:20 LINK.WAD:20 LOCKED.WAD:21 MYMAP~1.WAD:20 SECRET~1.WAD:22"},
        {"*.*", 0x10,
         ".:10 ..:10 DOOM2.WAD:20 LINK.WAD:20 LOCKED.WAD:21 MAPS:10 MYMAP~1.WAD:20 README:20 "
         "README~1:20"},
        {"*", 0x10, ".:10 ..:10 MAPS:10 README:20 README~1:20"},
        {"MAPS\\*.*", 0x37, ".:10 ..:10 E1M1.WAD:20"},
        {"C:\\*.*", 0x37, "DOOM:10 TOP.WAD:20"},
        {"\\DOOM\\MAPS\\*.WAD", 0x00, "E1M1.WAD:20"},
        {"..\\*.WAD", 0x00, "TOP.WAD:20"},
        {"D??M?.*", 0x00, "DOOM2.WAD:20"},
        {"myma~1.wad", 0x00, ""},
        {"MYMAP~1.WAD", 0x00, "MYMAP~1.WAD:20"},
        {"NOSUCH\\*.*", 0x37, ""},
        {"MAPS\\", 0x37, ""},
        {"Q:\\*.*", 0x37, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(search(c.pattern, c.mask), c.matches);
    }
}

TEST_F(DosSearch, SizesComeFromTheFileAndAreClampedToThirtyTwoBits) {
    EXPECT_EQ(findOne("MYMAP~1.WAD").size, 8);
    EXPECT_EQ(findOne("LINK.WAD").size, 4) << "links are followed";
    EXPECT_EQ(findOne("MAPS").size, 0);
    ASSERT_EQ(truncate(tree.path("c/DOOM/doom2.wad").c_str(), 5'000'000'000), 0);
    EXPECT_EQ(findOne("DOOM2.WAD").size, INT32_MAX);
}

TEST_F(DosSearch, SeesFilesMadeByOthersAndForgetsFilesItDeleted) {
    EXPECT_EQ(search("NEW*.WAD", 0), "");
    tree.write("c/DOOM/new.wad", "");
    EXPECT_EQ(search("NEW*.WAD", 0), "NEW.WAD:20");
    tree.write("c/DOOM/New Two.wad", "");
    EXPECT_EQ(search("NEW*.WAD", 0), "NEW.WAD:20 NEWTWO~1.WAD:20");
    EXPECT_TRUE(platform::deleteFile("NEW.WAD"));
    EXPECT_EQ(search("NEW*.WAD", 0), "NEWTWO~1.WAD:20");
}

// A search keeps the stats it took while the directory's entries stay as they were; a second
// search must still see every change made behind the layer's back.
TEST_F(DosSearch, ASecondSearchSeesSizesAndModesChangedByOthers) {
    tree.write("c/OTHER/real.wad", "12");
    tree.write("c/DOOM/shared.wad", "123");
    ASSERT_EQ(link(tree.path("c/DOOM/shared.wad").c_str(), tree.path("c/OTHER/s.wad").c_str()), 0);
    std::filesystem::create_symlink("../OTHER/real.wad", tree.path("c/DOOM/out.wad"));
    // A listing made within a clock tick of the directory's last change is read again, and
    // would hide what is kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto resize = [this](const char* file, off_t size) {
        ASSERT_EQ(truncate(tree.path(file).c_str(), size), 0) << file;
    };
    struct Case {
        const char* change;
        const char* name;
        std::function<void()> make;
        std::uint8_t attributes;
        std::int32_t size;
    };
    const Case cases[] = {
        {"written in place", "DOOM2.WAD", [&] { resize("c/DOOM/doom2.wad", 9); }, 0x20, 9},
        {"made read-only", "MYMAP~1.WAD",
         [&] { chmod(tree.path("c/DOOM/My Map.wad").c_str(), 0444); }, 0x21, 8},
        {"a directory made read-only", "MAPS",
         [&] { chmod(tree.path("c/DOOM/Maps").c_str(), 0555); }, 0x11, 0},
        {"the link's target elsewhere grew", "OUT.WAD", [&] { resize("c/OTHER/real.wad", 7); },
         0x20, 7},
        {"written through its name in another directory", "SHARED.WAD",
         [&] { resize("c/OTHER/s.wad", 11); }, 0x20, 11},
        {"written while a child process searched", "LOCKED.WAD",
         [&] {
             chmod(tree.path("c/DOOM/locked.wad").c_str(), 0644);
             resize("c/DOOM/locked.wad", 3);
             const pid_t child = fork();
             if (child == 0) {
                 std::_Exit(findOne("LOCKED.WAD").size == 3 ? 0 : 1);
             }
             int status = 0;
             ASSERT_EQ(waitpid(child, &status, 0), child);
             EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's search";
         },
         0x20, 3},
        // Last: the directory's own change makes its listing be read again for a while.
        {"replaced by a rename", "README",
         [&] {
             tree.write("c/DOOM/README.new", "five!");
             std::filesystem::rename(tree.path("c/DOOM/README.new"), tree.path("c/DOOM/README"));
         },
         0x20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        findOne(c.name);
        findOne(c.name);
        c.make();
        const FoundFile found = findOne(c.name);
        EXPECT_EQ(found.attributes, c.attributes);
        EXPECT_EQ(found.size, c.size);
    }
    chmod(tree.path("c/DOOM/Maps").c_str(), 0755);
}

TEST_F(DosSearch, OpeningEveryFileOfALargeSearchReadsTheDirectoryOnce) {
    for (int i = 0; i < 1000; ++i) {
        tree.write("c/BIG/long wad name " + std::to_string(i) + ".wad", "");
    }
    // A listing made within a clock tick of the directory's last change is read again.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::size_t readsBefore = platform::host::directoryReadCount();
    FindState state;
    FoundFile found;
    int opened = 0;
    for (bool more = platform::findFirst("C:\\BIG\\*.WAD", 0, state, found); more;
         more = platform::findNext(state, found)) {
        platform::DosFile* file =
            platform::openFile("C:\\BIG\\" + found.name, platform::OpenMode::ReadBinary);
        opened += file != nullptr;
        platform::closeFile(file);
    }
    EXPECT_EQ(opened, 1000);
    EXPECT_LE(platform::host::directoryReadCount() - readsBefore, 3u);
}

TEST_F(DosSearch, AReadOnlyFileIsDeletedOnlyAfterItsAttributesAreCleared) {
    EXPECT_FALSE(platform::deleteFile("LOCKED.WAD"));
    EXPECT_TRUE(tree.exists("c/DOOM/locked.wad"));
    EXPECT_TRUE(platform::setFileAttributes("locked.wad", 0));
    EXPECT_EQ(findOne("LOCKED.WAD").attributes, 0x20);
    EXPECT_TRUE(platform::deleteFile("LOCKED.WAD"));
    EXPECT_FALSE(tree.exists("c/DOOM/locked.wad"));
    EXPECT_FALSE(platform::deleteFile("LOCKED.WAD")) << "already gone";

    EXPECT_TRUE(platform::setFileAttributes("C:\\DOOM\\MYMAP~1.WAD", platform::AttrReadOnly));
    EXPECT_EQ(findOne("MYMAP~1.WAD").attributes, 0x21);
    EXPECT_EQ(std::filesystem::status(tree.path("c/DOOM/My Map.wad")).permissions() &
                  std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
}

TEST_F(DosSearch, DeleteAndAttributesFailAsDosWould) {
    EXPECT_FALSE(platform::deleteFile("NOSUCH.WAD"));
    EXPECT_FALSE(platform::deleteFile("MAPS"));
    EXPECT_FALSE(platform::deleteFile("DANGLI~1.WAD"));
    EXPECT_FALSE(platform::deleteFile("*.WAD"));
    EXPECT_FALSE(platform::setFileAttributes("NOSUCH.WAD", 0));
    EXPECT_FALSE(platform::setFileAttributes("DOOM2.WAD", platform::AttrDirectory));
    EXPECT_TRUE(tree.exists("c/DOOM/Maps/e1m1.wad"));
}

// Runs body in a child process without root's right to read any directory. The body returns
// nullptr when all is well, else what went wrong, which the test then shows.
void runUnprivileged(const char* (*body)()) {
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                std::fputs("cannot drop privileges", stderr);
                std::_Exit(2);
            }
            const char* failure = body();
            if (failure != nullptr) {
                std::fputs(failure, stderr);
            }
            std::_Exit(failure == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DosSearchUnreadable, AnUnreadableDirectoryYieldsNothing) {
    runUnprivileged([]() -> const char* {
        testsupport::DosTree tree;
        tree.write("c/LOCKED/inside.wad", "");
        tree.write("c/open.wad", "");
        chmod(tree.path("c/LOCKED").c_str(), 0);
        const char* failure = nullptr;
        if (search("C:\\*.*", 0x37) != "LOCKED:11 OPEN.WAD:20") {
            failure = "the parent lists both";
        } else if (!platform::changeDirectory("C:\\LOCKED")) {
            failure = "the directory exists";
        } else if (search("C:\\LOCKED\\*.*", 0x37) != ".:10 ..:10") {
            failure = "nothing inside an unreadable directory";
        } else if (platform::openFile("INSIDE.WAD", platform::OpenMode::ReadBinary) != nullptr) {
            failure = "no file inside an unreadable directory";
        }
        chmod(tree.path("c/LOCKED").c_str(), 0700);
        return failure;
    });
}

TEST(DosSearchUnreadable, ASearchableButUnreadableDirectoryStillLeadsToItsNamedEntries) {
    runUnprivileged([]() -> const char* {
        testsupport::DosTree tree;
        tree.write("c/home/alice/doom/start.bat", "x");
        chmod(tree.path("c/home/alice").c_str(), 0311); // search and write, no read
        tree.startIn("c/home/alice/doom");
        const char* failure = nullptr;
        if (platform::currentDirectory() != "C:\\HOME\\ALICE\\DOOM") {
            failure = "the start directory keeps every component";
        } else if (platform::hostPathOf("START.BAT") != tree.path("c/home/alice/doom/start.bat")) {
            failure = "the start directory resolves";
        } else if (!platform::changeDirectory("..\\..\\ALICE\\DOOM")) {
            failure = "a lower-case name is found in the sealed directory";
        } else if (search("C:\\HOME\\ALICE\\*.*", 0x37) != ".:10 ..:10") {
            failure = "a sealed directory lists nothing";
        }
        chmod(tree.path("c/home/alice").c_str(), 0700);
        return failure;
    });
}

} // namespace
