// START.BAT and START.OPT, byte for byte, from the settings and the marked files.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "core/launch_settings.h"
#include "launch/previous_launch_reader.h"
#include "launch_fixture.h"
#include "support/fault_injection.h"

namespace {

using launchtest::DriveD;
using launchtest::DriveE;
using launchtest::LaunchTree;
using launchtest::selectedEntries;
using testsupport::FileSizeLimit;

// Text-mode lines: every "\n" of the expectation is stored as CR LF.
std::string dosText(const std::string& text) {
    // Expectations are written with a bare "\n" and compared against raw file bytes, so the CR has
    // to be added here. "D:\nCD \\DOOM\n" becomes D: CR LF CD \DOOM CR LF. Text that already holds
    // CR LF must not pass through, because it would come out as CR CR LF.
    std::string bytes;
    for (const char c : text) {
        if (c == '\n') {
            // The CR goes in first and the shared append below adds the LF, which keeps the pair
            // in DOS order.
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}

TEST(LaunchScriptWriter, CommandLineFormOfTheWorkedExample) {
    testsupport::MemoryDisplay display;
    // The display and the menu's own flag both have to say that a video mode is set. The writer
    // must then restore the screen exactly once and clear the flag, which the checks at the end of
    // this test confirm.
    display.modeSet = true;
    LaunchTree launch("C:\\TOOLS", &display);
    core::menuKept.videoModeSet = true;
    core::settings.doomVersion = 2;
    core::settings.skill = 4;
    core::settings.deathmatch = true;
    core::settings.episode = 2;
    core::settings.level = 5;
    // An unmarked entry ahead of the marked one shows that the writer goes by the mark and not by
    // position: OTHER.WAD must not turn up after -FILE.
    LaunchTree::addEntry(0, "\\WADS", "OTHER.WAD", false);
    LaunchTree::addEntry(0, "\\WADS", "MYMAP.WAD");

    EXPECT_EQ(LaunchTree::writeScript(), 0);
    EXPECT_EQ(launch.startFile("START.BAT"),
              "@ECHO OFF\r\n"
              "ECHO.| DOOM -SKILL 4 -DEATHMATCH -DEVPARM -WARP 2 5 -FILE \\WADS\\MYMAP.WAD\r\n");
    // Checking for absence works because nothing put a START.OPT into this tree beforehand; the
    // writer does not remove one that is already there.
    EXPECT_FALSE(launch.hasStartFile("START.OPT"));
    EXPECT_EQ(display.restoreCount, 1);
    EXPECT_EQ(core::menuKept.videoModeSet, 0);
    EXPECT_EQ(catalogue::entryCount, 0) << "everything is released before the exit";
}

// Version 5 moves the parameters into START.OPT, one word to a line, so "-NODES 3" takes two
// lines. DOOM lies on D: and the start on C:, so START.BAT changes drive and directory before the
// program line and changes both back after it.
TEST(LaunchScriptWriter, ResponseFileFormOfTheWorkedExample) {
    LaunchTree launch("C:\\TOOLS");
    core::settings.doomVersion = 5;
    core::settings.playType = core::PlayType::Ipx;
    core::settings.nodes = 3;
    core::settings.fastMonsters = true;
    core::setup.doomDrive = DriveD;
    core::setup.doomDirectory = "\\DOOM";
    // This file lies below the DOOM directory on the DOOM drive. After "CD \DOOM" it can be named
    // WADS\A.WAD, while B.WAD on the third drive needs its letter and full path.
    LaunchTree::addEntry(DriveD, "\\DOOM\\WADS", "A.WAD");
    LaunchTree::addEntry(DriveE, "\\WADS", "B.WAD");
    // The old text must vanish completely. The comparison below covers the whole file, so a
    // remainder of it after the new lines would fail the test.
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

// One launch and the files it must give. The loop builds a LaunchTree first and calls setUp
// afterwards, so a setUp names just the settings that differ from the initial ones.
struct Case {
    const char* name;
    std::function<void()> setUp; // settings, DOOM directory, catalogue
    const char* startDirectory;
    // Both expected texts go through dosText before the comparison. They must therefore be written
    // without "\r".
    const char* bat; // lines with "\n"
    const char* opt; // nullptr: START.OPT is not written
};

// Changes globals, so it has to run after the LaunchTree of the case exists. The start stays on
// C:, which makes the writer emit drive lines as well as CD lines.
void doomOnD() {
    core::setup.doomDrive = DriveD;
    core::setup.doomDirectory = "\\DOOM";
}

// A catalogue over every place a file can lie, relative to DOOM on D:\DOOM and a start on C:.
void filesEverywhere() {
    // The entries get the indexes 0 to 10 in the order of these calls. The command-line case below
    // unmarks some of them by index, so a new entry belongs at the end.
    LaunchTree::addEntry(DriveD, "\\DOOM\\WADS", "A.WAD");
    LaunchTree::addEntry(DriveD, "\\DOOM\\WADS\\SUB", "B.WAD");
    // A file directly in the DOOM directory is not shortened to its bare name: it is written as
    // \DOOM\C.WAD. The drive letter is left out because D: is the current drive by then.
    LaunchTree::addEntry(DriveD, "\\DOOM", "C.WAD");
    // \DOOMED begins with the same characters as \DOOM but is a different directory. Cutting off a
    // matching prefix without looking for the backslash after it would spoil this path.
    LaunchTree::addEntry(DriveD, "\\DOOMED", "D.WAD");
    LaunchTree::addEntry(DriveD, "\\", "E.WAD");
    // A directory of "." on another drive is that drive's current directory. The result is E:F.WAD
    // with no backslash, since E:\F.WAD would name the root instead.
    LaunchTree::addEntry(DriveE, ".", "F.WAD");
    // The directory matches the DOOM directory but the drive does not, so the path stays whole:
    // E:\DOOM\WADS\G.WAD.
    LaunchTree::addEntry(DriveE, "\\DOOM\\WADS", "G.WAD");
    LaunchTree::addEntry(DriveE, "WADS", "H.WAD");
    // Drive 0 is the drive of the start. It needs no letter while DOOM runs there, but once
    // START.BAT has changed to D: the same entry has to be written as C:\WADS\I.WAD.
    LaunchTree::addEntry(0, "\\WADS", "I.WAD");
    LaunchTree::addEntry(0, ".", "J.WAD");
    LaunchTree::addEntry(0, "\\", "K.WAD", false);
}

// Each case compares both files as a whole, so it fixes the order of the parameters as well as
// their spelling.
TEST(LaunchScriptWriter, ParameterListAndPaths) {
    const Case cases[] = {
        {"initial settings, response file: a single empty line",
         [] { core::settings.doomVersion = 5; }, "C:\\TOOLS",
         "@ECHO OFF\nECHO.| DOOM @C:\\TOOLS\\START.OPT\n", "\n"},
        {"initial settings, command line", [] {}, "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM\n", nullptr},
        {"-DEVPARM once, before the first monster switch, warp without -EPISODE",
         [] {
             // With level 9 the episode travels inside the warp as "-WARP 3 9", and no -EPISODE is
             // written. Two monster switches and a warp each call for -DEVPARM, yet it must appear
             // a single time.
             core::settings.doomVersion = 6;
             core::settings.respawn = true;
             core::settings.fastMonsters = true;
             core::settings.episode = 3;
             core::settings.level = 9;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM @C:\\TOOLS\\START.OPT\n",
         "-DEVPARM\n-RESPAWN\n-FAST\n-WARP\n3\n9\n"},
        {"-DEVPARM with -NOMONSTERS alone",
         [] {
             core::settings.doomVersion = 2;
             core::settings.noMonsters = true;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM -DEVPARM -NOMONSTERS\n", nullptr},
        {"no -DEVPARM without monster switches or warp; -EPISODE at level 1",
         [] {
             core::settings.doomVersion = 2;
             core::settings.skill = 5;
             core::settings.deathmatch = true;
             // The level keeps its initial 1, so there is no warp to carry the episode and it gets
             // a switch of its own. Without warp or monster switch -DEVPARM is left out too.
             core::settings.episode = 2;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| DOOM -SKILL 5 -DEATHMATCH -EPISODE 2\n", nullptr},
        {"null-modem on COM2, command line",
         [] {
             core::settings.doomVersion = 2;
             core::settings.playType = core::PlayType::NullModem;
             // The port number is joined to its switch as one word, "-COM2", unlike "-NODES 4",
             // which is two.
             core::settings.comPort = 2;
             core::settings.skill = 1;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| SERSETUP -COM2 -SKILL 1\n", nullptr},
        {"null-modem on COM4, response file",
         [] {
             // 666 is compared as a plain number, so it falls on the response-file side just as 5
             // does.
             core::settings.doomVersion = 666;
             core::settings.playType = core::PlayType::NullModem;
             core::settings.comPort = 4;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| SERSETUP @C:\\TOOLS\\START.OPT\n", "-COM4\n"},
        {"IPX on the command line",
         [] {
             core::settings.doomVersion = 1;
             core::settings.playType = core::PlayType::Ipx;
             core::settings.nodes = 4;
         },
         "C:\\TOOLS", "@ECHO OFF\nECHO.| IPXSETUP -NODES 4\n", nullptr},
        {"deathmatch 2.0 and the extra switches in table order",
         [] {
             core::settings.doomVersion = 5;
             // The deathmatch flag itself stays off here. The writer still puts -DEATHMATCH in
             // front of -ALTDEATH on the strength of this setting alone.
             core::settings.altDeath = true;
             // The later switch is turned on first on purpose. The output has to follow the table:
             // index 0 gives -NOJOY, then index 4 gives -NOSOUND.
             core::extraSwitches[4].enabled = true;
             core::extraSwitches[0].enabled = true;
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
             // Indexes 1 to 3 are B.WAD, C.WAD and D.WAD, which leaves A.WAD followed by E.WAD to
             // J.WAD in catalogue order.
             for (int i = 1; i <= 3; ++i) {
                 catalogue::entries[i]->selected = false;
             }
         },
         "C:\\TOOLS",
         "@ECHO OFF\nD:\nCD \\DOOM\nECHO.| DOOM -FILE WADS\\A.WAD \\E.WAD E:F.WAD "
         "E:\\DOOM\\WADS\\G.WAD E:WADS\\H.WAD C:\\WADS\\I.WAD C:J.WAD\nC:\nCD \\TOOLS\n",
         nullptr},
        {"no DOOMDIR: no drive or CD lines, a file of \".\" bare",
         [] {
             LaunchTree::addEntry(0, ".", "A.WAD");
             // A root directory already ends in a backslash, so the name follows it directly:
             // \B.WAD and not \\B.WAD.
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
             // The directory lies below \GAMES\DOOM by its text, but on D:, while DOOM runs on the
             // start drive. It therefore keeps letter and full path.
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
             // A batch file would take "%1" for its first parameter, so the CD line must say
             // \DOOM%%1. START.OPT is not run by the command interpreter, and a doubled percent
             // there would name another file.
             core::setup.doomDirectory = "\\DOOM%1";
             LaunchTree::addEntry(0, "\\MY%DIR", "A%B.WAD");
         },
         "C:\\100%", "@ECHO OFF\nCD \\DOOM%%1\nECHO.| DOOM @C:\\100%%\\START.OPT\nCD \\100%%\n",
         "-FILE\n\\MY%DIR\\A%B.WAD\n"},
        {"'%' doubled in a path on the command line",
         [] {
             core::settings.doomVersion = 2;
             // The start directory C:\100% shows up nowhere in this result: without a DOOM
             // directory there is no CD line, and the command-line form names no response file.
             LaunchTree::addEntry(0, "\\MY%DIR", "A%B.WAD");
         },
         "C:\\100%", "@ECHO OFF\nECHO.| DOOM -FILE \\MY%%DIR\\A%%B.WAD\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case keeps files and settings of one case out of the next. It has
        // to come before setUp, which writes to the globals.
        LaunchTree launch(c.startDirectory);
        c.setUp();
        ASSERT_EQ(LaunchTree::writeScript(), 0);
        EXPECT_EQ(launch.startFile("START.BAT"), dosText(c.bat));
        if (c.opt != nullptr) {
            EXPECT_EQ(launch.startFile("START.OPT"), dosText(c.opt));
        } else {
            // This holds because the start directory began without a START.OPT. An old one would
            // still be there, as the next test shows.
            EXPECT_FALSE(launch.hasStartFile("START.OPT"));
        }
    }
}

// The initial settings lead to the command-line form, whose START.BAT never mentions START.OPT.
// The writer then has no reason to touch that file, so its bytes stay.
TEST(LaunchScriptWriter, CommandLineFormLeavesAnOldResponseFileAlone) {
    LaunchTree launch;
    launch.putStartFile("START.OPT", "-SKILL\r\n5\r\n");
    ASSERT_EQ(LaunchTree::writeScript(), 0);
    EXPECT_EQ(launch.startFile("START.OPT"), "-SKILL\r\n5\r\n");
}

// Both files must be complete before either one replaces its predecessor. In the second case
// START.BAT would fit and in the third START.OPT would, yet both old files have to survive each
// time. Otherwise a new START.BAT could end up beside an old START.OPT.
TEST(LaunchScriptWriter, AFailedWriteEndsWithTheMessageAndKeepsTheOldFiles) {
    struct FailureCase {
        const char* name;
        rlim_t limitBytes;
        // 'P' gives sixteen files, whose list is far longer than 100 bytes. With 'A' alone
        // START.OPT stays under 40 bytes, while the 73 bytes of START.BAT do not fit.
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
            // The leading letter makes the names differ. The directory is on E:, so nothing is
            // shortened and each file adds the same number of bytes.
            LaunchTree::addEntry(DriveE, "\\SOME\\WADS", std::string(1, name) + "LONGNAME.WAD");
        }
        // The old files have to be stored before the size limit applies.
        launch.putStartFile("START.BAT", "old bat\r\n");
        launch.putStartFile("START.OPT", "old opt\r\n");
        // Starts at a value that is neither success (0) nor the expected failure (1), so a result
        // that was never assigned cannot pass.
        int exitCode = -1;
        {
            // The inner block ends the limit as soon as the writer is done, so the checks and the
            // next case's files are not subject to it.
            FileSizeLimit limit(c.limitBytes);
            exitCode = LaunchTree::writeScript();
        }
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(launch.run.error, "ERROR - Cannot create file, disk full ?\n");
        EXPECT_EQ(launch.startFile("START.BAT"), "old bat\r\n");
        EXPECT_EQ(launch.startFile("START.OPT"), "old opt\r\n");
        // Two entries are the old START.BAT and START.OPT. A part-written file under some other
        // name would make the count three.
        int files = 0;
        for ([[maybe_unused]] const auto& file :
             std::filesystem::directory_iterator(launch.tree.path(launch.startFolder))) {
            ++files;
        }
        EXPECT_EQ(files, 2) << "no temporary file is left behind";
    }
}

// No size limit is in force here, so this failure comes from the target and not from the amount of
// data. It has to end with the same exit code and message as a full disk.
TEST(LaunchScriptWriter, AStartDirectoryThatCannotTakeTheFileEndsWithTheMessage) {
    LaunchTree launch;
    // A directory in the place of START.BAT cannot be replaced by a file.
    launch.tree.makeDirectory(launch.startFolder + "/START.BAT");
    EXPECT_EQ(LaunchTree::writeScript(), 1);
    EXPECT_EQ(launch.run.error, "ERROR - Cannot create file, disk full ?\n");
}

// ---- Files that DOOM's response-file reader would split -------------------------------------

// DOOM's words from a batch line: blanks separate, "%%" is one '%'.
std::vector<std::string> batchWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // The loop runs one step past the end so that the last word is stored by the same branch as
    // the others. The end test stands first in the condition, which keeps line[i] from being read
    // there.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            // Several blanks in a row produce no empty words. filesDoomLoads relies on this when
            // it looks at the first character of a word.
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += line[i];
            // Steps over the second of two percents after the first was stored: "A%%B" gives A%B.
            // A single '%' is kept as it is.
            i += line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%' ? 1 : 0;
        }
    }
    return words;
}

// DOOM's arguments from the program line and the response file: a response-file word is a run
// of bytes from '!' to 'z'; the words after "@file" follow the file's own; the words before it
// are dropped. Then the files DOOM loads: those after the first "-FILE" up to a word that
// begins with '-'.
std::vector<std::string> filesDoomLoads(const std::string& bat, const std::string& opt) {
    // Models what DOOM sees, so that the test does not rest on expected text alone. With the line
    // "DOOM @C:\TOOLS\START.OPT C.WAD" and a response file of "-FILE A.WAD", the arguments are
    // -FILE, A.WAD, C.WAD and the result is A.WAD, C.WAD. The batch text must contain a program
    // line.
    const std::size_t echo = bat.find("ECHO.| ");
    // "ECHO.| " is seven characters long. The search for CR LF starts at the echo, so the line
    // ends before it are not found.
    const std::string line = bat.substr(echo + 7, bat.find("\r\n", echo) - echo - 7);
    std::vector<std::string> lineWords = batchWords(line);
    std::vector<std::string> arguments;
    // Word 0 is the program name and is not an argument.
    std::size_t at = 1;
    while (at < lineWords.size() && lineWords[at][0] != '@') {
        ++at;
    }
    if (at < lineWords.size()) {
        std::string word;
        // The added blank ends a last word that has no CR LF after it.
        for (const char c : opt + " ") {
            const auto byte = static_cast<unsigned char>(c);
            // '~' is 126 and 'z' is 122, so LONGNA~1.WAD would fall apart into LONGNA and 1.WAD.
            // The byte 0xC9 counts as 201 and splits a word in the same way.
            if (byte >= '!' && byte <= 'z') {
                word += c;
            } else if (!word.empty()) {
                arguments.push_back(word);
                word.clear();
            }
        }
        arguments.insert(arguments.end(), lineWords.begin() + at + 1, lineWords.end());
    } else {
        arguments.assign(lineWords.begin() + 1, lineWords.end());
    }
    std::vector<std::string> files;
    std::size_t i = 0;
    while (i < arguments.size() && arguments[i] != "-FILE") {
        ++i;
    }
    // The first step skips the "-FILE" word itself. Where there is none, the index is already past
    // the end and the list stays empty.
    for (++i; i < arguments.size() && arguments[i][0] != '-'; ++i) {
        files.push_back(arguments[i]);
    }
    return files;
}

// Holds the expected text of both files and, apart from it, the list DOOM would end up with. A
// wrong expectation in the text then does not pass unnoticed, because the list is worked out from
// the files that were written.
struct FileCase {
    const char* name;
    std::int16_t version;
    bool doomOnD;                    // DOOMDIR D:\DOOM, else none
    // The first character is the drive number: 0 for the start drive, 4 for D: and 5 for E:. It is
    // read as one digit, so the directory begins at index 2.
    std::vector<std::string> files;  // "drive|directory|name", every one marked
    const char* programLine;         // the DOOM line of START.BAT, without its CR LF
    const char* opt;                 // nullptr: no START.OPT
    std::vector<std::string> loaded; // what DOOM loads, in order
};

// A name with a byte the response file cannot carry moves to the program line, and the files after
// it must follow even if they are plain. DOOM puts the words after "@file" behind the file's own,
// so leaving C.WAD in START.OPT would load it before LONGNA~1.WAD.
TEST(LaunchScriptWriter, FilesTheResponseFileWouldSplitFollowTheResponseFileOnItsLine) {
    const FileCase cases[] = {
        {"no tilde: every file in START.OPT",
         5,
         false,
         {"0|\\WADS|A.WAD", "0|\\WADS|B.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT",
         "-SKILL\n4\n-FILE\n\\WADS\\A.WAD\n\\WADS\\B.WAD\n",
         {"\\WADS\\A.WAD", "\\WADS\\B.WAD"}},
        {"tilde first: START.OPT without -FILE, the line begins the list",
         5,
         false,
         {"0|\\WADS|LONGNA~1.WAD", "0|\\WADS|B.WAD", "0|\\WADS|C.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT -FILE \\WADS\\LONGNA~1.WAD \\WADS\\B.WAD "
         "\\WADS\\C.WAD",
         "-SKILL\n4\n",
         {"\\WADS\\LONGNA~1.WAD", "\\WADS\\B.WAD", "\\WADS\\C.WAD"}},
        {"tilde in the middle: the files before it stay in START.OPT",
         5,
         false,
         {"0|\\WADS|A.WAD", "0|\\WADS|LONGNA~1.WAD", "0|\\WADS|C.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT \\WADS\\LONGNA~1.WAD \\WADS\\C.WAD",
         "-SKILL\n4\n-FILE\n\\WADS\\A.WAD\n",
         {"\\WADS\\A.WAD", "\\WADS\\LONGNA~1.WAD", "\\WADS\\C.WAD"}},
        {"tilde last",
         5,
         false,
         {"0|\\WADS|A.WAD", "0|\\WADS|B.WAD", "0|\\WADS|LONGNA~1.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT \\WADS\\LONGNA~1.WAD",
         "-SKILL\n4\n-FILE\n\\WADS\\A.WAD\n\\WADS\\B.WAD\n",
         {"\\WADS\\A.WAD", "\\WADS\\B.WAD", "\\WADS\\LONGNA~1.WAD"}},
        {"every file with a tilde",
         5,
         false,
         {"0|\\WADS|LONGNA~1.WAD", "0|\\WADS|LONGNA~2.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT -FILE \\WADS\\LONGNA~1.WAD \\WADS\\LONGNA~2.WAD",
         "-SKILL\n4\n",
         {"\\WADS\\LONGNA~1.WAD", "\\WADS\\LONGNA~2.WAD"}},
        {"a directory with a tilde, relative to the DOOM directory on another drive",
         5,
         true,
         {"4|\\DOOM\\WADS|A.WAD", "4|\\DOOM\\LEVELS~1|B.WAD", "5|\\X|C.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT LEVELS~1\\B.WAD E:\\X\\C.WAD",
         "-SKILL\n4\n-FILE\nWADS\\A.WAD\n",
         {"WADS\\A.WAD", "LEVELS~1\\B.WAD", "E:\\X\\C.WAD"}},
        {"any byte past 'z' or above 127 counts as the tilde does; '%' doubled on the line",
         5,
         false,
         {"0|\\MY%DIR|A%B.WAD", "0|\\WADS|{X}.WAD", "0|\\WADS|\xC9T\xC9.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT \\WADS\\{X}.WAD \\WADS\\\xC9T\xC9.WAD",
         "-SKILL\n4\n-FILE\n\\MY%DIR\\A%B.WAD\n",
         {"\\MY%DIR\\A%B.WAD", "\\WADS\\{X}.WAD", "\\WADS\\\xC9T\xC9.WAD"}},
        {"'%' doubled in a tilde file on the line",
         5,
         false,
         {"0|\\MY%DIR|LONG~1.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT -FILE \\MY%%DIR\\LONG~1.WAD",
         "-SKILL\n4\n",
         {"\\MY%DIR\\LONG~1.WAD"}},
        {"a bare name in \".\" that DOOM would take for a switch or a response file",
         5,
         false,
         {"0|.|-FAST.WAD", "0|.|@LIST.WAD", "0|.|PLAIN.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT",
         "-SKILL\n4\n-FILE\n.\\-FAST.WAD\n.\\@LIST.WAD\nPLAIN.WAD\n",
         {".\\-FAST.WAD", ".\\@LIST.WAD", "PLAIN.WAD"}},
        {"the same names with a drive or a directory need nothing",
         5,
         false,
         {"0|\\WADS|-FAST.WAD", "5|.|-E.WAD", "5|.|@E.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT",
         "-SKILL\n4\n-FILE\n\\WADS\\-FAST.WAD\nE:-E.WAD\nE:@E.WAD\n",
         {"\\WADS\\-FAST.WAD", "E:-E.WAD", "E:@E.WAD"}},
        {"a '-' name and a tilde on the line",
         5,
         false,
         {"0|.|LONGNA~1.WAD", "0|.|-FAST.WAD"},
         "ECHO.| DOOM @C:\\TOOLS\\START.OPT -FILE LONGNA~1.WAD .\\-FAST.WAD",
         "-SKILL\n4\n",
         {"LONGNA~1.WAD", ".\\-FAST.WAD"}},
        {"command line: tildes stay where they are, '-' names get \".\\\"",
         4,
         false,
         {"0|.|LONGNA~1.WAD", "0|.|-FAST.WAD", "0|.|@LIST.WAD"},
         "ECHO.| DOOM -SKILL 4 -FILE LONGNA~1.WAD .\\-FAST.WAD .\\@LIST.WAD",
         nullptr,
         {"LONGNA~1.WAD", ".\\-FAST.WAD", ".\\@LIST.WAD"}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchTree launch;
        const bool doomOnD = c.doomOnD;
        // The same catalogue is needed twice: marked for the writer, and unmarked for the reader,
        // whose marks must then be its own work.
        const auto fillCatalogue = [&c](bool marked) {
            // Takes index 0, so the files of the case start at index 1. It also shows if the
            // reader marks an entry that the launch did not name.
            LaunchTree::addEntry(0, "\\WADS", "UNMARKED.WAD", false);
            for (const std::string& file : c.files) {
                // In "4|\DOOM\WADS|A.WAD" the search from index 2 finds the second bar at 12,
                // which gives \DOOM\WADS and A.WAD.
                const std::size_t bar = file.find('|', 2);
                LaunchTree::addEntry(file[0] - '0' == 0 ? 0 : file[0] - '0',
                                     file.substr(2, bar - 2), file.substr(bar + 1), marked);
            }
        };
        core::settings.doomVersion = c.version;
        // 4 is not the initial skill, so the writer has to put it down. It also makes sure that
        // START.OPT has content when -FILE moves to the line.
        core::settings.skill = 4;
        if (doomOnD) {
            core::setup.doomDrive = DriveD;
            core::setup.doomDirectory = "\\DOOM";
        }
        fillCatalogue(true);
        // Besides writing the files this empties the catalogue, so the second filling below gets
        // the same indexes again.
        ASSERT_EQ(LaunchTree::writeScript(), 0) << launch.run.error;

        const std::string bat = launch.startFile("START.BAT");
        const std::string head = doomOnD ? "@ECHO OFF\nD:\nCD \\DOOM\n" : "@ECHO OFF\n";
        const std::string tail = doomOnD ? "C:\nCD \\TOOLS\n" : "";
        EXPECT_EQ(bat, dosText(head + c.programLine + "\n" + tail));
        std::string opt;
        if (c.opt != nullptr) {
            opt = launch.startFile("START.OPT");
            EXPECT_EQ(opt, dosText(c.opt));
        } else {
            EXPECT_FALSE(launch.hasStartFile("START.OPT"));
        }
        // Checks load order through the model of DOOM's reader, independently of which file each
        // name was put in.
        EXPECT_EQ(filesDoomLoads(bat, opt), c.loaded);

        // READ PREVIOUS gives every file back, and no other.
        fillCatalogue(false);
        ASSERT_TRUE(launch::readPreviousLaunch());
        std::string all;
        // Builds the expected marks from the number of files: three files give "1 2 3", with 0
        // left out because UNMARKED.WAD must stay unmarked.
        for (std::size_t i = 1; i <= c.files.size(); ++i) {
            all += (i == 1 ? "" : " ") + std::to_string(i);
        }
        EXPECT_EQ(selectedEntries(), all);
        EXPECT_EQ(core::settings.skill, 4);
    }
}
} // namespace
