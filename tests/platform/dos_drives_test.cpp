// Drive table, start directory, per-drive current directories and path resolution.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/dos_names_dosbox.h"
#include "platform/dos_names_dosboxx.h"
#include "support/dos_tree.h"
#include "support/unprivileged_run.h"

namespace {

using platform::changeDirectory;
using platform::currentDirectory;
using platform::currentDrive;
using platform::hostPathOf;
using platform::selectDrive;

// Drive numbers count from 1 for A:, so C: is 3 and D: is 4. The bare numbers in the tests further
// down follow the same count, up to 9 for I:.
constexpr int DriveC = 3;
constexpr int DriveD = 4;

// The tests share a small tree whose host names are in mixed case, one of them with a blank, so a
// host name that comes back where a DOS name is due shows at once. UserDriveTable builds on this
// fixture and calls this SetUp before its own steps.
class DosDrives : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.makeDirectory("c/Games/Doom Stuff/wads");
        tree.makeDirectory("c/Games/doom");
        tree.write("c/Games/file.wad", "x");
    }
    testsupport::DosTree tree;
};

// The alias shows the whole rule: "Doom Stuff" loses its blank, is cut to the six letters DOOMST
// and takes ~1, while "wads" fits as it is and is put in capitals. At the drive's root the
// backslash stays at the end; below it there is none.
TEST_F(DosDrives, StartDirectoryIsTheWorkingDirectoryInDosNames) {
    tree.startIn("c/Games/Doom Stuff/wads");
    EXPECT_EQ(currentDrive(), DriveC);
    EXPECT_EQ(currentDirectory(), "C:\\GAMES\\DOOMST~1\\WADS");

    tree.startIn("c");
    EXPECT_EQ(currentDirectory(), "C:\\");
}

// The start directory c/Games/doom lies both under C:, as \GAMES\DOOM, and under D:, as \DOOM. The
// deeper mount wins, so the run starts on D:, and C: is left at its root instead of at the same
// place under its own name.
TEST_F(DosDrives, StartDriveIsTheLongestMountedPrefix) {
    platform::mountDrive('D', tree.path("c/Games"));
    platform::mountDrive('E', tree.path("c/Gam")); // a prefix as text, not by components
    tree.makeDirectory("c/Gam");
    tree.startIn("c/Games/doom");
    EXPECT_EQ(currentDrive(), DriveD);
    EXPECT_EQ(currentDirectory(), "D:\\DOOM");
    selectDrive(DriveC);
    EXPECT_EQ(currentDirectory(), "C:\\") << "other drives start at their root";
}

TEST_F(DosDrives, AWorkingDirectoryOnNoDriveIsReportedAndChangesNothing) {
    tree.makeDirectory("elsewhere/DOOM");
    tree.makeDirectory("cd/DOOM"); // "c" is a prefix of its name, not of its path
    platform::mountDrive('D', tree.path("c/Games"));
    struct Case {
        const char* name;
        std::filesystem::path working;
        bool onDrive;
        const char* directory; // afterwards
    };
    const Case cases[] = {
        {"outside every drive", tree.path("elsewhere/DOOM"), false, "C:\\"},
        {"beside a drive", tree.path("cd/DOOM"), false, "C:\\"},
        {"no path at all", {}, false, "C:\\"},
        {"inside a drive", tree.path("c/Games/doom"), true, "D:\\DOOM"},
        {"a drive's root", tree.path("c/Games"), true, "D:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.startIn("c");
        EXPECT_EQ(platform::setStartFromWorkingDirectory(c.working), c.onDrive);
        EXPECT_EQ(currentDirectory(), c.directory);
    }
}

// As an ordinary user, below a directory that may be searched but not listed: the start
// directory keeps its own name, and the files in it are reached under that name.
TEST(DosDrivesUnprivileged, AStartBelowAnUnlistableDirectoryKeepsItsName) {
    // The body gathers its failures as text and returns them, an empty string meaning that all
    // went well. Each piece of text carries the start directory and the mode, as SCOPED_TRACE
    // would do in the other tests.
    testsupport::runUnprivileged([]() -> std::string {
        struct Case {
            const char* start;
            mode_t parentMode;
            const char* directory;
        };
        // Mode 0711 leaves the owner all rights and gives others search only; 0311 takes listing
        // from the owner too. The rows doom and Doom have the same DOS name, so the DOS side
        // cannot tell them apart and only the host path checked below shows that the right case
        // was kept.
        const Case cases[] = {
            {"c/Locked/doom", 0711, "C:\\LOCKED\\DOOM"},
            {"c/Locked/Doom", 0711, "C:\\LOCKED\\DOOM"},
            {"c/Locked/Doom Stuff", 0711, "C:\\LOCKED\\DOOMST~1"},
            {"c/Locked/Doom Stuff/wads", 0711, "C:\\LOCKED\\DOOMST~1\\WADS"},
            {"c/Locked/Doom Stuff", 0311, "C:\\LOCKED\\DOOMST~1"},
        };
        std::string failures;
        for (const Case& c : cases) {
            // A new tree for each row keeps a single start directory under Locked. With doom and
            // Doom side by side, both would claim the name DOOM and the expected names would no
            // longer hold.
            testsupport::DosTree tree;
            tree.write(std::string(c.start) + "/KESTREL.CFG", "DOOMDIR C:\\DOOM\r\n");
            // The mode is changed after the file is written and before the start directory is set,
            // so the naming of the start directory already meets the restricted parent.
            chmod(tree.path("c/Locked").c_str(), c.parentMode);
            tree.startIn(c.start);
            // The mode is printed in decimal: 0711 appears as 457 and 0311 as 201.
            const std::string trace =
                std::string(c.start) + " below mode " + std::to_string(c.parentMode) + ": ";
            if (currentDirectory() != c.directory) {
                failures += trace + "named " + currentDirectory() + "; ";
            }
            // Opened by its bare name, so the path runs through the current directory that startIn
            // has just set.
            platform::DosFile* file =
                platform::openFile("KESTREL.CFG", platform::OpenMode::ReadText);
            if (file == nullptr) {
                failures += trace + "KESTREL.CFG cannot be opened there; ";
            }
            platform::closeFile(file);
            // The same file once more, now by its full DOS path. The walk has to get through
            // Locked by name and end at the host spelling, for example C:\LOCKED\DOOM\KESTREL.CFG
            // at c/Locked/Doom/KESTREL.CFG in the second row.
            if (hostPathOf(std::string(c.directory) + "\\KESTREL.CFG") !=
                tree.path(std::string(c.start) + "/KESTREL.CFG")) {
                failures += trace + "its path leads elsewhere; ";
            }
            // Gives the owner listing back before the tree goes out of scope at the end of this
            // pass; under 0311 its contents could not be listed.
            chmod(tree.path("c/Locked").c_str(), 0755);
        }
        return failures;
    });
}

TEST_F(DosDrives, ChangeDirectoryResolvesPathsLikeDos) {
    struct Case {
        const char* path;
        bool changes;
        const char* after;
    };
    // Going up stops at the root, so three steps up from C:\GAMES still succeed and end at C:\.
    // Each step must exist when it is taken: nosuch\.. fails although its parts would cancel out
    // as text. A file, an empty path and a drive that is not mounted are refused as well, and
    // after a refusal the current directory is the one from before.
    const Case cases[] = {
        {"doom", true, "C:\\GAMES\\DOOM"},
        {"DOOMST~1\\wads", true, "C:\\GAMES\\DOOMST~1\\WADS"},
        {"doomst~1\\WADS\\", true, "C:\\GAMES\\DOOMST~1\\WADS"},
        {".", true, "C:\\GAMES"},
        {"..", true, "C:\\"},
        {"..\\..\\..", true, "C:\\"},
        {"\\", true, "C:\\"},
        {"C:\\", true, "C:\\"},
        {"c:\\games\\doom", true, "C:\\GAMES\\DOOM"},
        {"\\Games\\.\\doom\\..", true, "C:\\GAMES"},
        {"/games/doom", true, "C:\\GAMES\\DOOM"},
        {"nosuch", false, "C:\\GAMES"},
        {"nosuch\\..", false, "C:\\GAMES"},
        {"file.wad", false, "C:\\GAMES"},
        {"Doom Stuff", false, "C:\\GAMES"}, // host names are not DOS names
        {"", false, "C:\\GAMES"},
        {"E:\\", false, "C:\\GAMES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The relative rows count from C:\GAMES, so the directory is set again each time;
        // otherwise a row would start where the last one ended.
        ASSERT_TRUE(changeDirectory("C:\\GAMES"));
        EXPECT_EQ(changeDirectory(c.path), c.changes);
        EXPECT_EQ(currentDirectory(), c.after);
        EXPECT_EQ(currentDrive(), DriveC);
    }
}

TEST_F(DosDrives, EachDriveKeepsItsOwnCurrentDirectory) {
    tree.makeDirectory("d/X/Y");
    tree.mount('D');
    tree.startIn("c/Games");

    EXPECT_TRUE(changeDirectory("D:\\X"));
    EXPECT_EQ(currentDrive(), DriveC) << "a drive prefix does not select the drive";
    EXPECT_EQ(currentDirectory(), "C:\\GAMES");

    // The change to D:\X was made while C: was current and comes to light only now that D: is
    // selected.
    selectDrive(DriveD);
    EXPECT_EQ(currentDrive(), DriveD);
    EXPECT_EQ(currentDirectory(), "D:\\X");
    EXPECT_TRUE(changeDirectory("Y"));
    EXPECT_TRUE(changeDirectory("C:DOOM")); // relative to C:'s own current directory
    EXPECT_EQ(currentDirectory(), "D:\\X\\Y");

    // C:DOOM was resolved while D: stood in D:\X. It started from C:'s own \GAMES, so C: is now in
    // C:\GAMES\DOOM and D: has not moved.
    selectDrive(DriveC);
    EXPECT_EQ(currentDirectory(), "C:\\GAMES\\DOOM");
}

TEST_F(DosDrives, UnmappedOrVanishedDrivesAreNeverSelected) {
    tree.startIn("c/Games");
    // 0, 27 and -1 lie outside the letters A to Z; 1, 2, 5 and 26 are letters with nothing
    // mounted. In both groups selectDrive gives no error, so the current drive is what tells.
    for (const int drive : {0, 1, 2, 5, 26, 27, -1}) {
        SCOPED_TRACE(drive);
        selectDrive(drive);
        EXPECT_EQ(currentDrive(), DriveC);
    }
    tree.mount('D');
    // D: is still mounted here, but its directory is gone from the disk. Both the selection and
    // the path lookup must therefore look at the disk and not just at the drive table.
    std::filesystem::remove(tree.drive('D'));
    selectDrive(DriveD);
    EXPECT_EQ(currentDrive(), DriveC);
    EXPECT_TRUE(hostPathOf("D:\\").empty());
}

// Only the last part of a path may be absent. It is then given in capitals, as new.txt becomes
// NEW.TXT, ready for a file to be created. A missing directory on the way, a blank in a name or a
// wildcard gives an empty path, which callers must test for.
TEST_F(DosDrives, HostPathsFollowAliasesAndNameFilesToBeCreated) {
    tree.startIn("c/Games");
    EXPECT_EQ(hostPathOf("DOOMST~1\\WADS"), tree.path("c/Games/Doom Stuff/wads"));
    EXPECT_EQ(hostPathOf("C:\\GAMES\\FILE.WAD"), tree.path("c/Games/file.wad"));
    EXPECT_EQ(hostPathOf("new.txt"), tree.path("c/Games/NEW.TXT"));
    EXPECT_EQ(hostPathOf("C:\\"), tree.drive('C'));
    EXPECT_TRUE(hostPathOf("NOSUCH\\NEW.TXT").empty());
    EXPECT_TRUE(hostPathOf("bad name.txt").empty());
    EXPECT_TRUE(hostPathOf("*.WAD").empty());
}

TEST_F(DosDrives, LongAndStrangePathsFailQuietly) {
    std::string deep;
    // Builds 40,000 characters that go down into DOOM and up again 5,000 times, so the path ends
    // where it began and the final DOOM decides the result. A limit on the length of the text as
    // written would fail it.
    for (int i = 0; i < 5000; ++i) {
        deep += "DOOM\\..\\";
    }
    tree.startIn("c/Games");
    EXPECT_TRUE(changeDirectory(deep + "DOOM"));
    EXPECT_FALSE(changeDirectory(std::string(10000, 'A')));
    // The length is given so that the zero byte stays inside the string; without it the text would
    // end after the A and test a plain missing name.
    EXPECT_FALSE(changeDirectory(std::string("A\0B", 3)));
    EXPECT_FALSE(changeDirectory("::"));
    // A run of backslashes counts as one, so this is simply \GAMES from the root.
    EXPECT_EQ(hostPathOf(std::string(20000, '\\') + "GAMES"), tree.path("c/Games"));
}

// The bytes of a file reached by a DOS path, or "(none)" when it cannot be opened.
std::string contentsAt(std::string_view dosPath) {
    platform::DosFile* file = platform::openFile(dosPath, platform::OpenMode::ReadBinary);
    if (file == nullptr) {
        return "(none)";
    }
    std::string text;
    // readChar gives a byte as a number from 0 up and a negative value at the end, so a zero byte
    // in the file does not stop the loop.
    for (int c = platform::readChar(file); c >= 0; c = platform::readChar(file)) {
        text += static_cast<char>(c);
    }
    platform::closeFile(file);
    return text;
}

// Walks that went the same way before take their steps from memory: a path must still lead
// where the directories on disk now lead it.
TEST_F(DosDrives, APathWalkedBeforeFollowsChangesOnTheWay) {
    namespace fs = std::filesystem;
    tree.mount('D');
    struct Case {
        const char* change;
        const char* currentDirectory; // made current before the first walk, when not null
        const char* path;
        std::function<void()> make;
        const char* before;
        const char* after;
    };
    // The make functions run later, between the reads, not while the table is built. Each row has
    // a directory or drive of its own, so a change made for one leaves the others' files alone.
    const Case cases[] = {
        {"a directory on the way renamed", nullptr, "C:\\WALK1\\SUB\\F.TXT",
         [&] { fs::rename(tree.path("c/WALK1/SUB"), tree.path("c/WALK1/OTHER")); }, "one",
         "(none)"},
        {"a directory on the way replaced", nullptr, "C:\\WALK2\\SUB\\F.TXT",
         [&] {
             fs::rename(tree.path("c/WALK2/SUB"), tree.path("c/WALK2/SUB.OLD"));
             tree.write("c/WALK2/SUB/F.TXT", "new");
         },
         "old", "new"},
        // Names hold for the run: a directory made by another program while the run holds the
        // names takes no alias from one read before.
        {"an alias sought by a new name", nullptr, "C:\\WALK3\\LONGNA~1\\F.TXT",
         [&] {
             // Made with plain file calls, because the tree's own write would forget the names
             // held. LONGNA~1 fits both long names, and naming the directory afresh could hand it
             // to the newcomer; the answer must stay "b".
             fs::create_directories(tree.path("c/WALK3/long name a"));
             std::ofstream(tree.path("c/WALK3/long name a/F.TXT")) << "a";
         },
         "b", "b"},
        {"a linked directory pointed elsewhere", nullptr, "C:\\WALK4\\LINK\\F.TXT",
         [&] {
             fs::remove(tree.path("c/WALK4/LINK"));
             fs::create_directory_symlink("B", tree.path("c/WALK4/LINK"));
         },
         "a", "b"},
        {"the drive's root replaced", nullptr, "D:\\SUB\\F.TXT",
         [&] {
             // The mount stands for a path, not for the directory first found there: once the old
             // one is moved away, D: must lead into the new directory of the same name.
             fs::rename(tree.drive('D'), tree.path("d.old"));
             tree.write("d/SUB/F.TXT", "new");
         },
         "old", "new"},
        {"a directory above the current one renamed", "C:\\WALK6\\SUB", "F.TXT",
         [&] { fs::rename(tree.path("c/WALK6"), tree.path("c/WALK6X")); }, "six", "(none)"},
    };
    tree.write("c/WALK1/SUB/F.TXT", "one");
    tree.write("c/WALK2/SUB/F.TXT", "old");
    tree.write("c/WALK3/long name b/F.TXT", "b");
    tree.write("c/WALK4/A/F.TXT", "a");
    tree.write("c/WALK4/B/F.TXT", "b");
    fs::create_directory_symlink("A", tree.path("c/WALK4/LINK"));
    tree.write("d/SUB/F.TXT", "old");
    tree.write("c/WALK6/SUB/F.TXT", "six");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        if (c.currentDirectory != nullptr) {
            ASSERT_TRUE(changeDirectory(c.currentDirectory));
        }
        // The first read walks the path on disk and the second can use the remembered steps, so
        // the change below meets a path that is already remembered. Both must give the same bytes.
        EXPECT_EQ(contentsAt(c.path), c.before);
        EXPECT_EQ(contentsAt(c.path), c.before);
        c.make();
        EXPECT_EQ(contentsAt(c.path), c.after);
    }
}

// Points XDG_CONFIG_HOME at a directory of the tree for one test.
class UserDriveTable : public DosDrives {
  protected:
    void SetUp() override {
        DosDrives::SetUp();
        // The value is copied into a string because the setenv below may make the pointer from
        // getenv invalid.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            saved = old;
        }
        setenv("XDG_CONFIG_HOME", tree.path("config").c_str(), 1);
    }
    void TearDown() override {
        if (saved) {
            setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        // The dialect is set for the whole process, not for the tree. A table with a NAMES line
        // would otherwise go on naming entries in the tests that run after this one.
        platform::dosnames::resetNamingDialect();
    }
    // Empty when the variable was not set at all, so that TearDown can remove it again instead of
    // leaving it set to an empty text.
    std::optional<std::string> saved;
};

TEST_F(UserDriveTable, MountsEveryReadableLineWhoseDirectoryExists) {
    tree.makeDirectory("d/CD");
    tree.makeDirectory("f");
    tree.makeDirectory("my#1");
    const std::string root = tree.root().string();
    // A # after blanks starts a comment, but the one inside my#1 belongs to the path. The line for
    // F: has a small letter, tabs and CR LF and still counts. E: names a missing directory, G: has
    // no path and H: has a relative one; these are skipped without stopping the lines after them.
    tree.write("config/kestrel/drives", "# drives for the tests\n"
                                        "D: " +
                                            root +
                                            "/d   # the CD\n"
                                            "E: " +
                                            root +
                                            "/missing\n"
                                            "garbage line\n"
                                            "G:\n"
                                            "H: relative/path\n"
                                            "\tf:\t" +
                                            root +
                                            "/f\r\n"
                                            "I: " +
                                            root + "/my#1\n");
    platform::loadUserDriveTable();

    struct Case {
        int drive;
        bool exists;
    };
    const Case cases[] = {{4, true}, {5, false}, {6, true}, {7, false}, {8, false}, {9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive);
        // Starts from C: each time, so a refused drive leaves C: current and not the drive the row
        // before had selected.
        selectDrive(DriveC);
        selectDrive(c.drive);
        EXPECT_EQ(currentDrive(), c.exists ? c.drive : DriveC);
    }
    EXPECT_EQ(hostPathOf("D:\\CD"), tree.path("d/CD"));
    EXPECT_EQ(hostPathOf("C:\\GAMES"), tree.path("c/Games")) << "C: stays as it was";
}

// The NAMES line chooses the DOSBox the drives are for, and so the dialect that names their
// entries: each table below is read over the one before it, with the names of D: held
// in between, so that names given by the dialect before would show.
TEST_F(UserDriveTable, TheNamesLineChoosesTheDialectAndTheLastOneCounts) {
    using platform::DosBoxKind;
    tree.write("d/x+y.wad", "PWAD");
    const std::string drive = "D: " + tree.path("d").string();
    const std::string other = "E: " + tree.path("c/Games").string();
    struct Case {
        const char* name;
        std::string table;
        DosBoxKind kind;
    };
    // A line counts only if it is NAMES and one known word, with blanks or a comment after it at
    // most; in DOSBOX-X#x the # is part of the word, so the line is skipped. The row made of such
    // lines follows a table for DOSBox-X, so a kind left over from the table before would fail it.
    const Case cases[] = {
        {"no NAMES line", drive + "\n", DosBoxKind::DosBox},
        {"DOSBOX-X", drive + "\nNAMES DOSBOX-X\n", DosBoxKind::DosBoxX},
        {"DOSBOX", "NAMES DOSBOX\n" + drive + "\n", DosBoxKind::DosBox},
        {"either case, blanks and tabs around, CR LF", "\t names \t DosBox-X \r\n" + drive + "\r\n",
         DosBoxKind::DosBoxX},
        {"a comment after it", drive + "\nNAMES dosbox-x   # for the X\n", DosBoxKind::DosBoxX},
        {"the last line counts", "NAMES DOSBOX-X\n" + drive + "\nNAMES DOSBOX\n",
         DosBoxKind::DosBox},
        {"the last line counts, the other way", "NAMES DOSBOX\nNAMES DOSBOX-X\n" + drive,
         DosBoxKind::DosBoxX},
        {"an unknown word is skipped, the line before counts",
         "NAMES DOSBOX-X\nNAMES STAGING\nNAMES\nNAMES DOSBOX-X more\n" + drive,
         DosBoxKind::DosBoxX},
        {"lines that are no NAMES line",
         drive + "\nNAMES DOSBOX-X more\nNAMESDOSBOX-X\nNAMES DOSBOX_X\nNAMES DOSBOX-X#x\n"
                 "# NAMES DOSBOX-X\nNAMES: DOSBOX-X\n",
         DosBoxKind::DosBox},
        {"a drive line after it is read", "NAMES DOSBOX-X\n" + drive + "\n" + other + "\n",
         DosBoxKind::DosBoxX},
    };
    std::filesystem::create_directories(tree.path("config/kestrel"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written past the tree, which would forget the names held.
        std::ofstream(tree.path("config/kestrel/drives"), std::ios::binary) << c.table;
        platform::loadUserDriveTable();

        const bool x = c.kind == DosBoxKind::DosBoxX;
        const platform::dosnames::NamingDialect& dialect =
            x ? platform::dosnames::dosboxx::dialect : platform::dosnames::dosbox::dialect;
        EXPECT_EQ(platform::dosBoxOfDrives(), c.kind);
        EXPECT_STREQ(platform::dosnames::namingDialect().name, dialect.name);
        // The expected DOS name comes from the dialect itself, not from a literal. The list stands
        // for the whole of d, dot entries first, so index 2 is the name given to x+y.wad.
        const std::string name = dialect.assignDosNames({".", "..", "x+y.wad"})[2];
        EXPECT_EQ(hostPathOf("D:\\" + name), tree.path("d/x+y.wad")) << name;
        selectDrive(DriveD);
        EXPECT_EQ(currentDrive(), DriveD) << "the drive line is read beside the NAMES line";
        selectDrive(DriveC);
    }
    // E: is in the last table alone, after the NAMES line and the line for D:, so this shows that
    // reading went on to the end.
    EXPECT_EQ(hostPathOf("E:\\FILE.WAD"), tree.path("c/Games/file.wad"));

    // The last table chose DOSBox-X, so the answer DOSBox below can only come from loading again
    // with the file gone.
    std::filesystem::remove(tree.path("config/kestrel/drives"));
    platform::loadUserDriveTable();
    EXPECT_EQ(platform::dosBoxOfDrives(), DosBoxKind::DosBox) << "no table is a table for DOSBox";
}

// The fixture points XDG_CONFIG_HOME at a directory that was not made here. Loading must then
// mount nothing, so D: cannot be selected, and C: must still lead to the tree.
TEST_F(UserDriveTable, AMissingTableChangesNothing) {
    platform::loadUserDriveTable();
    selectDrive(DriveD);
    EXPECT_EQ(currentDrive(), DriveC);
    EXPECT_EQ(hostPathOf("C:\\GAMES"), tree.path("c/Games"));
}

} // namespace
