// The fatal exit: display first, message, start drive and directory, release, exit code.
#include <gtest/gtest.h>

#include "catalogue/catalogue_records.h"
#include "core/fatal_error.h"
#include "core/launch_settings.h"
#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/program_run.h"

namespace {

using testsupport::DosTree;
using testsupport::exitCodeOf;
using testsupport::InProcess;
using testsupport::MemoryDisplay;

// Sets up each thing the fatal exit has to undo, makes the call, then checks them one by one.
TEST(FatalError, RestoresTheScreenReturnsToTheStartReleasesAndExits) {
    DosTree tree;
    tree.mount('D');
    tree.makeDirectory("d/WADS");
    tree.startIn("c/GAMES/DOOM");
    MemoryDisplay display;
    InProcess run(&display);
    // The start place must be recorded before the test moves to D:, because it is what the exit
    // returns to.
    core::start.startDirectory = platform::currentDirectory();
    core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());
    ASSERT_EQ(core::start.startDirectory, "C:\\GAMES\\DOOM");

    // The menu is on the screen, the search stands in a directory of another drive, and every
    // list holds records.
    ASSERT_TRUE(display.setMode());
    // This flag tells the exit that the menu's video mode is on. Without it the display would be
    // left alone, as the next test shows.
    core::menuKept.videoModeSet = true;
    // Drive 4 is D:. It has to be selected first, since "\WADS" names no drive and is looked up on
    // the current one.
    platform::selectDrive(4);
    ASSERT_TRUE(platform::changeDirectory("\\WADS"));
    for (int i = 0; i < 3; ++i) {
        catalogue::entries[i] = catalogue::newWadEntry();
        // Slots and counts are filled together, as the checks below expect the exit to clear both:
        // a count of 0 and null pointers.
        catalogue::wadDirectories[i] = catalogue::newWadDirectory();
    }
    catalogue::entryCount = 3;
    catalogue::wadDirectoryCount = 3;
    catalogue::autoIncludes[0] = catalogue::newWadEntry();
    catalogue::autoIncludeCount = 1;
    // The name is relative, so the file belongs to D:\WADS, and it is deliberately left open when
    // the run ends.
    platform::DosFile* open = platform::openFile("OPEN.TXT", platform::OpenMode::WriteText);
    ASSERT_NE(open, nullptr);

    const int code =
        exitCodeOf([] { core::fatalError(1, "ERROR - Error opening file %s\n", "X.WAD"); });

    EXPECT_EQ(code, 1);
    EXPECT_EQ(run.error, "ERROR - Error opening file X.WAD\n");
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(display.modeSet);
    // Exactly one restore, with the flag cleared, so that a second pass through the exit would not
    // restore again.
    EXPECT_EQ(display.restoreCount, 1);
    EXPECT_EQ(core::menuKept.videoModeSet, 0);
    // Back on C:, which is drive 3, although the call was made from D:\WADS.
    EXPECT_EQ(platform::currentDrive(), 3);
    EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES\\DOOM");
    EXPECT_EQ(catalogue::entryCount, 0);
    EXPECT_EQ(catalogue::wadDirectoryCount, 0);
    EXPECT_EQ(catalogue::autoIncludeCount, 0);
    EXPECT_EQ(catalogue::entries[0], nullptr);
    EXPECT_EQ(catalogue::wadDirectories[2], nullptr);
    EXPECT_EQ(catalogue::autoIncludes[0], nullptr);
    // The file being written when the run ended is abandoned, never left half-written.
    EXPECT_FALSE(tree.exists("d/WADS/OPEN.TXT"));
    // Both spellings are checked, so a leftover file is found whichever case its name has on the
    // host.
    EXPECT_FALSE(tree.exists("d/WADS/open.txt"));
}

TEST(FatalError, BeforeTheMenuLeavesTheDisplayAlone) {
    DosTree tree;
    tree.startIn("c");
    MemoryDisplay display;
    InProcess run(&display);
    // No video mode is set and the flag is left alone, as in a failure before the menu appears.
    core::start.startDirectory = platform::currentDirectory();
    core::start.startDrive = static_cast<std::uint16_t>(platform::currentDrive());

    // The text goes through "%s", so it is printed as it stands, even if it held a percent sign.
    EXPECT_EQ(exitCodeOf([] { core::fatalError(1, "%s", "No WAD files found!\n"); }), 1);

    EXPECT_EQ(display.restoreCount, 0);
    EXPECT_EQ(run.error, "No WAD files found!\n");
}

} // namespace
