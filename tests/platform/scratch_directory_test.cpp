// kestrel-play's scratch directories on a real disk: 0700 and 0600 whatever the umask, a root
// of another user or open to others refused, files never written through a link or over
// another file, and the directories of ended runs removed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/scratch_directory.h"
#include "support/dos_tree.h"
#include "support/unprivileged_run.h"

namespace {

namespace fs = std::filesystem;

// lstat looks at the path itself, so a link is never taken for its target. The mask 07777 keeps
// the set-id and sticky bits, so a stray one fails a comparison with 0700. A path that can't be
// read gives 0, which fails it too.
unsigned modeOf(const fs::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Sets the umask for one scope.
class Umask {
  public:
    // umask sets the new mask and returns the one before it in the same call. The mask belongs to
    // the whole process, so the destructor has to put it back for later rounds and tests.
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t saved_;
};

TEST(ScratchDirectory, PrivateWhateverTheUmaskAndFreshEachTime) {
    testsupport::DosTree tree;
    const fs::path home = tree.path("home");
    fs::create_directories(home);
    fs::permissions(home, fs::perms(0755));
    // The masks are the two extremes and a common one. Under 0 a directory requested as 0777 would
    // stay open to everybody; under 0777 even one requested as 0700 would come out as 0000. Only a
    // mode that doesn't depend on the mask gives 0700 in all three rounds.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0777}}) {
        SCOPED_TRACE(mask);
        // Without this the later rounds would find the directories made under the first mask and
        // check those again. It runs before the new mask is set, since the previous round's Umask
        // has already been destroyed.
        fs::remove_all(home / ".cache");
        const Umask scoped(mask);
        const platform::ScratchResult first =
            platform::makeScratchDirectory(home.string(), ".cache/kestrel/play");
        ASSERT_EQ(first.fault, platform::ScratchFault::None) << first.path << first.reason;
        for (const char* made : {".cache", ".cache/kestrel", ".cache/kestrel/play"}) {
            EXPECT_EQ(modeOf(home / made), 0700u) << made;
        }
        EXPECT_EQ(modeOf(first.path), 0700u);
        EXPECT_EQ(fs::path(first.path).parent_path(), home / ".cache/kestrel/play");
        EXPECT_TRUE(
            fs::path(first.path).filename().string().starts_with(platform::scratchRunPrefix()));
        const platform::ScratchResult file =
            platform::writeScratchFile(first.path, "kestrel-play.conf", "[autoexec]\n");
        ASSERT_EQ(file.fault, platform::ScratchFault::None) << file.reason;
        EXPECT_EQ(modeOf(file.path), 0600u);
        // The same process asks again while its first directory still exists, so a name made from
        // the process id alone would collide.
        const platform::ScratchResult second =
            platform::makeScratchDirectory(home.string(), ".cache/kestrel/play");
        EXPECT_NE(second.path, first.path);
    }
}

TEST(ScratchDirectory, NeverWritesThroughALinkOrOverAFile) {
    testsupport::DosTree tree;
    const platform::ScratchResult run =
        platform::makeScratchDirectory(tree.root().string(), "play");
    ASSERT_EQ(run.fault, platform::ScratchFault::None);
    const fs::path victim = tree.path("victim");
    std::ofstream(victim) << "kept";
    // The link's target exists and can be written, so an open that followed the link would succeed
    // and overwrite it.
    fs::create_symlink(victim, fs::path(run.path) / "START.BAT");
    std::ofstream(fs::path(run.path) / "ENTER.TXT") << "planted";
    for (const char* name : {"START.BAT", "ENTER.TXT"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::writeScratchFile(run.path, name, "ours").fault,
                  platform::ScratchFault::CannotMake);
    }
    std::string kept;
    std::ifstream(victim) >> kept;
    EXPECT_EQ(kept, "kept");
    // A run directory that is no longer private is not written into.
    fs::permissions(run.path, fs::perms(0777));
    // The name X is unused here, so the directory's mode is the only reason left to refuse.
    EXPECT_EQ(platform::writeScratchFile(run.path, "X", "x").fault,
              platform::ScratchFault::OpenToOthers);
}

TEST(ScratchDirectory, RootsThatAreNotPrivateAreRefusedNamingTheDirectory) {
    testsupport::DosTree tree;
    const fs::path base = tree.path("base");
    fs::create_directories(base / "kestrel/play");
    fs::create_directories(tree.path("elsewhere"));
    fs::create_symlink(tree.path("elsewhere"), base / "linked");
    std::ofstream(base / "file") << "";
    struct Case {
        const char* below;
        fs::perms baseMode;
        platform::ScratchFault fault;
        fs::path at;
    };
    // Write permission for the group is enough for a refusal, and the sticky bit in 01777 doesn't
    // excuse an open directory. The link leads to a real directory but is still refused. The path
    // reported is the component at fault, base/linked, not the longer base/linked/play.
    const Case cases[] = {
        {"kestrel/play", fs::perms(0755), platform::ScratchFault::None, {}},
        {"kestrel/play", fs::perms(0775), platform::ScratchFault::OpenToOthers, base},
        {"kestrel/play", fs::perms(01777), platform::ScratchFault::OpenToOthers, base},
        {"linked/play", fs::perms(0755), platform::ScratchFault::NotADirectory, base / "linked"},
        {"file/play", fs::perms(0755), platform::ScratchFault::NotADirectory, base / "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        fs::permissions(base, c.baseMode);
        const platform::ScratchResult result =
            platform::makeScratchDirectory(base.string(), c.below);
        EXPECT_EQ(result.fault, c.fault);
        if (c.fault != platform::ScratchFault::None) {
            EXPECT_EQ(result.path, c.at.string());
        }
    }
    // The base is acceptable again, so the refusal must come from the directory between it and the
    // last one, which others may write to.
    fs::permissions(base, fs::perms(0755));
    fs::permissions(base / "kestrel", fs::perms(0757));
    EXPECT_EQ(platform::makeScratchDirectory(base.string(), "kestrel/play").fault,
              platform::ScratchFault::OpenToOthers);
}

// Another user's directories: root's, as seen by an ordinary user.
TEST(ScratchDirectory, AnotherUsersRootIsRefused) {
    testsupport::DosTree tree;
    const fs::path shared = tree.path("shared");
    fs::create_directories(shared / "kestrel-play");
    // The unprivileged user must be able to pass through the tree's root to reach the shared
    // directory.
    fs::permissions(tree.root(), fs::perms(0755));
    fs::permissions(shared, fs::perms(0755));
    testsupport::runUnprivileged([&]() -> std::string {
        if (geteuid() == 0) {
            return {};
        }
        const platform::ScratchResult result =
            platform::makeScratchDirectory(shared.string(), "kestrel-play");
        // Mode 0755 gives no write access to others, so ownership alone must cause the refusal,
        // and the path must name the root that was passed in.
        if (result.fault != platform::ScratchFault::NotOwned || result.path != shared.string()) {
            return "not refused as another user's: " + result.path;
        }
        return {};
    });
}

TEST(ScratchDirectory, EndedRunsAreRemovedRunningOnesKept) {
    testsupport::DosTree tree;
    const fs::path root = tree.path("play");
    const std::string running = std::to_string(getpid());
    struct Case {
        std::string name;
        bool kept;
    };
    // 999999999 is above the highest process id Linux allows, so no running process can have it. A
    // name goes only if it is such an id, alone or with a six-character ending: the
    // three-character ending and the name without an id both stay.
    const Case cases[] = {
        {"999999999-abcdef", false}, {"999999999", false}, {"999999999-abc", true}, {"notes", true},
        {running + "-abcdef", true}, {running, true},
    };
    for (const Case& c : cases) {
        // The inner directory makes removal recursive, as a plain rmdir would fail on it.
        fs::create_directories(root / c.name / "inside");
    }
    // Making a new run directory is what triggers the removal of the ended ones.
    ASSERT_EQ(platform::makeScratchDirectory(tree.root().string(), "play").fault,
              platform::ScratchFault::None);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(root / c.name), c.kept) << c.name;
    }
}

} // namespace
