// Every fault of a configuration file: the whole program ends with its message on standard
// error, exit code 1, nothing on standard output and no launch script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using testsupport::DosTree;
using testsupport::runProgram;

// Runs the program on one faulty configuration after another and compares the exit code and the
// complete error text. Most faults are rows of a table, run by a single loop that gives each row a
// new directory tree; a huge token and a fault after a change of drive have tests of their own. In
// each run the configuration is written first, then the start directory is set, then the program
// is started. The helper here produces numbered items, one per line, for the rows that exceed a
// list limit: "W" with 401 gives W0 to W400.
std::string repeated(const std::string& item, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += item + std::to_string(i) + "\n";
    }
    return text;
}

// One row of the table. The error text is compared whole, including the newline that precedes some
// messages, and arguments may be left out because most rows need none.
struct Case {
    std::string name;
    std::string config; // written as C:\GAMES\KESTREL.CFG
    std::string error;
    std::vector<std::string> arguments = {};
};

TEST(ConfigFaults, EachFaultEndsTheRunWithItsMessageAndWritesNothing) {
    // Three kinds of fault are mixed here. Some concern finding the file: +OTHER.CFG fails
    // although KESTREL.CFG is present. Most arise while reading, where the first fault met ends
    // the run, so SETSKILL 9 is reported before DEATHMATCH is checked against the version. The
    // rest come from the version check after reading, whose order is fixed: deathmatch is reported
    // before skill even when it is written last. Rows without DOOMVERSION, such as the IPX one,
    // also show that the version assumed by default is below 1.1.
    const Case cases[] = {
        {"named file missing", "", "ERROR - configuration file not found\n", {"+OTHER.CFG"}},
        {"lone plus", "DEATHMATCH", "ERROR - configuration file not found\n", {"+"}},
        {"unknown keyword", "NOSEARCH\nFOO BAR",
         "ERROR - Unknown keyword FOO in configuration file\n"},
        {"hash inside a token", "NOSEARCH#",
         "ERROR - Unknown keyword NOSEARCH# in configuration file\n"},
        {"ADDSWITCHES ends at a word", "ADDSWITCHES NOSOUND",
         "ERROR - Unknown keyword NOSOUND in configuration file\n"},
        {"DOOMDIR at the end", "DOOMDIR", "ERROR - Invalid configuration file\n"},
        {"WADINFOFILE at the end", "WADINFOFILE\n", "ERROR - Invalid configuration file\n"},
        {"token of 128", "WADDIR " + std::string(128, 'A'), "ERROR - Invalid configuration file\n"},
        {"DOOMDIR drive alone",
         "DOOMDIR C:", "ERROR - Missing path for DOOMDIR in configuration file\n"},
        {"DOOMDIR drive absent", "DOOMDIR q:\\DOOM", "ERROR - Drive Q in DOOMDIR does not exist\n"},
        {"WADDIR drive alone",
         "WADDIR D:", "ERROR - Missing path for WADDIR in configuration file\n"},
        {"switch first", "WADDIR -s A", "ERROR - Badly placed switch /S in WADDIR field\n"},
        {"401 WADDIR paths", "WADDIR\n" + repeated("W", 401), "ERROR - Too many WADDIR entries\n"},
        {"AUTOINCLUDE drive alone",
         "AUTOINCLUDE c:", "ERROR - Missing path for AUTOINCLUDE in configuration file\n"},
        {"6 AUTOINCLUDE paths", "AUTOINCLUDE " + repeated("F", 6),
         "ERROR - Too many AUTOINCLUDE entries\n"},
        {"play type missing", "SETPLAYTYPE", "ERROR - Missing playtype in configuration file\n"},
        {"play type unknown", "SETPLAYTYPE MODEM",
         "ERROR - Unknown playtype MODEM in configuration file\n"},
        {"skill 05", "SETSKILL 05", "ERROR - Invalid skill 05 in configuration file\n"},
        {"skill missing", "SETSKILL", "ERROR - Invalid skill  in configuration file\n"},
        {"COM port 5", "SETCOMPORT 5", "ERROR - Invalid COM port 5 in configuration file\n"},
        {"nodes 1", "SETNODES 1", "ERROR - Invalid number of nodes 1 in configuration file\n"},
        {"version 2.0", "DOOMVERSION 2.0",
         "ERROR - Invalid DOOM version number 2.0 in configuration file\n"},
        {"version 1,2", "DOOMVERSION 1,2",
         "ERROR - Invalid DOOM version number 1,2 in configuration file\n"},
        {"version 1.2a", "DOOMVERSION 1.2a",
         "ERROR - Invalid DOOM version number 1.2a in configuration file\n"},
        {"version 1.3", "DOOMVERSION 1.3",
         "ERROR - DOOM version number 1.3 (in configuration file) does not exist!\n"},
        // 66202 would wrap to 666 in 16 bits; it is a version that does not exist.
        {"version above 16 bits", "DOOMVERSION 1.66202",
         "ERROR - DOOM version number 1.66202 (in configuration file) does not exist!\n"},
        {"version of many digits", "DOOMVERSION 1." + std::string(100, '9'),
         "ERROR - DOOM version number 1." + std::string(100, '9') +
             " (in configuration file) does not exist!\n"},
        {"unknown switch", "ADDSWITCHES -NOJOYSTICK",
         "ERROR - Unrecognised ADDSWITCHES -NOJOYSTICK in configuration file\n"},
        {"sort criteria missing", "SORTFILES",
         "ERROR - Missing sort criteria after keyword SORTFILES\n"},
        {"sort criteria unknown", "SORTFILES SIZE",
         "ERROR - Unknown sort criteria SIZE after keyword SORTFILES\n"},
        {"drive name", "WADDIR 1:\\X", "ERROR - Invalid drivename 1:\n"},
        {"name", "AUTOINCLUDE A.B.WAD", "\nERROR - Invalid name A.B.WAD\n"},
        {"WADINFOFILE name", "WADINFOFILE C:/X.DSC", "\nERROR - Invalid name C:/X.DSC\n"},
        // The version check looks at the final values, in its own order, after the whole file.
        {"deathmatch first", "SETSKILL 5 SETCOMPORT 2 DEATHMATCH",
         "ERROR - Switch DEATHMATCH needs DOOM version 1.2\n"},
        {"skill 5", "SETCOMPORT 2 SETSKILL 5", "ERROR - Skill level 5 needs DOOM version 1.2\n"},
        {"COM port", "SETPLAYTYPE NULL SETCOMPORT 3 DOOMVERSION 1.1",
         "ERROR - Switch SETCOMPORT needs DOOM version 1.2\n"},
        {"null modem", "SETPLAYTYPE null DOOMVERSION 1.1",
         "ERROR - Switch SETPLAYTYPE NULL needs DOOM version 1.2\n"},
        {"IPX", "SETNODES 3 SETPLAYTYPE IPX",
         "ERROR - Switch SETPLAYTYPE IPX needs DOOM version 1.1\n"},
        {"nodes", "SETNODES 4 DOOMVERSION 1.0", "ERROR - Switch SETNODES needs DOOM version 1.1\n"},
        {"file order before the check", "DEATHMATCH SETSKILL 9",
         "ERROR - Invalid skill 9 in configuration file\n"},
        {"later DOOMVERSION overrides", "DOOMVERSION 1.2 DEATHMATCH DOOMVERSION 1.1",
         "ERROR - Switch DEATHMATCH needs DOOM version 1.2\n"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the assertions below are shared by all of
        // them.
        SCOPED_TRACE(c.name);
        // A new tree for each row keeps files from an earlier run out of the checks for START.BAT
        // and START.OPT.
        DosTree tree;
        // D must exist so that "WADDIR D:" fails for its missing path and not for its drive. Q
        // stays unmounted for the row that needs an absent drive.
        tree.mount('D');
        tree.write("c/GAMES/KESTREL.CFG", c.config);
        tree.startIn("c/GAMES");
        const auto result = runProgram(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.output, "");
        // Both files are checked because a run that stopped halfway could leave one without the
        // other.
        EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
        EXPECT_FALSE(tree.exists("c/GAMES/START.OPT"));
    }
}

// A token of megabytes is refused as soon as it is too long, not collected.
TEST(ConfigFaults, AHugeTokenIsRefused) {
    DosTree tree;
    // NOSEARCH is a valid keyword, so reading gets past it and the fault lies in the 10,485,760
    // characters that follow. The message is the same as for the token of 128 characters in the
    // table.
    tree.write("c/GAMES/KESTREL.CFG", "NOSEARCH " + std::string(10 * 1024 * 1024, 'X'));
    tree.startIn("c/GAMES");
    const auto result = runProgram({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "ERROR - Invalid configuration file\n");
}

// The fatal exit returns to the start drive and directory after DOOMDIR selected another drive.
TEST(ConfigFaults, AFaultAfterDoomDirOnAnotherDriveLeavesTheStartCurrent) {
    DosTree tree;
    // Without this mount the run would end at DOOMDIR with the message about a missing drive,
    // before the version is read.
    tree.mount('D');
    // The order of the two lines matters: DOOMDIR has to take effect before the fault occurs.
    // Version 1.9 is well formed but not a known version, so it gets the "does not exist" message
    // and not the "Invalid" one given for 2.0. The directory D:\DOOM is not created, and the run
    // still gets as far as the version.
    tree.write("c/GAMES/KESTREL.CFG", "DOOMDIR D:\\DOOM\nDOOMVERSION 1.9\n");
    tree.startIn("c/GAMES");
    const auto result = runProgram({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error,
              "ERROR - DOOM version number 1.9 (in configuration file) does not exist!\n");
    // Drive 3 is C. Drive and directory are both compared, since returning to C alone would not
    // prove that its directory is still GAMES.
    EXPECT_EQ(platform::currentDrive(), 3);
    EXPECT_EQ(platform::currentDirectory(), "C:\\GAMES");
}

} // namespace
