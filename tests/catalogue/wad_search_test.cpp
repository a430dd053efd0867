// The search of the WAD directories: order, skipped files, limits, failures, and where it
// leaves the current drive and directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/wad_search.h"
#include "catalogue_fixture.h"

namespace {

using namespace catalogue;
using cattest::catalogueListing;
using cattest::CatalogueTest;
using cattest::directoryListing;
using testsupport::exitCodeOf;

// Drive numbers follow DOS: 3 is C, 4 is D, and 0 stands for the current drive, which is C in
// these tests. D is mounted as a second drive, so that a search can leave C and has to find its
// way back.
class WadSearch : public CatalogueTest {
  protected:
    void SetUp() override {
        tree.mount('D');
        startIn("c/GAMES");
    }
    int search() {
        return exitCodeOf([] { searchWadDirectories(); });
    }
    // The search moves to other drives and directories as it works. The tests call this after
    // searches that succeed and after ones that end the run, since both must come back to the
    // start.
    void expectAtStart() {
        EXPECT_EQ(platform::currentDrive(), 3);
        EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES");
    }
};

// The list of directories serves as a queue: subdirectories that are found go to its end and take
// over the /S of their parent. \A adds SUB1 and SUB2 behind \B, and SUB1 then adds DEEP behind
// both. \B has no /S, so its SUB is not even listed.
TEST_F(WadSearch, BreadthFirstOverConfiguredThenFoundDirectories) {
    writeWad("c/A/A1.WAD", "E1M1");
    writeWad("c/A/SUB1/S1.WAD", "E1M1");
    writeWad("c/A/SUB1/DEEP/D.WAD", "E1M1");
    writeWad("c/A/SUB2/S2.WAD", "E1M1");
    writeWad("c/B/B1.WAD", "E1M1");
    writeWad("c/B/SUB/NOTSEEN.WAD", "E1M1");
    addDirectory(0, "\\A", true);
    addDirectory(0, "\\B", false);
    EXPECT_EQ(search(), -1) << run.error;
    EXPECT_EQ(run.output, "Searching for WAD files ...\n");
    EXPECT_EQ(catalogueListing(), "0 \\A A1.WAD\n"
                                  "0 \\B B1.WAD\n"
                                  "0 \\A\\SUB1 S1.WAD\n"
                                  "0 \\A\\SUB2 S2.WAD\n"
                                  "0 \\A\\SUB1\\DEEP D.WAD\n");
    EXPECT_EQ(directoryListing(), "0 \\A /S\n0 \\B\n0 \\A\\SUB1 /S\n0 \\A\\SUB2 /S\n"
                                  "0 \\A\\SUB1\\DEEP /S\n");
    const WadEntry& first = cattest::entry(0);
    // The display name is the base of the file name filled with blanks to eight characters.
    EXPECT_EQ(first.displayName, "A1      ");
    EXPECT_EQ(first.infoText, std::string(16, ' '));
    EXPECT_EQ(first.selected, 0);
    expectAtStart();
}

// DOOM.WAD and DOOM1.WAD are left out only where the directory is "." itself. The same names in
// .\SUB or \WADS are listed, and so is DOOM2.WAD everywhere.
TEST_F(WadSearch, SkipsIwadsInTheCurrentDirectoryAndFilesTooShortForAHeader) {
    writeWad("c/GAMES/DOOM.WAD", "E1M1");
    writeWad("c/GAMES/DOOM1.WAD", "E1M1");
    writeWad("c/GAMES/DOOM2.WAD", "E1M1");
    // A WAD header is 12 bytes long, so 11 is the largest size that is still too short. The empty
    // specification below gives a file that is just long enough.
    writeWad("c/GAMES/ELEVEN.WAD", "--truncate=11");
    writeWad("c/GAMES/TWELVE.WAD", "");
    writeWad("c/GAMES/SUB/DOOM.WAD", "E1M1");
    writeWad("c/GAMES/SUB/DOOM1.WAD", "E1M1");
    writeWad("c/WADS/DOOM.WAD", "E1M1");
    // The content begins like a WAD, but the name decides, and it does not end in .WAD.
    tree.write("c/GAMES/NOTAWAD.TXT", "PWAD............");
    addDirectory(0, ".", true);
    addDirectory(0, "\\WADS", false);
    EXPECT_EQ(search(), -1) << run.error;
    EXPECT_EQ(catalogueListing(), "0 . DOOM2.WAD\n"
                                  "0 . TWELVE.WAD\n"
                                  "0 \\WADS DOOM.WAD\n"
                                  "0 .\\SUB DOOM.WAD\n"
                                  "0 .\\SUB DOOM1.WAD\n");
    expectAtStart();
}

// ".wad" is ".WAD" in DOSBox: a name the menu cannot show by its base, nor the WAD info file
// keep. ".x.wad" has a base of its own, "X~1".
TEST_F(WadSearch, AFileWhoseDosNameHasNoBaseIsLeftOut) {
    writeWad("c/A/.wad", "E1M1");
    writeWad("c/A/.x.wad", "E1M1");
    writeWad("c/A/ok.wad", "E1M1");
    addDirectory(0, "\\A", false);
    EXPECT_EQ(search(), -1) << run.error;
    EXPECT_EQ(catalogueListing(), "0 \\A OK.WAD\n"
                                  "0 \\A X~1.WAD\n");
}

TEST_F(WadSearch, OtherDrivesAndRelativePathsAreSearchedAndLeftAsTheyWere) {
    writeWad("d/WADS/D.WAD", "E1M1");
    writeWad("d/WADS/SUB/DS.WAD", "E1M1");
    writeWad("d/X/IN_X.WAD", "E1M1");
    writeWad("c/GAMES/REL/R.WAD", "E1M1");
    writeWad("c/ROOTED.WAD", "E1M1");
    // Each drive has its own current directory, as in DOS. This sets the one of D without leaving
    // C, so "." on drive 4 means D:\X while "REL" on drive 0 is still looked up in C:\GAMES.
    platform::changeDirectory("D:\\X");
    addDirectory(4, "\\WADS", false);
    addDirectory(4, ".", false);
    addDirectory(0, "REL", false);
    addDirectory(3, "\\", false);
    // \WADS and \X are found again below the root. They were listed without /S before, so they are
    // searched a second time, and only now does \WADS\SUB turn up. The paths made from the root
    // have a single backslash.
    addDirectory(4, "\\", true);
    EXPECT_EQ(search(), -1) << run.error;
    EXPECT_EQ(catalogueListing(), "4 \\WADS D.WAD\n"
                                  "4 . IN_X.WAD\n"
                                  "0 REL R.WAD\n"
                                  "3 \\ ROOTED.WAD\n"
                                  "4 \\WADS D.WAD\n"
                                  "4 \\X IN_X.WAD\n"
                                  "4 \\WADS\\SUB DS.WAD\n");
    expectAtStart();
    // The current directory of D can be asked for only after D is selected. It must be the one set
    // before the search.
    platform::selectDrive(4);
    EXPECT_EQ(platform::currentDirectory(), "D:\\X");
}

// A directory that the search has entered with its subdirectories is not searched again when a
// link, or a second way, leads to it once more.
TEST_F(WadSearch, LinksBackUpAndSecondWaysLeadNowhereTwice) {
    namespace fs = std::filesystem;
    writeWad("c/A/A1.WAD", "E1M1");
    writeWad("c/A/SUB/S1.WAD", "E1M1");
    writeWad("c/B/B1.WAD", "E1M1");
    // A link's target is resolved from the directory that holds the link. UP therefore leads back
    // to A, and SELF to SUB itself. A search that went by path alone would follow them into ever
    // longer paths.
    fs::create_directory_symlink("..", tree.path("c/A/SUB/UP"));
    fs::create_directory_symlink("../SUB", tree.path("c/A/SUB/SELF"));
    fs::create_directory_symlink("../B", tree.path("c/A/TOB"));
    fs::create_directory_symlink("../B", tree.path("c/A/SUB/TOB2"));
    addDirectory(0, "\\A", true);
    EXPECT_EQ(search(), -1) << run.error;
    EXPECT_EQ(catalogueListing(), "0 \\A A1.WAD\n"
                                  "0 \\A\\SUB S1.WAD\n"
                                  "0 \\A\\TOB B1.WAD\n");
    // TOB is entered because B was not reached before. The links that lead back are not added to
    // the list at all, so they use up none of its places.
    EXPECT_EQ(directoryListing(), "0 \\A /S\n0 \\A\\SUB /S\n0 \\A\\TOB /S\n");
    expectAtStart();
}

// The rule has two halves. A configured directory is always searched at its place in the list,
// even twice, while one that is found is added only if it has not yet been listed or entered with
// /S. In the first case \A\SUB is configured with /S, so finding it below \A adds nothing.
TEST_F(WadSearch, AConfiguredDirectoryIsSearchedAsListedAndItsSubdirectoriesOnce) {
    writeWad("c/A/A1.WAD", "E1M1");
    writeWad("c/A/SUB/S1.WAD", "E1M1");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, bool>> directories;
        const char* listing;
    };
    const Case cases[] = {
        {"a subdirectory listed before it is found: searched where listed",
         {{"\\A", true}, {"\\A\\SUB", true}},
         "0 \\A A1.WAD\n0 \\A\\SUB S1.WAD\n"},
        {"listed without /S, found again with it: searched both times",
         {{"\\A\\SUB", false}, {"\\A", true}},
         "0 \\A\\SUB S1.WAD\n0 \\A A1.WAD\n0 \\A\\SUB S1.WAD\n"},
        {"listed twice with /S: its own files twice, its subdirectories once",
         {{"\\A", true}, {"\\A", true}},
         "0 \\A A1.WAD\n0 \\A A1.WAD\n0 \\A\\SUB S1.WAD\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        releaseCatalogue();
        for (const auto& [path, subdirectories] : c.directories) {
            addDirectory(0, path, subdirectories);
        }
        EXPECT_EQ(search(), -1) << run.error;
        EXPECT_EQ(catalogueListing(), c.listing);
    }
}

// The identity is the device and inode of the host file. It is kept beside the DOS name because
// that name may be a shortened one which does not occur on the host.
TEST_F(WadSearch, EveryEntryKeepsTheIdentityOfItsHostFile) {
    writeWad("c/GAMES/long name.wad", "E1M1");
    writeWad("c/GAMES/SUB/S1.WAD", "E1M1");
    addDirectory(0, ".", true);
    EXPECT_EQ(search(), -1) << run.error;
    ASSERT_EQ(entryCount, 2);
    for (const auto& [index, host] :
         {std::pair{0, "c/GAMES/long name.wad"}, std::pair{1, "c/GAMES/SUB/S1.WAD"}}) {
        SCOPED_TRACE(host);
        struct stat status {};
        // Both are plain files, so lstat gives the numbers of the files themselves. Files of the
        // start directory come before those of SUB, which fixes the indexes 0 and 1.
        ASSERT_EQ(lstat(tree.path(host).c_str(), &status), 0);
        EXPECT_EQ(cattest::entry(index).identity.device, static_cast<std::uint64_t>(status.st_dev));
        EXPECT_EQ(cattest::entry(index).identity.inode, static_cast<std::uint64_t>(status.st_ino));
    }
    // The blank is dropped, the first six letters are kept, and "~1" fills the base up to eight
    // characters.
    EXPECT_EQ(cattest::entry(0).fileName, "LONGNA~1.WAD");
}

TEST_F(WadSearch, MissingDrivesAndDirectoriesEndTheRunAtTheStart) {
    struct Case {
        const char* what;
        std::uint8_t drive;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"unmapped drive", 5, ".", "ERROR - Drive of WADDIR does not exist\n"},
        {"missing directory", 0, "\\NOWHERE", "ERROR - Directory of WADDIR does not exist\n"},
        {"missing directory on another drive", 4, "NOWHERE",
         "ERROR - Directory of WADDIR does not exist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good directory comes first, so the failure strikes when the search is already under
        // way and has something to clean up.
        writeWad("c/GAMES/FIRST.WAD", "E1M1");
        addDirectory(0, ".", false);
        addDirectory(c.drive, c.path, false);
        run.error.clear();
        EXPECT_EQ(search(), 1);
        EXPECT_EQ(run.error, c.message);
        expectAtStart();
        EXPECT_EQ(wadDirectoryCount, 0); // released by the fatal exit
    }
}

// \A fills 600 places and \B the remaining 400. The other 200 files of \B and LATE.WAD are dropped
// without a message, and entry 999 is one from \B.
TEST_F(WadSearch, TheThousandthEntryIsTheLastWithoutAMessage) {
    for (int i = 0; i < 600; ++i) {
        writeWad("c/A/F" + std::to_string(i) + ".WAD", "");
        writeWad("c/B/G" + std::to_string(i) + ".WAD", "");
    }
    writeWad("c/B/SUB/LATE.WAD", "");
    addDirectory(0, "\\A", false);
    addDirectory(0, "\\B", true);
    // Stands behind the directories that fill the catalogue, so its error can appear only if the
    // search goes on after the limit.
    addDirectory(0, "\\MISSING", false);
    EXPECT_EQ(search(), 1);
    // The walk goes on past the full catalogue: subdirectories are collected, directories
    // checked.
    EXPECT_EQ(run.error, "ERROR - Directory of WADDIR does not exist\n");

    run.error.clear();
    // The first search ended the run and released its lists, so the directories are set up again,
    // this time without the missing one.
    startIn("c/GAMES");
    addDirectory(0, "\\A", false);
    addDirectory(0, "\\B", true);
    EXPECT_EQ(search(), -1);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(entryCount, 1000);
    EXPECT_EQ(cattest::entry(999).directory, "\\B");
    EXPECT_EQ(directoryListing(), "0 \\A\n0 \\B /S\n0 \\B\\SUB /S\n");
}

TEST_F(WadSearch, FourHundredDirectoriesAreTheLimit) {
    // With \T itself these make exactly 400 directories, the most the list can hold.
    for (int i = 0; i < 399; ++i) {
        tree.makeDirectory("c/T/D" + std::to_string(i));
    }
    writeWad("c/T/D398/LAST.WAD", "");
    addDirectory(0, "\\T", true);
    EXPECT_EQ(search(), -1) << run.error;
    EXPECT_EQ(wadDirectoryCount, 400);
    EXPECT_EQ(catalogueListing(), "0 \\T\\D398 LAST.WAD\n");

    releaseCatalogue();
    // \T and its 399 subdirectories fill the list first. ONEMORE is met only when D398 is
    // searched, and as the 401st it ends the run.
    tree.makeDirectory("c/T/D398/ONEMORE");
    addDirectory(0, "\\T", true);
    EXPECT_EQ(search(), 1);
    EXPECT_EQ(run.error, "ERROR - Too many WADDIR entries, max is 400\n");
    expectAtStart();
}

TEST_F(WadSearch, ASubdirectoryWhosePathWouldPassDosLengthIsNotSearched) {
    // 14 levels of "\DIRNAME8" are 126 characters; a 15th would be 135.
    std::string host = "c";
    std::string dos;
    // The remainder keeps each name at eight characters, DIRNAME0 for level 10, so every level
    // adds exactly nine to the path.
    for (int level = 1; level <= 15; ++level) {
        host += "/DIRNAME" + std::to_string(level % 10);
        dos += "\\DIRNAME" + std::to_string(level % 10);
        writeWad(host + "/L" + std::to_string(level) + ".WAD", "");
    }
    addDirectory(0, "\\DIRNAME1", true);
    EXPECT_EQ(search(), -1) << run.error;
    // The file on level 15 is passed over without an error, and its directory takes no place in
    // the list.
    EXPECT_EQ(entryCount, 14);
    EXPECT_EQ(cattest::entry(13).directory, dos.substr(0, 126));
    EXPECT_EQ(wadDirectoryCount, 14);
}

// Without rebuildInfo a file is listed on its name and size alone. With it the content is read as
// well: E1M2 sets bit 1 of mapMask, which is 2, and a DS lump counts as sounds.
TEST_F(WadSearch, AnalysesEachFileOnlyWhileRebuilding) {
    writeWad("c/GAMES/MAP.WAD", "E1M2");
    writeWad("c/GAMES/SUB/SND.WAD", "DSPISTOL:4");
    addDirectory(0, ".", true);
    core::start.rebuildInfo = true;
    EXPECT_EQ(search(), -1) << run.error;
    ASSERT_EQ(entryCount, 2);
    EXPECT_EQ(cattest::entry(0).mapMask, 2U);
    EXPECT_EQ(cattest::entry(1).contentKinds, KindSounds);

    // A damaged file is listed quietly when not rebuilding, and ends a rebuilding run.
    releaseCatalogue();
    writeWad("c/GAMES/SUB/BAD.WAD", "--magic=ZZZZ");
    addDirectory(0, ".", true);
    core::start.rebuildInfo = false;
    EXPECT_EQ(search(), -1);
    EXPECT_EQ(entryCount, 3);
    releaseCatalogue();
    addDirectory(0, ".", true);
    core::start.rebuildInfo = true;
    EXPECT_EQ(search(), 1);
    EXPECT_EQ(run.error, "ERROR - File BAD.WAD is not a WAD file\n");
    expectAtStart();
}

// A rebuild leaves each file's check to its open: over links, devices, fifos, files too short
// for a header, directories named like WADs and a link back up it must list exactly the files,
// in the order and with the identities, that a search which stats every entry lists.
TEST_F(WadSearch, ARebuildListsTheFilesAndIdentitiesOfASearchThatStatsEveryEntry) {
    namespace fs = std::filesystem;
    writeWad("c/GAMES/MAP.WAD", "E1M2");
    writeWad("c/GAMES/ELEVEN.WAD", "--truncate=11");
    writeWad("c/GAMES/.HIDDEN.WAD", "E1M3");
    writeWad("c/OUT/TARGET.WAD", "E1M4");
    writeWad("c/GAMES/SUB/SND.WAD", "DSPISTOL:4");
    writeWad("c/GAMES/LONG NAME/IN.WAD", "E1M5");
    tree.makeDirectory("c/GAMES/DIR.WAD");
    fs::create_symlink("../OUT/TARGET.WAD", tree.path("c/GAMES/LINKED.WAD"));
    fs::create_symlink("NOWHERE.WAD", tree.path("c/GAMES/DANGLE.WAD"));
    fs::create_directory_symlink("..", tree.path("c/GAMES/SUB/UP"));
    fs::create_directory_symlink("../OUT", tree.path("c/GAMES/OUTDIR"));
    // Opening a fifo for reading normally waits until someone opens it for writing. A search that
    // checks files by opening them would hang here if it did not provide for that.
    ASSERT_EQ(mkfifo(tree.path("c/GAMES/FIFO.WAD").c_str(), 0644), 0);
    // Puts names, directories and inodes into one string, so that a difference in any of them or
    // in their order fails the comparison.
    const auto listed = [] {
        std::string text = catalogueListing() + directoryListing();
        for (int i = 0; i < entryCount; ++i) {
            text += std::to_string(cattest::entry(i).identity.inode) + " ";
        }
        return text;
    };
    addDirectory(0, ".", true);
    core::start.rebuildInfo = false;
    EXPECT_EQ(search(), -1) << run.error;
    const std::string expected = listed();
    // The six are HIDDEN~1.WAD, MAP.WAD and LINKED.WAD in the start directory, IN.WAD, SND.WAD,
    // and TARGET.WAD by way of OUTDIR. The target of LINKED.WAD thus counts twice, since only
    // directories are kept from being visited again.
    EXPECT_EQ(entryCount, 6) << expected;
    releaseCatalogue();
    // The second search must read the directories afresh instead of using names remembered from
    // the first, or the two would not be independent.
    platform::forgetDirectoryNames();
    addDirectory(0, ".", true);
    core::start.rebuildInfo = true;
    EXPECT_EQ(search(), -1) << run.error;
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(cattest::entry(0).mapMask, 4U) << "HIDDEN~1.WAD analysed from the open file";
    expectAtStart();
}

} // namespace
