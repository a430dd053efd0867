// DOSBox's side of a launch: the drive letters, what its shell can be given, the scratch batch
// and the whole configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/launch_as_run.h"
#include "launch/launch_rules.h"
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/dos_names_dosbox.h"
#include "platform/dos_names_dosboxx.h"
#include "play/dosbox_drives.h"
#include "play/dosbox_start.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

// Checks the pieces that turn a DOS launch into a DOSBox run, first as plain functions and then
// through dosBoxCommand, which puts them together. The fixture DosBoxTree supplies a temporary
// directory tree behind the DOS drives and captures the error text, which is compared whole. The
// drive table and the naming dialect are shared by the whole process, so a test sets them before
// it builds a command, and the fixture puts the dialect back. The last test runs one table of host
// directories against two dialects, once with the drive in use and once without.
TEST(DosBoxRules, ScratchLetterIsTheLastFreeOneBelowZ) {
    using Drives = std::vector<play::DriveMount>;
    EXPECT_EQ(play::scratchLetter(Drives{{'C', "/"}}), 'Y');
    // Y: is taken, so the search steps down to X:. The mounted Z: makes no difference, since Y: is
    // the highest letter considered.
    EXPECT_EQ(play::scratchLetter(Drives{{'C', "/"}, {'Y', "/y"}, {'Z', "/z"}}), 'X');
    // A: to Y: are 25 letters. With each of them taken the answer is 0, to be read as "no letter"
    // and not as a drive.
    Drives all;
    for (char letter = 'A'; letter <= 'Y'; ++letter) {
        all.push_back({letter, "/"});
    }
    EXPECT_EQ(play::scratchLetter(all), 0); // never Z:, DOSBox's own
}

TEST(DosBoxRules, WhatTheShellCanTakeInsideQuotes) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // An empty reason means the path can stand inside double quotes. The percent sign passes here
    // because batchText deals with it separately. The bytes c3 a9, one accented letter in UTF-8,
    // pass too, so the control check must not take bytes above 7f for negative numbers; 7f itself
    // counts as a control character. The reasons are worded to follow "it holds" in the refusals
    // further down.
    const Case cases[] = {
        {"/home/alice/dos", ""},
        {"/home/alice/my dos/100% & more;+=,~'", ""},
        {"/home/alice/caf\xc3\xa9", ""},
        {"/home/al\"ice", "a double quote"},
        {"/a|b", "a '|'"},
        {"/a<b", "a '<'"},
        {"/a>b", "a '>'"},
        {"/a\nmount c /", "a control character"},
        {"/a\tb", "a control character"},
        {"/a\x7f", "a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(play::unquotableReason(c.text), c.reason);
    }
    // A batch file reads %% as one percent sign, so each sign is doubled on its own: the single
    // one becomes two and the pair becomes four.
    EXPECT_EQ(launch::rules::batchText("/a%b%%c"), "/a%%b%%%%c");
}

TEST(DosBoxRules, ScratchBatchTurnsEachPipeIntoInputFromEnterTxt) {
    launch::LaunchAsRun launch;
    // The two pipe lines differ in letter case and in the blank after the bar; both forms must be
    // recognised.
    launch.batchLines = {"@ECHO OFF",
                         "D:",
                         "CD \\DOOM",
                         "ECHO.| DOOM @C:\\TOOLS\\START.OPT C:\\WADS\\LONGNA~1.WAD",
                         "echo.|ipxsetup -NODES 2",
                         "ECHO done",
                         "CD \\100%%"};
    // What stands before the bar goes, and the input file is added at the end of the line, after
    // the program's own arguments. Lines without a pipe pass unchanged. The %% of the last line is
    // not doubled again, because these lines are batch text already. Each line ends in CR LF, the
    // last one included.
    EXPECT_EQ(play::scratchBatch(launch, 'X'),
              "@ECHO OFF\r\nD:\r\nCD \\DOOM\r\n"
              "DOOM @C:\\TOOLS\\START.OPT C:\\WADS\\LONGNA~1.WAD < X:\\ENTER.TXT\r\n"
              "ipxsetup -NODES 2 < X:\\ENTER.TXT\r\nECHO done\r\nCD \\100%%\r\n");
}

// C: comes with the start in c/TOOLS; a test mounts further drives itself. TearDown also runs when
// an ASSERT ends a test early, so a DOSBox-X round cannot change the messages a later test
// expects.
class DosBoxTree : public testing::Test {
  protected:
    void SetUp() override { tree.startIn("c/TOOLS"); }
    void TearDown() override { platform::dosnames::resetNamingDialect(); }
    testsupport::DosTree tree;
    testsupport::InProcess run;
};

TEST_F(DosBoxTree, EveryDriveMountedQuotedAndThePercentDoubled) {
    tree.mount('D');
    // The blank needs the quotes of the mount line and the percent sign needs doubling, so this
    // one directory tests both.
    const std::filesystem::path odd = tree.path("my dos 100%");
    std::filesystem::create_directories(odd);
    platform::mountDrive('G', odd);
    launch::LaunchAsRun launch;
    launch.batchFile = "C:\\TOOLS\\START.BAT";
    launch.batchLines = {"ECHO.| DOOM -FAST"};
    // The launch names neither D: nor G:, yet both are expected among the mounts: the whole drive
    // table is mounted, not just the drives in use.
    const play::EngineCommand command =
        play::dosBoxCommand(launch, "C:\\TOOLS\\100%", "/home/alice/.cache/kestrel/play/42");
    const std::string root = tree.root().string();
    EXPECT_EQ(command.program, "dosbox");
    // -userconf loads the player's own configuration and -conf adds the scratch one to it. With
    // -conf alone the player's settings would not be read.
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"-userconf", "-conf",
                                        "/home/alice/.cache/kestrel/play/42/kestrel-play.conf"}));
    // Fatal, because the checks below index the three files.
    ASSERT_EQ(command.files.size(), 3u);
    EXPECT_EQ(command.files[0].name, "kestrel-play.conf");
    // An unmount goes before each mount, because the player's own [autoexec] runs first and may
    // have taken the letter; >NUL hides the complaint when it has not. The scratch directory comes
    // last, on Y:, the highest free letter beside C:, D: and G:. CALL brings control back to the
    // autoexec, so that EXIT can close DOSBox.
    EXPECT_EQ(command.files[0].bytes,
              "# kestrel-play: the launch of C:\\TOOLS\\START.BAT, added to your own DOSBox "
              "configuration.\n[autoexec]\n@ECHO OFF\n"
              "mount -u c >NUL\nmount c \"" +
                  root +
                  "/c\"\n"
                  "mount -u d >NUL\nmount d \"" +
                  root +
                  "/d\"\n"
                  "mount -u g >NUL\nmount g \"" +
                  root +
                  "/my dos 100%%\"\n"
                  "mount -u y >NUL\nmount y \"/home/alice/.cache/kestrel/play/42\"\n"
                  "C:\nCD \\TOOLS\\100%%\nCALL Y:\\START.BAT\nEXIT\n");
    EXPECT_EQ(command.files[1].name, "START.BAT");
    EXPECT_EQ(command.files[1].bytes, "DOOM -FAST < Y:\\ENTER.TXT\r\n");
    EXPECT_EQ(command.files[2].name, "ENTER.TXT");
    // One empty line: the Enter that ECHO. would have sent down the pipe.
    EXPECT_EQ(command.files[2].bytes, "\r\n");
}

TEST_F(DosBoxTree, PathsTheShellWouldTakeForCommandsAreRefused) {
    struct Case {
        const char* directory;
        const char* reason;
    };
    const Case cases[] = {
        {"a\"b", "a double quote"},
        {"x|mount c ", "a '|'"},
        {"out>AUTOEXEC.BAT", "a '>'"},
    };
    launch::LaunchAsRun launch;
    launch.batchLines = {"ECHO.| DOOM", "E:"}; // START.BAT changes to E:, so the launch uses it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        // The drive table outlives a round, so the last row's E: has to go before the new one is
        // mounted.
        platform::resetDrives();
        platform::mountDrive('C', tree.path("c"));
        const std::filesystem::path bad = tree.path(c.directory);
        std::filesystem::create_directories(bad);
        platform::mountDrive('E', bad);
        run.error.clear();
        EXPECT_EQ(
            testsupport::exitCodeOf([&] { play::dosBoxCommand(launch, "C:\\TOOLS", "/scratch"); }),
            1);
        EXPECT_EQ(run.error, "kestrel-play: DOSBox cannot be given the host directory " +
                                 bad.string() + ": it holds " + c.reason + "\n");
    }
    // The loop leaves E: on a refused directory. With that mount dropped, the refusal expected
    // next can come from the start directory alone, and its message says "sent to" instead of
    // naming a host directory.
    platform::resetDrives();
    platform::mountDrive('C', tree.path("c"));
    run.error.clear();
    EXPECT_EQ(testsupport::exitCodeOf([&] { play::dosBoxCommand(launch, "C:\\A|B", "/scratch"); }),
              1);
    EXPECT_EQ(run.error, "kestrel-play: DOSBox cannot be sent to C:\\A|B: it holds a '|'\n");
}

TEST(DosBoxDrives, TheDrivesALaunchUses) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* doomDirectory;
        const char* responseFile;
        std::vector<std::string> files;
        const char* drives;
    };
    // The result lists the letters in order of first use, each once, beginning with the start
    // drive. In the third row D: comes from START.BAT, G: from the response file, H: and E: from
    // the files: CDGHE. WADS\A.WAD and \B.WAD add nothing, as they lie on DOOM's drive D:, while
    // E:D.WAD counts for E: without a backslash. In the last row REM E: and E:X do not count: a
    // drive change is a line with a letter and a colon and at most blanks around them.
    const Case cases[] = {
        {"the start drive alone", {"ECHO.| DOOM -FAST"}, "C:\\TOOLS", "", {}, "C"},
        {"drive changes anywhere in START.BAT, in either case",
         {"d:", "CD \\DOOM", "ECHO.| DOOM", "  F:  ", "C:"},
         "D:\\DOOM",
         "",
         {},
         "CDF"},
        {"the response file and the files, a path without a drive on DOOM's",
         {"D:", "ECHO.| DOOM @G:\\START.OPT"},
         "D:\\DOOM",
         "G:\\START.OPT",
         {"WADS\\A.WAD", "\\B.WAD", "h:\\C.WAD", "E:D.WAD"},
         "CDGHE"},
        {"a word like a drive change is not one",
         {"ECHO.| DOOM", "REM E:", "E:X"},
         "C:\\",
         "",
         {},
         "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch::LaunchAsRun launch;
        launch.batchLines = c.lines;
        launch.doomDirectory = c.doomDirectory;
        launch.responseFile = c.responseFile;
        launch.files = c.files;
        EXPECT_EQ(play::drivesOfLaunch(launch, "C:\\TOOLS"), c.drives);
    }
}

// DOSBox 0.74 aborts on a MOUNT directory of 239 characters or more (DOSBox-X's MOUNT fills the
// same field), and its shell would take a double quote for the end of the path: such a drive is
// refused when the launch uses it and left out with a note when it does not. The messages name
// the DOSBox of the drive table.
TEST_F(DosBoxTree, ADriveDosBoxCannotTakeIsRefusedOnlyWhenUsed) {
    // Builds a path of exactly the given length below the tree. Each turn adds ten characters
    // while more than ten are missing; a slash and at most nine x then fill the rest, so from 230
    // to 238 it adds a slash and seven x. The tree's own path must be shorter than the length, or
    // the unsigned count would wrap.
    const auto pathOfLength = [&](std::size_t length) {
        std::string path = tree.path("long").string();
        while (path.size() + 10 < length) {
            path += "/directory";
        }
        path += "/" + std::string(length - path.size() - 1, 'x');
        return path;
    };
    struct Case {
        std::string host;
        bool mounted;
        std::string refusal; // when the launch uses the drive; empty: mounted then too
        std::string note;    // when it does not
    };
    const std::string quoted = tree.path("a\"b").string();
    // The longest path taken and the shortest refused are one character apart, so a limit that is
    // off by one fails here.
    const std::string longest = pathOfLength(238);
    const std::string tooLong = pathOfLength(239);
    struct DosBox {
        const platform::dosnames::NamingDialect* names;
        std::string title;
    };
    const DosBox dosBoxes[] = {{&platform::dosnames::dosbox::dialect, "DOSBox 0.74"},
                               {&platform::dosnames::dosboxx::dialect, "DOSBox-X"}};
    for (const DosBox& dosBox : dosBoxes) {
        SCOPED_TRACE(dosBox.title);
        platform::dosnames::setNamingDialect(*dosBox.names);
        // The second row has 239 characters with its closing slash and is still mounted: that
        // slash does not count towards the limit. Messages show the first 197 characters of the
        // long path and three dots, 200 in all, but give its true length. The rows are built anew
        // for each DOSBox because the texts hold its title.
        const Case cases[] = {
            {longest, true, "", ""},
            {longest + "/", true, "", ""},
            {tooLong, false,
             "kestrel-play: DOSBox cannot be given the host directory " + tooLong.substr(0, 197) +
                 "...: its 239 characters pass the 238 that " + dosBox.title + " takes\n",
             "kestrel-play: note: drive E: is left out of DOSBox, which cannot be given its host "
             "directory " +
                 tooLong.substr(0, 197) + "... (239 characters; " + dosBox.title +
                 " takes 238); the launch does not use it\n"},
            {quoted, false,
             "kestrel-play: DOSBox cannot be given the host directory " + quoted +
                 ": it holds a double quote\n",
             "kestrel-play: note: drive E: is left out of DOSBox, which cannot be given its host "
             "directory " +
                 quoted + " (it holds a double quote); the launch does not use it\n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.host.substr(tree.root().string().size()));
            // create_directories returns false for a directory that is there already, as in the
            // second DOSBox's round; is_directory settles that case.
            ASSERT_TRUE(std::filesystem::create_directories(c.host) ||
                        std::filesystem::is_directory(c.host));
            platform::resetDrives();
            platform::mountDrive('C', tree.path("c"));
            platform::mountDrive('E', c.host);
            for (const bool used : {false, true}) {
                SCOPED_TRACE(used ? "used" : "not used");
                launch::LaunchAsRun launch;
                launch.batchLines = {"ECHO.| DOOM -FAST"};
                launch.doomDirectory = "C:\\TOOLS";
                if (used) {
                    // The launch's one mention of E:, which is what makes the drive count as used.
                    launch.files = {"E:\\MAP.WAD"};
                }
                run.error.clear();
                std::string config;
                // A finished command ends in ProcessExit with 0, so the result is 0 for success
                // and 1 for a refusal. A plain return would give -1.
                const int code = testsupport::exitCodeOf([&] {
                    config = play::dosBoxCommand(launch, "C:\\TOOLS", "/scratch").files[0].bytes;
                    throw platform::ProcessExit{0};
                });
                const bool refused = used && !c.mounted;
                EXPECT_EQ(code, refused ? 1 : 0);
                // Three outcomes: the refusal for a used drive that cannot be mounted, silence for
                // a drive that can be, and the note for an unusable drive the launch does without.
                EXPECT_EQ(run.error, refused ? c.refusal : used || c.mounted ? "" : c.note);
                // After a refusal config is still empty, so nothing is found, which agrees with
                // mounted being false. A drive that can be mounted appears even when the launch
                // does not use it.
                EXPECT_EQ(config.find("mount e \"") != std::string::npos, c.mounted);
            }
        }
    }
}

} // namespace
