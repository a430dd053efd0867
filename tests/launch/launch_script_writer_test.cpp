// START.BAT and START.OPT, byte for byte, from the settings and the marked files.
#include <gtest/gtest.h>

#include <functional>

#include "core/launch_settings.h"
#include "launch_fixture.h"
#include "support/fault_injection.h"

namespace {

using launchtest::DriveD;
using launchtest::DriveE;
using launchtest::LaunchTree;
using testsupport::FileSizeLimit;

// Text-mode lines: every "\n" of the expectation is stored as CR LF.
std::string dosText(const std::string& text) {
    std::string bytes;
    for (const char c : text) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}

TEST(LaunchScriptWriter, CommandLineFormOfTheWorkedExample) {
    testsupport::MemoryDisplay display;
    display.modeSet = true;
    LaunchTree launch("C:\\TOOLS", &display);
    core::menuKept.videoModeSet = 1;
    core::settings.doomVersion = 2;
    core::settings.skill = 4;
    core::settings.deathmatch = 1;
    core::settings.episode = 2;
    core::settings.level = 5;
    LaunchTree::addEntry(0, "\\WADS", "OTHER.WAD", false);
    LaunchTree::addEntry(0, "\\WADS", "MYMAP.WAD");

    EXPECT_EQ(LaunchTree::writeScript(), 0);
    EXPECT_EQ(launch.startFile("START.BAT"),
              "@ECHO OFF\r\n"
              "ECHO.| DOOM -SKILL 4 -DEATHMATCH -DEVPARM -WARP 2 5 -FILE \\WADS\\MYMAP.WAD\r\n");
    EXPECT_FALSE(launch.hasStartFile("START.OPT"));
    EXPECT_EQ(display.restoreCount, 1);
    EXPECT_EQ(core::menuKept.videoModeSet, 0);
    EXPECT_EQ(catalogue::entryCount, 0) << "everything is released before the exit";
}

TEST(LaunchScriptWriter, ResponseFileFormOfTheWorkedExample) {
    LaunchTree launch("C:\\TOOLS");
    core::settings.doomVersion = 5;
    core::settings.playType = 2;
    core::settings.nodes = 3;
    core::settings.fastMonsters = 1;
    core::setup.doomDrive = DriveD;
    core::setup.doomDirectory = "\\DOOM";
    LaunchTree::addEntry(DriveD, "\\DOOM\\WADS", "A.WAD");
    LaunchTree::addEntry(DriveE, "\\WADS", "B.WAD");
    launch.putStartFile("START.BAT", "old contents that are replaced\r\n");

    EXPECT_EQ(LaunchTree::writeScript(), 0);
    EXPECT_EQ(launch.startFile("START.BAT"), "@ECHO OFF\r\n"
                                             "D:\r\n"
                                             "CD \\DOOM\r\n"
                                             "ECHO.| IPXSETUP @C:\\TOOLS\\START.OPT\r\n"
                                             "C:\r\n"
                                             "CD \\TOOLS\r\n");
    EXPECT_EQ(launch.startFile("START.OPT"), "-NODES\r\n3\r\n-DEVPARM\r\n-FAST\r\n-FILE\r\n"
                                             "WADS\\A.WAD\r\nE:\\WADS\\B.WAD\r\n");
}

struct Case {
    const char* name;
    std::function<void()> setUp; // settings, DOOM directory, catalogue
    const char* startDirectory;
    const char* bat; // lines with "\n"
    const char* opt; // nullptr: START.OPT is not written
};

void doomOnD() {
    core::setup.doomDrive = DriveD;
    core::setup.doomDirectory = "\\DOOM";
}

// A catalogue over every place a file can lie, relative to DOOM on D:\DOOM and a start on C:.
void filesEverywhere() {
    LaunchTree::addEntry(DriveD, "\\DOOM\\WADS", "A.WAD");
    LaunchTree::addEntry(DriveD, "\\DOOM\\WADS\\SUB", "B.WAD");
    LaunchTree::addEntry(DriveD, "\\DOOM", "C.WAD");
    LaunchTree::addEntry(DriveD, "\\DOOMED", "D.WAD");
    LaunchTree::addEntry(DriveD, "\\", "E.WAD");
    LaunchTree::addEntry(DriveE, ".", "F.WAD");
    LaunchTree::addEntry(DriveE, "\\DOOM\\WADS", "G.WAD");
    LaunchTree::addEntry(DriveE, "WADS", "H.WAD");
    LaunchTree::addEntry(0, "\\WADS", "I.WAD");
    LaunchTree::addEntry(0, ".", "J.WAD");
    LaunchTree::addEntry(0, "\\", "K.WAD", false);
}

TEST(LaunchScriptWriter, ParameterListAndPaths) {
    const Case cases[] = {
        {"initial settings, response file: a single empty line",
         [] { core::settings.doomVersion = 5; }, "C:\\TOOLS",
         "@ECHO OFF\nECHO.| DOOM @C:\\TOOLS\\START.OPT\n", "\n"},
        {"initial settings, command line", [] {}, "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM\n", nullptr},
        {"-DEVPARM once, before the first monster switch, warp without -EPISODE",
         [] {
             core::settings.doomVersion = 6;
             core::settings.respawn = 1;
             core::settings.fastMonsters = 1;
             core::settings.episode = 3;
             core::settings.level = 9;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM @C:\\TOOLS\\START.OPT\n",
         "-DEVPARM\n-RESPAWN\n-FAST\n-WARP\n3\n9\n"},
        {"-DEVPARM with -NOMONSTERS alone",
         [] {
             core::settings.doomVersion = 2;
             core::settings.noMonsters = 1;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM -DEVPARM -NOMONSTERS\n", nullptr},
        {"no -DEVPARM without monster switches or warp; -EPISODE at level 1",
         [] {
             core::settings.doomVersion = 2;
             core::settings.skill = 5;
             core::settings.deathmatch = 1;
             core::settings.episode = 2;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM -SKILL 5 -DEATHMATCH -EPISODE 2\n", nullptr},
        {"null-modem on COM2, command line",
         [] {
             core::settings.doomVersion = 2;
             core::settings.playType = 3;
             core::settings.comPort = 2;
             core::settings.skill = 1;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| SERSETUP -COM2 -SKILL 1\n", nullptr},
        {"null-modem on COM4, response file",
         [] {
             core::settings.doomVersion = 666;
             core::settings.playType = 3;
             core::settings.comPort = 4;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| SERSETUP @C:\\TOOLS\\START.OPT\n", "-COM4\n"},
        {"IPX on the command line",
         [] {
             core::settings.doomVersion = 1;
             core::settings.playType = 2;
             core::settings.nodes = 4;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| IPXSETUP -NODES 4\n", nullptr},
        {"deathmatch 2.0 and the extra switches in table order",
         [] {
             core::settings.doomVersion = 5;
             core::settings.altDeath = 1;
             core::extraSwitches[4].enabled = 1;
             core::extraSwitches[0].enabled = 1;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM @C:\\TOOLS\\START.OPT\n",
         "-DEATHMATCH\n-ALTDEATH\n-NOJOY\n-NOSOUND\n"},
        {"paths relative to the DOOM directory, full elsewhere, start drive lettered",
         [] {
             core::settings.doomVersion = 5;
             doomOnD();
             filesEverywhere();
         },
         "C:\\TOOLS",
         "@ECHO OFF\nD:\nCD \\DOOM\nECHO.| DOOM @C:\\TOOLS\\START.OPT\nC:\nCD \\TOOLS\n",
         "-FILE\nWADS\\A.WAD\nWADS\\SUB\\B.WAD\n\\DOOM\\C.WAD\n\\DOOMED\\D.WAD\n\\E.WAD\n"
         "E:F.WAD\nE:\\DOOM\\WADS\\G.WAD\nE:WADS\\H.WAD\nC:\\WADS\\I.WAD\nC:J.WAD\n"},
        {"the same paths on the command line (three left out to fit the DOS line)",
         [] {
             core::settings.doomVersion = 4;
             doomOnD();
             filesEverywhere();
             for (int i = 1; i <= 3; ++i) {
                 catalogue::entries[i]->selected = 0;
             }
         },
         "C:\\TOOLS",
         "@ECHO OFF\nD:\nCD \\DOOM\nECHO.| DOOM -FILE WADS\\A.WAD \\E.WAD E:F.WAD "
         "E:\\DOOM\\WADS\\G.WAD E:WADS\\H.WAD C:\\WADS\\I.WAD C:J.WAD\nC:\nCD \\TOOLS\n",
         nullptr},
        {"no DOOMDIR: no drive or CD lines, a file of \".\" bare",
         [] {
             LaunchTree::addEntry(0, ".", "A.WAD");
             LaunchTree::addEntry(0, "\\", "B.WAD");
             LaunchTree::addEntry(DriveE, "\\X", "C.WAD");
             LaunchTree::addEntry(0, "SUB", "D.WAD");
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM -FILE A.WAD \\B.WAD E:\\X\\C.WAD SUB\\D.WAD\n",
         nullptr},
        {"DOOMDIR on the start drive: CD lines only",
         [] {
             core::settings.doomVersion = 5;
             core::setup.doomDirectory = "\\GAMES\\DOOM";
             LaunchTree::addEntry(0, "\\GAMES\\DOOM\\WADS", "A.WAD");
             LaunchTree::addEntry(0, ".", "B.WAD");
             LaunchTree::addEntry(DriveD, "\\GAMES\\DOOM\\WADS", "C.WAD");
         },
         "C:\\TOOLS",
         "@ECHO OFF\nCD \\GAMES\\DOOM\nECHO.| DOOM @C:\\TOOLS\\START.OPT\nCD \\TOOLS\n",
         "-FILE\nWADS\\A.WAD\nB.WAD\nD:\\GAMES\\DOOM\\WADS\\C.WAD\n"},
        {"a start directory at the root: one backslash",
         [] {
             core::settings.doomVersion = 5;
             doomOnD();
         },
         "C:\\", "@ECHO OFF\nD:\nCD \\DOOM\nECHO.| DOOM @C:\\START.OPT\nC:\nCD \\\n", "\n"},
        {"'%' doubled on START.BAT lines, as is in START.OPT",
         [] {
             core::settings.doomVersion = 5;
             core::setup.doomDirectory = "\\DOOM%1";
             LaunchTree::addEntry(0, "\\MY%DIR", "A%B.WAD");
         },
         "C:\\100%", "@ECHO OFF\nCD \\DOOM%%1\nECHO.| DOOM @C:\\100%%\\START.OPT\nCD \\100%%\n",
         "-FILE\n\\MY%DIR\\A%B.WAD\n"},
        {"'%' doubled in a path on the command line",
         [] {
             core::settings.doomVersion = 2;
             LaunchTree::addEntry(0, "\\MY%DIR", "A%B.WAD");
         },
         "C:\\100%", "@ECHO OFF\nECHO.| DOOM -FILE \\MY%%DIR\\A%%B.WAD\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchTree launch(c.startDirectory);
        c.setUp();
        ASSERT_EQ(LaunchTree::writeScript(), 0);
        EXPECT_EQ(launch.startFile("START.BAT"), dosText(c.bat));
        if (c.opt != nullptr) {
            EXPECT_EQ(launch.startFile("START.OPT"), dosText(c.opt));
        } else {
            EXPECT_FALSE(launch.hasStartFile("START.OPT"));
        }
    }
}

TEST(LaunchScriptWriter, CommandLineFormLeavesAnOldResponseFileAlone) {
    LaunchTree launch;
    launch.putStartFile("START.OPT", "-SKILL\r\n5\r\n");
    ASSERT_EQ(LaunchTree::writeScript(), 0);
    EXPECT_EQ(launch.startFile("START.OPT"), "-SKILL\r\n5\r\n");
}

TEST(LaunchScriptWriter, AFailedWriteEndsWithTheMessageAndKeepsTheOldFiles) {
    struct FailureCase {
        const char* name;
        rlim_t limitBytes;
        char lastFile; // files A... to this letter; START.OPT takes 27 bytes a file
    };
    // START.BAT of this set-up takes 73 bytes.
    const FailureCase cases[] = {
        {"START.BAT cannot be written", 20, 'P'},
        {"START.BAT fits, START.OPT cannot be written", 100, 'P'},
        {"START.OPT fits, START.BAT cannot be written", 40, 'A'},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchTree launch;
        core::settings.doomVersion = 5;
        doomOnD();
        for (char name = 'A'; name <= c.lastFile; ++name) {
            LaunchTree::addEntry(DriveE, "\\SOME\\WADS", std::string(1, name) + "LONGNAME.WAD");
        }
        launch.putStartFile("START.BAT", "old bat\r\n");
        launch.putStartFile("START.OPT", "old opt\r\n");
        int exitCode = -1;
        {
            FileSizeLimit limit(c.limitBytes);
            exitCode = LaunchTree::writeScript();
        }
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(launch.run.error, "ERROR - Cannot create file, disk full ?\n");
        EXPECT_EQ(launch.startFile("START.BAT"), "old bat\r\n");
        EXPECT_EQ(launch.startFile("START.OPT"), "old opt\r\n");
        int files = 0;
        for ([[maybe_unused]] const auto& file :
             std::filesystem::directory_iterator(launch.tree.path(launch.startFolder))) {
            ++files;
        }
        EXPECT_EQ(files, 2) << "no temporary file is left behind";
    }
}

TEST(LaunchScriptWriter, AStartDirectoryThatCannotTakeTheFileEndsWithTheMessage) {
    LaunchTree launch;
    // A directory in the place of START.BAT cannot be replaced by a file.
    launch.tree.makeDirectory(launch.startFolder + "/START.BAT");
    EXPECT_EQ(LaunchTree::writeScript(), 1);
    EXPECT_EQ(launch.run.error, "ERROR - Cannot create file, disk full ?\n");
}

} // namespace

// DOS reads at most 127 characters of a batch line; a DOOM line past that would reach DOOM cut
// short, so the writer refuses it and the old START.BAT stays.
TEST(LaunchScriptWriter, ADoomLineLongerThanDosReadsIsRefused) {
    struct Case {
        const char* lastFile;
        int exitCode;
    };
    // "ECHO.| DOOM -FILE" and eight names of 12 characters make 121 characters.
    for (const Case c : {Case{"A.WAD", 0}, Case{"AB.WAD", 1}}) {
        SCOPED_TRACE(c.lastFile);
        LaunchTree launch;
        launch.putStartFile("START.BAT", "old\r\n");
        core::settings.doomVersion = 2;
        for (int i = 0; i < 8; ++i) {
            LaunchTree::addEntry(0, ".", "LEVEL00" + std::to_string(i) + ".WAD");
        }
        LaunchTree::addEntry(0, ".", c.lastFile);
        launch.run.error.clear();
        ASSERT_EQ(LaunchTree::writeScript(), c.exitCode);
        const std::string bat = launch.startFile("START.BAT");
        if (c.exitCode == 0) {
            EXPECT_EQ(bat.substr(bat.find("ECHO.|")).size(), 127u + 2u);
        } else {
            EXPECT_EQ(launch.run.error,
                      "ERROR - DOOM command line too long for DOS, select fewer WAD files\n");
            EXPECT_EQ(bat, "old\r\n");
        }
    }
}
