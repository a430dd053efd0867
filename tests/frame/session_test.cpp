// One whole session of a player, in process: a configuration with DOOMDIR, WADDIR /S,
// AUTOINCLUDE, SORTFILES and ADDSWITCHES over a tree of 62 WAD files on two drives; the mouse
// and keys set options, read the previous launch, turn the page, mark files, auto select,
// decline one deletion and confirm another, and start. The same test runs under valgrind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

// C:\GAMES starts the program; DOOM 1.666 lies in C:\DOOM. Sorted by name the catalogue reads
// AAA, F01 to F58, MAPA, MAPB, ZED: page 0 holds AAA and F01-F53, page 1 F54-F58, MAPA (slot
// 6), MAPB and ZED.
void writeSessionTree(DosTree& tree) {
    tree.mount('D');
    tree.write("c/GAMES/KESTREL.CFG", "DOOMDIR C:\\DOOM\n"
                                      "DOOMVERSION 1.666\n"
                                      "WADDIR C:\\DOOM\\WADS /S D:\\LEVELS\n"
                                      "AUTOINCLUDE C:\\DOOM\\WADS\\MAPS\\MAPB.WAD\n"
                                      "SORTFILES NAME\n"
                                      "ADDSWITCHES -NOMUSIC\n");
    tree.write("c/DOOM/DOOM.EXE", "MZ");
    for (int n = 1; n <= 58; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "c/DOOM/WADS/F%02d.WAD", n);
        testsupport::writeWad(tree.path(name), "DSPISTOL");
    }
    testsupport::writeWad(tree.path("c/DOOM/WADS/MAPS/MAPA.WAD"), "E2M5 THINGS");
    testsupport::writeWad(tree.path("c/DOOM/WADS/MAPS/MAPB.WAD"), "E1M8 THINGS");
    testsupport::writeWad(tree.path("d/LEVELS/ZED.WAD"), "E3M1 THINGS");
    testsupport::writeWad(tree.path("d/LEVELS/AAA.WAD"), "E1M2 THINGS");
    // The launch before: skill 5, respawn, F02 and ZED.
    tree.write("c/GAMES/START.BAT",
               "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\GAMES\\START.OPT\r\nCD \\GAMES\r\n");
    tree.write("c/GAMES/START.OPT",
               "-SKILL\r\n5\r\n-DEVPARM\r\n-RESPAWN\r\n-FILE\r\nWADS\\F02.WAD\r\n"
               "D:\\LEVELS\\ZED.WAD\r\n");
    tree.startIn("c/GAMES");
}

// Cells from 0, as the mouse reports them.
void playSession(ScriptedInput& in) {
    in.moveTo(40, 1)   // nothing under the pointer
        .moveTo(30, 3) // over the skills
        .moveTo(5, 3)  // over the episodes
        .click(30, 5)  // Ultra-Violence!, soon replaced by the previous launch
        .click(3, 6)   // level 2, likewise
        .click(3, 10)  // READ PREVIOUS: skill 5, respawn, F02 and ZED; MAPB unmarked
        .click(60, 3)  // IPX
        .click(60, 5); // 3 players
    in.type("vf");     // deathmatch 2.0, fast monsters
    in.click(1, 13)    // F01
        .click(78, 10) // >>> to page 1
        .click(1, 17)  // MAPA
        .click(3, 9);  // AUTO SELECT: E2M5 of MAPA comes before E3M1 of ZED
    // F54 under the pointer; the dialog is declined with Esc, then confirmed with Y.
    in.moveTo(1, 12).moveTo(1, 12).press(key::Delete).press(key::Esc);
    in.moveTo(2, 12).moveTo(2, 12).press(key::Delete).type("y");
    in.moveTo(40, 1).click(3, 8); // START DOOM
}

TEST(Session, AWholeSessionEndsInTheLaunchFilesItChose) {
    DosTree tree;
    writeSessionTree(tree);
    MemoryDisplay display;
    ScriptedInput input(true);
    playSession(input);
    const auto result = testsupport::runProgram({}, &display, &input);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.output,
              "Searching for WAD files ...\nWriting WADINFOFILE ...\n"
              "Launch written to C:\\GAMES\\START.BAT\n"
              "Play it: kestrel-play (any DOSBox or a port), or START in DOS or DOSBox-X.\n");
    EXPECT_FALSE(display.modeSet);
    EXPECT_EQ(display.restoreCount, 1);

    EXPECT_EQ(tree.read("c/GAMES/START.BAT"),
              "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| IPXSETUP @C:\\GAMES\\START.OPT\r\nCD \\GAMES\r\n");
    EXPECT_EQ(tree.read("c/GAMES/START.OPT"),
              "-NODES\r\n3\r\n-SKILL\r\n5\r\n-DEATHMATCH\r\n-ALTDEATH\r\n-DEVPARM\r\n-RESPAWN\r\n"
              "-FAST\r\n-WARP\r\n2\r\n5\r\n-NOMUSIC\r\n-FILE\r\nWADS\\F01.WAD\r\nWADS\\F02.WAD\r\n"
              "WADS\\MAPS\\MAPA.WAD\r\nD:\\LEVELS\\ZED.WAD\r\n");

    // F54 is gone from the disk and the list, which closed up; the info file keeps its line
    // until the next rebuild.
    EXPECT_FALSE(tree.exists("c/DOOM/WADS/F54.WAD"));
    EXPECT_TRUE(tree.exists("c/DOOM/WADS/F55.WAD"));
    EXPECT_EQ(display.textAt(13, 1, 8), "F55     ");
    EXPECT_EQ(display.textAt(17, 1, 8), "MAPA    ");
    EXPECT_EQ(display.colourAt(17, 1), 2); // marked
    EXPECT_EQ(display.textAt(20, 1, 25), std::string(25, ' '));
    EXPECT_NE(tree.read("c/GAMES/WADS.DSC").find("F54.WAD"), std::string::npos);
}

} // namespace
