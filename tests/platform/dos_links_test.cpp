// Symbolic links under the DOS layer: a write replaces the link itself, and deletion and
// attribute changes act on the link, so a link planted in a shared directory can never make the
// program change another file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/unprivileged_run.h"

namespace {

namespace fs = std::filesystem;
using platform::OpenMode;

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// Writes text to a DOS path through the layer; false when the open or the close fails.
bool writeFile(std::string_view dosPath, std::string_view text) {
    platform::DosFile* file = platform::openFile(dosPath, OpenMode::WriteText);
    if (file == nullptr) {
        return false;
    }
    const bool written = platform::writeText(file, text);
    return platform::closeFile(file) && written;
}

class DosLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.write("c/elsewhere/start.bat", "old");
        tree.write("c/elsewhere/locked.bat", "locked");
        chmod(tree.path("c/elsewhere/locked.bat").c_str(), 0444);
        tree.makeDirectory("c/elsewhere/dir");
        ASSERT_EQ(mkfifo(tree.path("c/elsewhere/fifo").c_str(), 0644), 0);
        tree.makeDirectory("c/DOOM");
        tree.startIn("c/DOOM");
    }
    void TearDown() override { platform::closeAllFiles(); }

    // The bytes, mode and type of every entry below c/elsewhere.
    std::string elsewhere() const {
        std::string text;
        for (const auto& entry : fs::directory_iterator(tree.path("c/elsewhere"))) {
            text += entry.path().filename().string() + ":" +
                    std::to_string(static_cast<int>(entry.symlink_status().type())) + ":" +
                    std::to_string(modeOf(entry.path()));
            if (entry.is_regular_file()) {
                text += ":" + tree.read("c/elsewhere/" + entry.path().filename().string());
            }
            text += " ";
        }
        return text;
    }

    // The names in c/DOOM, hidden ones included.
    std::vector<std::string> doomNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tree.path("c/DOOM"))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::DosTree tree;
};

TEST_F(DosLinks, AWriteReplacesTheLinkItselfAndNeverItsTarget) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& link)> make;
        bool written; // false: refused, the link stays
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [](const fs::path& link) { fs::create_symlink("../elsewhere/start.bat", link); }, true},
        {"an absolute link",
         [&](const fs::path& link) {
             fs::create_symlink(tree.path("c/elsewhere/start.bat"), link);
         },
         true},
        {"a link to a read-only file",
         [](const fs::path& link) { fs::create_symlink("../elsewhere/locked.bat", link); }, true},
        {"a link to a fifo",
         [](const fs::path& link) { fs::create_symlink("../elsewhere/fifo", link); }, true},
        {"a dangling link",
         [](const fs::path& link) { fs::create_symlink("../elsewhere/missing.bat", link); }, true},
        {"a link to itself", [](const fs::path& link) { fs::create_symlink("START.BAT", link); },
         true},
        {"a hard link to a file elsewhere",
         [&](const fs::path& link) {
             fs::create_hard_link(tree.path("c/elsewhere/start.bat"), link);
         },
         true},
        {"a link to a directory",
         [](const fs::path& link) { fs::create_directory_symlink("../elsewhere/dir", link); },
         false},
    };
    const std::string before = elsewhere();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path link = tree.path("c/DOOM/START.BAT");
        fs::remove(link);
        c.make(link);
        EXPECT_EQ(writeFile("START.BAT", "@echo off\n"), c.written);
        EXPECT_EQ(elsewhere(), before) << "nothing outside the written name changes";
        if (c.written) {
            // Read only once it is a file: through a link to the fifo the read would wait.
            const bool regular = fs::symlink_status(link).type() == fs::file_type::regular;
            EXPECT_TRUE(regular) << "the link was not replaced by a file of its own";
            if (regular) {
                EXPECT_EQ(tree.read("c/DOOM/START.BAT"), "@echo off\r\n");
                EXPECT_EQ(fs::hard_link_count(link), 1u);
            }
        } else {
            EXPECT_TRUE(fs::is_symlink(link));
        }
        EXPECT_EQ(doomNames(), std::vector<std::string>{"START.BAT"}) << "no temporary file left";
    }
}

TEST_F(DosLinks, DeletionAndAttributesActOnTheLinkAndNeverOnItsTarget) {
    struct Case {
        const char* name;
        const char* target;   // below c/, linked from c/DOOM/LINKED.WAD; nullptr: a plain file
        mode_t mode;          // of the target (or of the plain file)
        bool readOnlyAllowed; // setting the read-only bit succeeds
        bool deleted;         // the deletion's pair of calls succeeds
    };
    const Case cases[] = {
        {"a link to a read-only file", "elsewhere/linked.wad", 0444, false, true},
        {"a link to a writable file", "elsewhere/linked.wad", 0644, false, true},
        {"a read-only file itself", nullptr, 0444, true, true},
        {"a writable file itself", nullptr, 0644, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path name = tree.path("c/DOOM/LINKED.WAD");
        fs::remove(name);
        fs::path file = name;
        if (c.target != nullptr) {
            file = tree.path(std::string("c/") + c.target);
            tree.write(std::string("c/") + c.target, "PWAD");
            fs::create_symlink(file, name);
        } else {
            tree.write("c/DOOM/LINKED.WAD", "PWAD");
        }
        chmod(file.c_str(), c.mode);

        EXPECT_EQ(platform::setFileAttributes("LINKED.WAD", platform::AttrReadOnly),
                  c.readOnlyAllowed);
        if (c.target != nullptr) {
            EXPECT_EQ(modeOf(file), c.mode) << "setting read-only leaves the target alone";
        }
        // The deletion of a WAD from the menu: read-only cleared, then the file deleted.
        EXPECT_EQ(platform::setFileAttributes("LINKED.WAD", 0) &&
                      platform::deleteFile("LINKED.WAD"),
                  c.deleted);
        EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
        if (c.target != nullptr) {
            EXPECT_EQ(modeOf(file), c.mode) << "the target keeps its mode";
            EXPECT_EQ(tree.read(std::string("c/") + c.target), "PWAD");
            fs::remove(file);
        }
    }
}

TEST_F(DosLinks, LinksThatLeadToNoFileAreNeitherDeletedNorChanged) {
    fs::create_symlink("../elsewhere/missing.wad", tree.path("c/DOOM/DANGLE.WAD"));
    fs::create_directory_symlink("../elsewhere/dir", tree.path("c/DOOM/DIR.WAD"));
    fs::create_symlink("../elsewhere/fifo", tree.path("c/DOOM/FIFO.WAD"));
    const std::string before = elsewhere();
    for (const char* name : {"DANGLE.WAD", "DIR.WAD", "FIFO.WAD"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::deleteFile(name));
        EXPECT_FALSE(platform::setFileAttributes(name, platform::AttrReadOnly));
    }
    EXPECT_EQ(elsewhere(), before);
    EXPECT_EQ(doomNames(), (std::vector<std::string>{"DANGLE.WAD", "DIR.WAD", "FIFO.WAD"}));
}

// As an ordinary user: the new file is made beside the link, so a link into a directory that
// the user may not write is still replaced, and a target in such a directory never changes.
TEST(DosLinksUnprivileged, ALinkIntoAnUnwritableDirectoryIsReplacedAndItsTargetKept) {
    testsupport::runUnprivileged([]() -> std::string {
        testsupport::DosTree tree;
        tree.write("c/shared/start.bat", "old");
        tree.write("c/shared/linked.wad", "PWAD");
        chmod(tree.path("c/shared/linked.wad").c_str(), 0444);
        tree.makeDirectory("c/DOOM");
        fs::create_symlink("../shared/start.bat", tree.path("c/DOOM/START.BAT"));
        fs::create_symlink("../shared/linked.wad", tree.path("c/DOOM/LINKED.WAD"));
        chmod(tree.path("c/shared").c_str(), 0555);
        tree.startIn("c/DOOM");
        std::string failures;
        if (!writeFile("START.BAT", "new\n")) {
            failures += "START.BAT through the link was not written; ";
        } else if (fs::is_symlink(tree.path("c/DOOM/START.BAT")) ||
                   tree.read("c/DOOM/START.BAT") != "new\r\n") {
            failures += "START.BAT is not the new regular file; ";
        }
        if (tree.read("c/shared/start.bat") != "old") {
            failures += "the link's target changed; ";
        }
        if (!platform::setFileAttributes("LINKED.WAD", 0) || !platform::deleteFile("LINKED.WAD")) {
            failures += "the linked WAD was not deleted; ";
        }
        if (modeOf(tree.path("c/shared/linked.wad")) != 0444) {
            failures += "the linked WAD's target lost its read-only mode; ";
        }
        chmod(tree.path("c/shared").c_str(), 0755);
        return failures;
    });
}

} // namespace
