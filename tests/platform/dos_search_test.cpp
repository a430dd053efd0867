// Find-first/find-next over host directories, attributes and deletion.
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "platform/dos.h"
#include "platform/dos_names_dosbox.h"
#include "platform/host/dos_host.h"
#include "support/dos_tree.h"
#include "support/unprivileged_run.h"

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

// Writes a file the way another program would while the run holds its names (a write through
// the tree starts a new run).
void writeBehindTheRun(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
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

// Every match of a find as "NAME:attributes:size:device:inode" words. With FileCheck::Deferred
// each match is then checked by openFoundFile, as a rebuild does; a match it finds gone is left
// out, an opened file must have the size of its descriptor.
std::string checkedMatches(std::string_view pattern, std::uint8_t mask, platform::FileCheck check) {
    FindState state;
    FoundFile found;
    std::string text;
    for (bool more = platform::findFirst(pattern, mask, state, found, check); more;
         more = platform::findNext(state, found)) {
        if (check == platform::FileCheck::Deferred) {
            platform::BlockFile file;
            const platform::FoundOpen opened = platform::openFoundFile(state, found, mask, file);
            EXPECT_EQ(file.descriptor >= 0, opened == platform::FoundOpen::Opened) << found.name;
            if (opened == platform::FoundOpen::Opened) {
                EXPECT_EQ(std::min<std::int64_t>(file.size, INT32_MAX), found.size);
            }
            platform::closeBlockFile(file);
            if (opened == platform::FoundOpen::Gone) {
                continue;
            }
        }
        EXPECT_TRUE(found.checked) << found.name;
        text += (text.empty() ? "" : " ") + found.name + ":" + std::to_string(found.attributes) +
                ":" + std::to_string(found.size) + ":" + std::to_string(found.identity.device) +
                ":" + std::to_string(found.identity.inode);
    }
    return text;
}

// A rebuild leaves a plain file's or a directory's check to the open or stat that follows: the
// matches it then has must be those of a find that stat'ed every entry, held directory or not.
TEST_F(DosSearch, AFindThatLeavesEntriesUncheckedEndsWithTheMatchesOfOneThatStatsThem) {
    tree.write("c/DOOM/small.wad", "PWAD");
    std::filesystem::create_directory(tree.path("c/DOOM/dir.wad"));
    struct Case {
        const char* pattern;
        std::uint8_t mask;
    };
    const Case cases[] = {{"*.WAD", 0x27}, {"*.*", 0x37}, {"*.*", 0x27}, {"*", 0x10}};
    for (const bool held : {false, true}) {
        if (held) {
            platform::holdDirectory(".");
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pattern) + (held ? " held" : ""));
            const std::string expected =
                checkedMatches(c.pattern, c.mask, platform::FileCheck::Stat);
            EXPECT_NE(expected, "");
            EXPECT_EQ(checkedMatches(c.pattern, c.mask, platform::FileCheck::Deferred), expected);
        }
        platform::releaseDirectory();
    }
}

// Between the directory read and the open another program may change a file: the open then
// gives what a find that stat'ed the file at that moment would have given.
TEST_F(DosSearch, AFileChangedBeforeItsOpenIsCheckedAsAFindWouldCheckItThen) {
    namespace fs = std::filesystem;
    using platform::FoundOpen;
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> make;
        FoundOpen outcome;
    };
    const fs::path other = tree.path("c/OTHER.BIN");
    std::ofstream(other) << "PWAD and more";
    const Case cases[] = {
        {"left alone", [](const fs::path&) {}, FoundOpen::Opened},
        {"removed", [](const fs::path& file) { fs::remove(file); }, FoundOpen::Gone},
        {"grown", [](const fs::path& file) { std::ofstream(file, std::ios::app) << "grown"; },
         FoundOpen::Opened},
        {"replaced by another file",
         [](const fs::path& file) {
             fs::remove(file);
             std::ofstream(file) << "PWAD other";
         },
         FoundOpen::Opened},
        {"replaced by a link to a file",
         [&](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink(other, file);
         },
         FoundOpen::Listed},
        {"replaced by a dangling link",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink("nowhere", file);
         },
         FoundOpen::Gone},
        {"replaced by a fifo",
         [](const fs::path& file) {
             fs::remove(file);
             ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
         },
         FoundOpen::Gone},
        {"replaced by a directory",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         FoundOpen::Gone},
    };
    for (const bool held : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (held ? " held" : ""));
            tree.write("c/CHANGED/CASE.WAD", "PWAD....");
            tree.startIn("c/CHANGED");
            if (held) {
                platform::holdDirectory("C:\\CHANGED");
            }
            FindState state;
            FoundFile found;
            ASSERT_TRUE(
                platform::findFirst("CASE.WAD", 0x27, state, found, platform::FileCheck::Deferred));
            EXPECT_FALSE(found.checked);
            c.make(tree.path("c/CHANGED/CASE.WAD"));
            // What a find that stats the file gives now; the names are still those held.
            FindState statState;
            FoundFile expected;
            const bool listed = platform::findFirst("CASE.WAD", 0x27, statState, expected);
            platform::BlockFile file;
            EXPECT_EQ(platform::openFoundFile(state, found, 0x27, file), c.outcome);
            EXPECT_EQ(listed, c.outcome != FoundOpen::Gone);
            if (listed) {
                EXPECT_EQ(found.size, expected.size);
                EXPECT_EQ(found.attributes, expected.attributes);
                EXPECT_EQ(found.identity, expected.identity);
                EXPECT_TRUE(found.checked);
            }
            EXPECT_EQ(file.descriptor >= 0, c.outcome == FoundOpen::Opened);
            platform::closeBlockFile(file);
            platform::releaseDirectory();
            fs::remove_all(tree.path("c/CHANGED"));
        }
    }
}

// ext2-4 and tmpfs: file systems whose listing gives the inode that a stat gives.
bool onExt4OrTmpfs(const std::filesystem::path& path) {
    struct statfs system {};
    return statfs(path.c_str(), &system) == 0 &&
           (system.f_type == EXT4_SUPER_MAGIC || system.f_type == TMPFS_MAGIC);
}

// A rebuild's open takes the listing's word for a plain file's type and identity where the
// directory is held and the file system's listing agrees with a stat (checked on the first file
// of the device): the identity is the one a stat gives, and a file so opened has no size until
// its status is taken, which then gives what a stat would. Held or not, the files opened and
// their identities are those of an open that stats each file.
TEST_F(DosSearch, AnOpenOnTheListingGivesTheIdentityThatAStatGives) {
    tree.write("c/DOOM/small.wad", "PWAD");
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        if (held) {
            platform::holdDirectory(".");
        }
        const std::string expected = checkedMatches("*.WAD", 0x27, platform::FileCheck::Stat);
        std::string text;
        int withoutStat = 0;
        FindState state;
        FoundFile found;
        for (bool more =
                 platform::findFirst("*.WAD", 0x27, state, found, platform::FileCheck::Deferred);
             more; more = platform::findNext(state, found)) {
            platform::BlockFile file;
            const platform::FoundOpen opened =
                platform::openFoundFile(state, found, 0x27, file, platform::OpenCheck::Listing);
            EXPECT_EQ(file.descriptor >= 0, opened == platform::FoundOpen::Opened) << found.name;
            if (file.size < 0) {
                ++withoutStat;
                EXPECT_EQ(found.size, 0);
                EXPECT_TRUE(platform::checkBlockFile(file)) << found.name;
                found.size = static_cast<std::int32_t>(file.size);
                // Read-only is not looked at without a stat: the stat's bit is taken here.
                struct stat status {};
                ASSERT_EQ(fstat(file.descriptor, &status), 0);
                found.attributes |= (status.st_mode & S_IWUSR) == 0 ? 0x01 : 0;
            }
            platform::closeBlockFile(file);
            EXPECT_TRUE(found.checked) << found.name;
            text += (text.empty() ? "" : " ") + found.name + ":" +
                    std::to_string(found.attributes) + ":" + std::to_string(found.size) + ":" +
                    std::to_string(found.identity.device) + ":" +
                    std::to_string(found.identity.inode);
        }
        EXPECT_EQ(text, expected);
        if (!held || platform::host::holdSwitchedOff()) {
            EXPECT_EQ(withoutStat, 0) << "only a held directory's files are opened so";
        } else if (onExt4OrTmpfs(tree.path("c"))) {
            EXPECT_GT(withoutStat, 0) << "the files after the first are opened without a stat";
        }
        platform::releaseDirectory();
    }
}

// A subdirectory's identity from the listing, where the platform gives one, is the one a stat
// of the directory gives; a link to a directory, and any directory with the hold off or
// released, is left to the stat.
TEST_F(DosSearch, AListedSubdirectoryHasTheIdentityOfItsStat) {
    std::filesystem::create_directory(tree.path("c/DOOM/more"));
    std::filesystem::create_directory_symlink("more", tree.path("c/DOOM/linked"));
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        if (held) {
            platform::holdDirectory(".");
        }
        // A file opened first shows the device's listings to agree.
        EXPECT_FALSE(checkedMatches("*.WAD", 0x27, platform::FileCheck::Deferred).empty());
        int listed = 0;
        FindState state;
        FoundFile found;
        for (bool more =
                 platform::findFirst("*.*", 0x37, state, found, platform::FileCheck::Deferred);
             more; more = platform::findNext(state, found)) {
            platform::FileIdentity fromListing;
            if (!platform::listedDirectoryIdentity(state, found, fromListing)) {
                continue;
            }
            ++listed;
            EXPECT_NE(found.name, "LINKED") << "a link is stat'ed";
            platform::FileIdentity fromStat;
            ASSERT_TRUE(platform::directoryIdentityOf(found.name, fromStat)) << found.name;
            EXPECT_EQ(fromListing, fromStat) << found.name;
        }
        if (!held || platform::host::holdSwitchedOff()) {
            EXPECT_EQ(listed, 0);
        } else if (onExt4OrTmpfs(tree.path("c"))) {
            EXPECT_GT(listed, 0);
        }
        platform::releaseDirectory();
    }
}

// A file opened on its listing that has become a fifo or a directory since it was listed is
// opened (neither open waits or fails), but its status shows that it is no regular file, and a
// reader leaves it out as a find that stat'ed it would; one that is gone, or has become a link,
// is not opened on its listing at all.
TEST_F(DosSearch, AFileChangedBeforeAnOpenOnTheListingShowsItInItsStatus) {
    namespace fs = std::filesystem;
    using platform::FoundOpen;
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> make;
        bool regular; // what a stat of an opened file shows
    };
    const Case cases[] = {
        {"left alone", [](const fs::path&) {}, true},
        {"replaced by another file",
         [](const fs::path& file) {
             fs::remove(file);
             std::ofstream(file) << "PWAD other";
         },
         true},
        {"replaced by a fifo",
         [](const fs::path& file) {
             fs::remove(file);
             ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
         },
         false},
        {"replaced by a directory",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         false},
        {"removed", [](const fs::path& file) { fs::remove(file); }, false},
        {"replaced by a dangling link",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_symlink("nowhere", file);
         },
         false},
    };
    // The device's listing is shown to agree by a first file opened with a stat.
    tree.write("c/CHANGED/FIRST.WAD", "PWAD....");
    tree.startIn("c/CHANGED");
    platform::holdDirectory("C:\\CHANGED");
    EXPECT_FALSE(checkedMatches("FIRST.WAD", 0x27, platform::FileCheck::Deferred).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        tree.write("c/CHANGED/CASE.WAD", "PWAD....");
        platform::forgetDirectoryNames();
        platform::holdDirectory("C:\\CHANGED");
        FindState state;
        FoundFile found;
        ASSERT_TRUE(
            platform::findFirst("CASE.WAD", 0x27, state, found, platform::FileCheck::Deferred));
        c.make(tree.path("c/CHANGED/CASE.WAD"));
        platform::BlockFile file;
        const FoundOpen opened =
            platform::openFoundFile(state, found, 0x27, file, platform::OpenCheck::Listing);
        if (opened == FoundOpen::Opened && file.size < 0) {
            EXPECT_EQ(platform::checkBlockFile(file), c.regular);
        } else if (opened == FoundOpen::Opened) {
            EXPECT_TRUE(c.regular) << "opened with a stat: a regular file";
        } else {
            EXPECT_FALSE(c.regular && opened == FoundOpen::Gone);
        }
        platform::closeBlockFile(file);
        platform::releaseDirectory();
        fs::remove_all(tree.path("c/CHANGED/CASE.WAD"));
    }
}

// While a directory is held, it is reached as it was when it was held, whatever happens to the
// way there; once released (or with holding switched off) every call goes by path again.
TEST_F(DosSearch, AHeldDirectoryIsReachedAsItWasWhenHeldUntilItIsReleased) {
    tree.write("c/HOLD/A.WAD", "PWAD....");
    tree.startIn("c/HOLD");
    const bool held = platform::holdDirectory("C:\\HOLD");
    if (std::getenv("KESTREL_NO_DIRECTORY_HOLD") == nullptr) {
        EXPECT_TRUE(held);
    }
    EXPECT_FALSE(platform::holdDirectory("C:\\NOSUCH")) << "a directory that is not there";
    EXPECT_TRUE(platform::holdDirectory("C:\\HOLD") == held);
    std::filesystem::rename(tree.path("c/HOLD"), tree.path("c/MOVED"));
    platform::BlockFile file;
    EXPECT_EQ(platform::openBlockFile("C:\\HOLD\\A.WAD", file), held);
    platform::closeBlockFile(file);
    platform::FileIdentity identity;
    EXPECT_EQ(platform::directoryIdentityOf("C:\\HOLD", identity), held);
    platform::releaseDirectory();
    EXPECT_FALSE(platform::openBlockFile("C:\\HOLD\\A.WAD", file));
    EXPECT_FALSE(platform::directoryIdentityOf("C:\\HOLD", identity));
    EXPECT_EQ(search("*.WAD", 0x27), "") << "its entries are stat'ed by path";
}

// A directory's names are read at its first use and hold for the run, as DOSBox holds them;
// only the program's own deletion reads the directory again.
TEST_F(DosSearch, NamesHoldForTheRunUntilTheProgramDeletesAnEntry) {
    EXPECT_EQ(search("NEW*.WAD", 0), "");
    writeBehindTheRun(tree.path("c/DOOM/new.wad"), "");
    writeBehindTheRun(tree.path("c/DOOM/New Two.wad"), "");
    EXPECT_EQ(search("NEW*.WAD", 0), "") << "made by another program after the first use";
    EXPECT_EQ(platform::openFile("NEW.WAD", platform::OpenMode::ReadBinary), nullptr);
    const std::size_t readsBefore = platform::host::directoryReadCount();
    EXPECT_TRUE(platform::deleteFile("DOOM2.WAD"));
    EXPECT_EQ(platform::host::directoryReadCount(), readsBefore) << "read again at its next use";
    EXPECT_EQ(search("NEW*.WAD", 0), "NEW.WAD:20 NEWTWO~1.WAD:20");
    EXPECT_EQ(platform::host::directoryReadCount(), readsBefore + 1);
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
    EXPECT_EQ(platform::host::directoryReadCount() - readsBefore, 2u) << "C:\\ and C:\\BIG";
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

// The names of a host directory's entries in the order its directory read returns them.
std::vector<std::string> namesInReadOrder(const std::filesystem::path& directory) {
    std::vector<std::string> names{".", ".."};
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

platform::FileIdentity identityOnDisk(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Every match of a search with its identity, by DOS name.
std::map<std::string, platform::FileIdentity> identitiesFound(std::string_view pattern) {
    std::map<std::string, platform::FileIdentity> found;
    FindState state;
    FoundFile file;
    for (bool more = platform::findFirst(pattern, 0x37, state, file); more;
         more = platform::findNext(state, file)) {
        found[file.name] = file.identity;
    }
    return found;
}

// A directory of similar long names, a dot file, a subdirectory and a dangling link, all made
// before the run starts.
class DosNamesOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"long name c.wad", "long name a.wad", "long name b.wad"}) {
            tree.write(std::string("c/W/") + name, name);
        }
        tree.write("c/W/.long name d.wad", "d");
        tree.makeDirectory("c/W/long name dir");
        std::filesystem::create_symlink("nowhere", tree.path("c/W/long name link.wad"));
        tree.startIn("c/W");
    }

    // The DOS name that each host name of c/W has now, by the rules over the read order.
    std::map<std::string, std::string> expectedNames() const {
        const std::vector<std::string> hosts = namesInReadOrder(tree.path("c/W"));
        const std::vector<std::string> dos = platform::dosnames::dosbox::assignDosNames(hosts);
        std::map<std::string, std::string> names;
        for (std::size_t i = 0; i < hosts.size(); ++i) {
            names[hosts[i]] = dos[i];
        }
        return names;
    }

    testsupport::DosTree tree;
};

TEST_F(DosNamesOnDisk, EveryEntryCountsInTheDirectoryReadOrder) {
    std::map<std::string, std::string> names = expectedNames();
    // The matches come in DOS-name order; the dangling link has its number but is not shown.
    std::vector<std::string> words;
    for (const char* host :
         {".long name d.wad", "long name a.wad", "long name b.wad", "long name c.wad"}) {
        words.push_back(names[host] + (host[0] == '.' ? ":22" : ":20"));
    }
    std::sort(words.begin(), words.end());
    std::string sorted;
    for (const std::string& word : words) {
        sorted += (sorted.empty() ? "" : " ") + word;
    }
    EXPECT_EQ(search("*.WAD", 0x27), sorted);
    EXPECT_EQ(search("*", 0x10), ".:10 ..:10 " + names["long name dir"] + ":10");
    std::set<std::string> numbers;
    for (const auto& [host, dos] : names) {
        numbers.insert(dos);
    }
    EXPECT_EQ(numbers.size(), names.size()) << "nine distinct names";
}

TEST_F(DosNamesOnDisk, FoundEntriesKeepTheIdentityOfTheirHostFiles) {
    std::map<std::string, std::string> names = expectedNames();
    const auto found = identitiesFound("*.WAD");
    for (const char* host : {"long name a.wad", "long name b.wad", "long name c.wad"}) {
        SCOPED_TRACE(host);
        ASSERT_TRUE(found.contains(names[host]));
        const platform::FileIdentity identity = identityOnDisk(tree.path("c/W/") / host);
        EXPECT_EQ(found.at(names[host]), identity);
        EXPECT_EQ(platform::dosNameFor("C:\\W", identity), names[host]);
        EXPECT_EQ(platform::dosNameFor("C:.", identity), names[host]);
        platform::FileIdentity byName;
        EXPECT_TRUE(platform::identityOf("C:\\W\\" + names[host], byName));
        EXPECT_EQ(byName, identity);
    }
    EXPECT_EQ(platform::dosNameFor("C:\\W", {}), "") << "an unknown identity names nothing";
    EXPECT_EQ(platform::dosNameFor("C:\\NOSUCH", found.begin()->second), "");
}

// The host name behind a found entry, for the screen: by its identity, whatever DOS name it
// has; nothing for an identity that no entry of the directory has.
TEST_F(DosNamesOnDisk, AnEntrysHostNameComesByItsIdentity) {
    std::map<std::string, std::string> names = expectedNames();
    const auto found = identitiesFound("*.WAD");
    for (const char* host :
         {"long name a.wad", "long name b.wad", "long name c.wad", ".long name d.wad"}) {
        SCOPED_TRACE(host);
        const platform::FileIdentity identity = found.at(names[host]);
        EXPECT_EQ(platform::hostNameFor("C:\\W", identity), host);
        EXPECT_EQ(platform::hostNameFor("C:.", identity), host);
    }
    EXPECT_EQ(platform::hostNameFor("C:\\W", {}), "");
    EXPECT_EQ(platform::hostNameFor("C:\\NOSUCH", found.begin()->second), "");
    const platform::FileIdentity a = found.at(names["long name a.wad"]);
    std::filesystem::remove(tree.path("c/W/long name a.wad"));
    EXPECT_EQ(platform::hostNameFor("C:\\W", a), "") << "gone";
}

// After the program's own deletion the later entries take new numbers; whatever acts on an
// entry found before asks for its name by identity and so meets the file it means.
TEST_F(DosNamesOnDisk, AfterADeletionEntriesTakeTheirNewNamesAndNoOtherFileIsHit) {
    std::map<std::string, std::string> before = expectedNames();
    const auto found = identitiesFound("*.WAD");
    // The entry numbered first among the three files goes.
    std::vector<std::string> files = {"long name a.wad", "long name b.wad", "long name c.wad"};
    std::sort(files.begin(), files.end(),
              [&](const std::string& x, const std::string& y) { return before[x] < before[y]; });
    const std::string& first = files[0];
    ASSERT_TRUE(platform::deleteFile("C:\\W\\" + before[first], found.at(before[first])));
    EXPECT_FALSE(tree.exists("c/W/" + first));
    std::map<std::string, std::string> after = expectedNames();
    for (const std::string& host : {files[1], files[2]}) {
        SCOPED_TRACE(host);
        const platform::FileIdentity identity = found.at(before[host]);
        EXPECT_EQ(platform::dosNameFor("C:\\W", identity), after[host]);
        // The old name, where it now names another file, deletes nothing.
        if (before[host] != after[host]) {
            EXPECT_FALSE(platform::deleteFile("C:\\W\\" + before[host], identity));
        }
    }
    EXPECT_TRUE(tree.exists("c/W/" + files[1]));
    EXPECT_TRUE(tree.exists("c/W/" + files[2]));
    const platform::FileIdentity last = found.at(before[files[2]]);
    ASSERT_TRUE(platform::deleteFile("C:\\W\\" + platform::dosNameFor("C:\\W", last), last));
    EXPECT_FALSE(tree.exists("c/W/" + files[2]));
    EXPECT_TRUE(tree.exists("c/W/" + files[1]));
    EXPECT_EQ(platform::dosNameFor("C:\\W", last), "") << "gone";
}

TEST_F(DosNamesOnDisk, AFileReplacedOrRemovedBehindTheProgramIsNeverTakenForTheOldOne) {
    std::map<std::string, std::string> names = expectedNames();
    const auto found = identitiesFound("*.WAD");
    const platform::FileIdentity a = found.at(names["long name a.wad"]);
    const platform::FileIdentity b = found.at(names["long name b.wad"]);
    writeBehindTheRun(tree.path("c/W/replacement"), "new");
    std::filesystem::rename(tree.path("c/W/replacement"), tree.path("c/W/long name a.wad"));
    std::filesystem::remove(tree.path("c/W/long name b.wad"));
    EXPECT_EQ(platform::dosNameFor("C:\\W", a), "");
    EXPECT_EQ(platform::dosNameFor("C:\\W", b), "");
    EXPECT_FALSE(platform::deleteFile("C:\\W\\" + names["long name a.wad"], a));
    EXPECT_TRUE(tree.exists("c/W/long name a.wad")) << "the replacement stays";
    // A case twin copied in later is not seen while the names hold, and is never the file
    // that an identity names.
    tree.write("c/W/x.wad", "x");
    const platform::FileIdentity lower = identitiesFound("X.WAD").at("X.WAD");
    writeBehindTheRun(tree.path("c/W/X.WAD"), "twin");
    EXPECT_EQ(search("X*.WAD", 0), "X.WAD:20");
    ASSERT_TRUE(platform::deleteFile("C:\\W\\" + names["long name c.wad"]));
    const std::string name = platform::dosNameFor("C:\\W", lower);
    EXPECT_TRUE(name == "X.WAD" || name == "X~1.WAD") << name;
    EXPECT_TRUE(platform::deleteFile("C:\\W\\" + name, lower));
    EXPECT_FALSE(tree.exists("c/W/x.wad"));
    EXPECT_EQ(tree.read("c/W/X.WAD"), "twin");
}

// A file that the program creates joins the names as DOSBox adds a file it creates: the entries
// read before keep their names, whatever the directory holds meanwhile.
TEST_F(DosNamesOnDisk, AnEntryTheProgramCreatesIsNamedLastAndRenamesNoOther) {
    const std::map<std::string, std::string> before = expectedNames();
    const std::string directory = tree.path("c/W").native();
    EXPECT_EQ(search("*.WAD", 0).empty(), false);
    writeBehindTheRun(tree.path("c/W/long name 0.wad"), "made by another program");
    writeBehindTheRun(tree.path("c/W/long name e.wad"), "made by this one");
    platform::host::noteNewEntry(directory, "long name e.wad");
    platform::host::noteNewEntry(directory, "long name e.wad"); // once only
    const platform::host::DirListing& listing = platform::host::listingOf(directory);
    ASSERT_EQ(listing.entries.size(), before.size() + 1);
    for (std::size_t i = 0; i + 1 < listing.entries.size(); ++i) {
        EXPECT_EQ(listing.entries[i].dos, before.at(listing.entries[i].host));
    }
    EXPECT_EQ(listing.entries.back().host, "long name e.wad");
    EXPECT_EQ(listing.entries.back().dos, "LONGNA~7.WAD") << "six aliases of LONGNA before it";
    EXPECT_NE(platform::openFile("LONGNA~7.WAD", platform::OpenMode::ReadBinary), nullptr);
    platform::closeAllFiles();
}

// The number of an alias ("LONGNA~3.WAD" is 3).
int aliasNumberOf(const std::string& alias) {
    return std::atoi(alias.c_str() + alias.find('~') + 1);
}

// A walk takes the names of its way as they are now: once a deletion has renumbered them, the
// subdirectory's old alias leads where the new names say, whether the way was walked before
// from the root or is the current directory.
TEST_F(DosNamesOnDisk, AWalkAfterADeletionTakesItsWayByTheNewNames) {
    // Three subdirectories: the one numbered last most likely comes after a file in the read
    // order, whatever order the file system keeps.
    for (const char* directory : {"long name dir", "long name e", "long name f"}) {
        tree.write(std::string("c/W/") + directory + "/inside.wad", "x");
    }
    std::map<std::string, std::string> before = expectedNames();
    std::string directory = "long name dir";
    for (const char* other : {"long name e", "long name f"}) {
        if (aliasNumberOf(before[other]) > aliasNumberOf(before[directory])) {
            directory = other;
        }
    }
    const std::string oldAlias = before[directory];
    EXPECT_EQ(search("C:\\W\\" + oldAlias + "\\*.WAD", 0x27), "INSIDE.WAD:20");
    ASSERT_TRUE(platform::changeDirectory("C:\\W\\" + oldAlias));
    EXPECT_EQ(search("*.WAD", 0x27), "INSIDE.WAD:20");
    // A file numbered before the directory goes: the directory's alias then moves down.
    std::string deleted;
    for (const char* file :
         {"long name a.wad", "long name b.wad", "long name c.wad", ".long name d.wad"}) {
        if (aliasNumberOf(before[file]) < aliasNumberOf(oldAlias)) {
            deleted = file;
        }
    }
    ASSERT_FALSE(deleted.empty()) << "no file comes before " << oldAlias << " in the read order";
    ASSERT_TRUE(platform::deleteFile("C:\\W\\" + before[deleted]));
    const std::string newAlias = expectedNames()[directory];
    ASSERT_NE(newAlias, oldAlias);
    EXPECT_EQ(search("C:\\W\\" + newAlias + "\\*.WAD", 0x27), "INSIDE.WAD:20");
    EXPECT_EQ(search("C:\\W\\" + oldAlias + "\\*.WAD", 0x27), "");
    // The current directory is kept as its DOS names, which now name another entry.
    EXPECT_EQ(search("*.WAD", 0x27), "");
}

// Host names that are all valid 8.3 names once upper-cased, but two pairs of them equal then:
// the later of each pair in the read order takes an alias, as the full rules give it, and
// every name reaches its own file.
TEST(DosNamesPlain, NamesEqualOnceUpperCasedTakeTheNamesOfTheFullRules) {
    testsupport::DosTree tree;
    for (const char* name : {"case.wad", "CASE.WAD", "plain.wad", "b", "b."}) {
        tree.write(std::string("c/T/") + name, name);
    }
    tree.startIn("c/T");
    const std::vector<std::string> hosts = namesInReadOrder(tree.path("c/T"));
    const std::vector<std::string> dos = platform::dosnames::dosbox::assignDosNames(hosts);
    std::vector<std::string> words;
    for (std::size_t i = 2; i < hosts.size(); ++i) {
        words.push_back(dos[i] + ":20");
    }
    std::sort(words.begin(), words.end());
    std::string expected = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        expected += " " + words[i];
    }
    EXPECT_EQ(search("*.*", 0x27), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '~'), 2) << expected;
    for (std::size_t i = 2; i < hosts.size(); ++i) {
        SCOPED_TRACE(hosts[i]);
        platform::FileIdentity identity;
        EXPECT_TRUE(platform::identityOf(dos[i], identity));
        EXPECT_EQ(identity, identityOnDisk(tree.path("c/T/" + hosts[i])));
    }
}

TEST(DosNamesUnreachable, EntriesThatDosBoxCannotOpenAreLeftOutAndNeverReached) {
    testsupport::DosTree tree;
    for (const char* name :
         {"con.wad", "Nul", "com1.txt", "x;y.wad", "x=y.wad", "a.b.c", "\xc3\xa9t\xc3\xa9.wad",
          "semi[1].wad", "ok+.wad", "\xa0.wad", "conx.wad", "com5.wad"}) {
        tree.write(std::string("c/U/") + name, "x");
    }
    tree.startIn("c/U");
    EXPECT_EQ(search("*.*", 0x37), ".:10 ..:10 COM5.WAD:20 CONX.WAD:20 OK+.WAD:20 \xa0.WAD:20");
    for (const char* dos : {"CON.WAD", "NUL", "COM1.TXT", "X;Y.WAD", "X=Y.WAD", "A.B.C",
                            "\xc3\xa9T\xc3\xa9.WAD", "SEMI[1].WAD"}) {
        SCOPED_TRACE(dos);
        EXPECT_EQ(platform::openFile(dos, platform::OpenMode::ReadBinary), nullptr);
        EXPECT_FALSE(platform::deleteFile(dos));
        platform::FileIdentity identity;
        EXPECT_FALSE(platform::identityOf(dos, identity));
    }
    platform::DosFile* file = platform::openFile("ok+.wad", platform::OpenMode::ReadBinary);
    EXPECT_NE(file, nullptr);
    platform::closeFile(file);
}

// Runs body as an ordinary user; body returns nullptr when all is well, else what went wrong.
void runUnprivileged(const char* (*body)()) {
    testsupport::runUnprivileged([body] {
        const char* failure = body();
        return std::string(failure == nullptr ? "" : failure);
    });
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
