// Whole runs through the menu: keys and clicks that set every option end in START.BAT and
// START.OPT; Esc and the right button end with the farewell and leave the old files alone.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "game_tree.h"
#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

using testsupport::DosTree;
using testsupport::MemoryDisplay;
using testsupport::ScriptedInput;
namespace key = testsupport::key;

using menutest::writeGameTree;

// Each case queues its whole input before the program starts, so the run has to reach the launch
// from that alone. The result is judged by the bytes of the files left in the tree, not by the
// settings in memory.
TEST(MenuRun, KeysAndClicksThatSetEveryOptionEndInTheLaunchFiles) {
    struct Case {
        const char* name;
        const char* version;
        bool mouse;
        void (*script)(ScriptedInput&);
        const char* batch;
        const char* options; // nullptr: no START.OPT is written
    };
    // In the keyboard case E makes the episode 2, s the skill 4, t the game IPX, n the players 3
    // and three l the level 4; Space marks A1.WAD, where the list cursor starts. The key v alone
    // accounts for both -DEATHMATCH and -ALTDEATH.
    const Case cases[] = {
        {"keyboard", "1.666", false,
         [](ScriptedInput& in) { in.type("EstnvpfLll").press(key::Space).press(key::Enter); },
         "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| IPXSETUP @C:\\GAMES\\START.OPT\r\n"
         "CD \\GAMES\r\n",
         "-NODES\r\n3\r\n-SKILL\r\n4\r\n-DEATHMATCH\r\n-ALTDEATH\r\n-DEVPARM\r\n-RESPAWN\r\n"
         "-FAST\r\n-WARP\r\n2\r\n4\r\n-FILE\r\nWADS\\A1.WAD\r\n"},
        {"mouse", "1.666", true,
         [](ScriptedInput& in) {
             // Cells count from 0 and text rows from 1, so row 4 here is text row 5. The level has
             // a single line that advances by one for each click, so it takes two clicks to get
             // from 1 to 3.
             in.click(3, 4)    // episode 3
                 .click(30, 6) // NIGHTMARE
                 .click(60, 4) // null-modem
                 .click(60, 5) // COM port 2
                 .click(60, 7) // deathmatch
                 .click(30, 8) // no monsters
                 .click(3, 6)  // level 2
                 .click(4, 6)  // level 3
                 .click(1, 13) // B2.WAD
                 .click(1, 14) // C3.WAD
                 .moveTo(40, 1)
                 .click(3, 8); // START DOOM
         },
         "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| SERSETUP @C:\\GAMES\\START.OPT\r\n"
         "CD \\GAMES\r\n",
         "-COM2\r\n-SKILL\r\n5\r\n-DEATHMATCH\r\n-DEVPARM\r\n-NOMONSTERS\r\n-WARP\r\n3\r\n"
         "3\r\n-FILE\r\nWADS\\B2.WAD\r\nWADS\\C3.WAD\r\n"},
        {"keyboard, command-line form of 1.2", "1.2", false,
         [](ScriptedInput& in) {
             // Two t pass IPX and stop at null-modem, where c can move the port to 2. The cursor
             // starts on the first file, so two Down reach C3.WAD.
             in.type("ttcsdmll").press(key::Down).press(key::Down).press(key::Space);
             in.press(key::Enter);
         },
         "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| SERSETUP -COM2 -SKILL 4 -DEATHMATCH -DEVPARM "
         "-NOMONSTERS -WARP 1 3 -FILE WADS\\C3.WAD\r\nCD \\GAMES\r\n",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        writeGameTree(tree, c.version);
        MemoryDisplay display;
        ScriptedInput input(c.mouse);
        c.script(input);
        const auto result = testsupport::runProgram({}, &display, &input);
        // ASSERT leaves the whole test at the first run that fails, because without a launch there
        // are no files worth comparing.
        ASSERT_EQ(result.exitCode, 0) << result.error;
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(tree.read("c/GAMES/START.BAT"), c.batch);
        if (c.options != nullptr) {
            EXPECT_EQ(tree.read("c/GAMES/START.OPT"), c.options);
        }
        // By the time the program returns it must have given the display back, and done so once,
        // not twice.
        EXPECT_FALSE(display.modeSet);
        EXPECT_EQ(display.restoreCount, 1);
    }
}

// A terminal's mouse, unannounced by the reset: the keyboard alone gives the launch, the keys
// go on working the list once the mouse is on, and the mouse can finish what the keys began.
TEST(MenuRun, AMouseKnownByItsFirstReportLeavesTheKeyboardWorking) {
    struct Case {
        const char* name;
        void (*script)(ScriptedInput&);
    };
    // All three scripts arrive at episode 2 with B2.WAD and C3.WAD marked, so one expected pair of
    // files serves them all.
    const Case cases[] = {
        {"keyboard only",
         [](ScriptedInput& in) {
             in.press(key::Down).press(key::Space).press(key::Down).press(key::Space);
             in.type("e").press(key::Enter);
         }},
        {"keys, then the mouse",
         [](ScriptedInput& in) {
             in.press(key::Down).press(key::Space).type("e");
             // The first report is a plain move over an empty row, so the click on C3.WAD is not
             // the event that makes the mouse known.
             in.moveTo(40, 1).click(1, 14).moveTo(40, 1).click(3, 8); // C3.WAD, START DOOM
         }},
        {"keys, the mouse turned on, keys again",
         [](ScriptedInput& in) {
             in.press(key::Down).press(key::Space).type("e");
             // Down has to go on from B2.WAD, where the keys left the cursor. If turning the mouse
             // on moved the cursor back to the first file, C3.WAD would stay unmarked.
             in.moveTo(40, 1).moveTo(40, 1).press(key::Down).press(key::Space); // C3.WAD
             in.moveTo(40, 1).click(3, 8);                                      // START DOOM
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        writeGameTree(tree);
        MemoryDisplay display;
        ScriptedInput input(testsupport::MouseKind::FirstReport);
        c.script(input);
        const auto result = testsupport::runProgram({}, &display, &input);
        ASSERT_EQ(result.exitCode, 0) << result.error;
        EXPECT_EQ(tree.read("c/GAMES/START.BAT"),
                  "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\GAMES\\START.OPT\r\n"
                  "CD \\GAMES\r\n");
        // The level stayed at 1, and the file names the episode with -EPISODE; the runs above that
        // changed the level get -WARP with both numbers.
        EXPECT_EQ(tree.read("c/GAMES/START.OPT"),
                  "-EPISODE\r\n2\r\n-FILE\r\nWADS\\B2.WAD\r\nWADS\\C3.WAD\r\n");
    }
}

TEST(MenuRun, EscAndTheRightButtonEndWithTheFarewellAndLeaveTheOldFiles) {
    struct Case {
        const char* name;
        bool mouse;
        void (*script)(ScriptedInput&);
    };
    // The first three scripts change options and mark a file before they leave, so there is
    // something that could wrongly be saved. The last one shows that the right button does not
    // start the game even on the start button.
    const Case cases[] = {
        {"Esc", false, [](ScriptedInput& in) { in.type("eds").press(key::Space).press(key::Esc); }},
        {"Esc with a mouse", true,
         [](ScriptedInput& in) { in.click(3, 4).click(1, 12).press(key::Esc); }},
        {"right button", true,
         [](ScriptedInput& in) { in.click(60, 7).click(1, 12).rightClick(40, 20); }},
        {"right button over START DOOM", true, [](ScriptedInput& in) { in.rightClick(3, 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        writeGameTree(tree);
        // The old files hold text that a launch would not produce, so any rewrite shows in the
        // comparison after the run.
        tree.write("c/GAMES/START.BAT", "@ECHO OFF\r\nREM earlier\r\n");
        tree.write("c/GAMES/START.OPT", "-SKILL\r\n2\r\n");
        MemoryDisplay display;
        ScriptedInput input(c.mouse);
        c.script(input);
        const auto result = testsupport::runProgram({}, &display, &input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, core::msg::Aborted);
        EXPECT_EQ(tree.read("c/GAMES/START.BAT"), "@ECHO OFF\r\nREM earlier\r\n");
        EXPECT_EQ(tree.read("c/GAMES/START.OPT"), "-SKILL\r\n2\r\n");
        EXPECT_FALSE(display.modeSet);
        EXPECT_EQ(display.restoreCount, 1);
    }
}

} // namespace
