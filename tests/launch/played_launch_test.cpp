// What the writer writes, kestrel-play's reader of a launch as DOS and DOOM run it reads back as
// the same launch: the same program, the same switches, and a file list whose words lead, as a
// port turns them into host paths (through the drive table and the DOS names, from DOOM's
// directory), to the marked entries' host files in load order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/launch_settings.h"
#include "launch/launch_as_run.h"
#include "launch/launch_rules.h"
#include "launch/launch_script_writer.h"
#include "launch_fixture.h"
#include "platform/dos.h"
#include "support/program_run.h"

namespace {

using launchtest::DriveD;
using launchtest::DriveE;
using launchtest::LaunchTree;
using Words = std::vector<std::string>;
using core::PlayType;

// The catalogue's number for the drive kestrel was started on, which is C: in all these cases.
constexpr int StartDrive = 0;

// A marked entry: where the catalogue has it, and the host file under the tree's root.
struct MarkedFile {
    // The DOS name and the host name may differ in more than case: LONGNA~1.WAD stands for "long
    // name.wad". The test writes the host file, catalogues the DOS name, and later checks that the
    // written word leads back to the host file.
    int drive;
    const char* directory;
    const char* fileName; // the DOS name, as the search gives it
    const char* hostFile; // "c/WADS/long name.wad"
};

struct Case {
    const char* name;
    const char* startDirectory;
    int doomDrive;
    const char* doomDirectory;
    // Fields that a case does not name keep their initial values. That is why ".level = 9" without
    // an episode is expected as "-WARP 1 9".
    core::LaunchSettings settings;
    bool extraSwitches; // every one of them on
    std::vector<MarkedFile> files;
    const char* program;
    const char* doomDirectoryAsRun; // where DOOM starts
    Words switches;                 // DOOM's arguments other than the file list
};

// The words of DOOM's arguments outside the file list and the word that opens it.
Words switchesOf(const Words& arguments) {
    // The span runs from first up to but not including end. For -SKILL 4 -FILE A.WAD it covers
    // index 3, the opener at index 2 is dropped as well, and -SKILL 4 remains.
    const launch::rules::WordSpan files = launch::rules::fileListSpan(arguments);
    Words switches;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The word before the span is checked and not just dropped, so an ordinary switch standing
        // there is kept and shows up in the comparison.
        const bool opensList = i + 1 == files.first && launch::rules::opensFileList(arguments[i]);
        if (!opensList && (i < files.first || i >= files.end)) {
            switches.push_back(arguments[i]);
        }
    }
    return switches;
}

std::string withBackslash(const std::string& directory) {
    // The root "C:\" already ends in a backslash and must not get a second one. The directory must
    // not be empty, because back() needs a character.
    return directory.back() == '\\' ? directory : directory + "\\";
}

// The host folder under the tree's root of a directory with its root backslash: "d/DOOM".
std::string hostFolderOf(int drive, const std::string& directory) {
    // Drive 0 is the start's C:, and the others count from 1 for A:, so 4 gives 'd'. The directory
    // has to bring its own leading backslash, since that becomes the slash after the letter.
    std::string folder(1, drive == StartDrive ? 'c' : char('a' + drive - 1));
    for (const char c : directory) {
        folder += c == '\\' ? '/' : c;
    }
    return folder;
}

// Versions below 5 put everything on the line and the others use START.OPT, so the cases cover
// both ways a word can reach DOOM. The switches are listed in the order the writer gives them, and
// the files in load order.
const Case Cases[] = {
    {"1.2 puts everything on the line: two drives, an alias, a doubled percent",
     "C:\\TOOLS",
     DriveD,
     "\\DOOM",
     {.episode = 2, .skill = 4, .level = 5, .deathmatch = true, .doomVersion = 2},
     false,
     {{StartDrive, "\\WADS", "LONGNA~1.WAD", "c/WADS/long name.wad"},
      {DriveD, "\\DOOM\\WADS", "100%.WAD", "d/DOOM/WADS/100%.wad"}},
     "DOOM",
     "D:\\DOOM",
     {"-SKILL", "4", "-DEATHMATCH", "-DEVPARM", "-WARP", "2", "5"}},
    {"1.666 keeps files in START.OPT up to the first alias; it and the rest go after the @ word",
     "C:\\TOOLS",
     StartDrive,
     "\\DOOM",
     {.skill = 5, .fastMonsters = true, .doomVersion = 666},
     false,
     {{StartDrive, "\\DOOM\\WADS", "MAP.WAD", "c/DOOM/WADS/map.wad"},
      {DriveD, "\\LEVELS", "MYLONG~1.WAD", "d/LEVELS/my long level.wad"},
      {StartDrive, "\\WADS", "X_1.WAD", "c/WADS/x_1.wad"},
      {DriveE, "\\", "SECOND~1.WAD", "e/second map set.wad"}},
     "DOOM",
     "C:\\DOOM",
     {"-SKILL", "5", "-DEVPARM", "-FAST"}},
    {"1.5 with an alias first: -FILE opens the list on the line; a percent in the start "
     "directory",
     "C:\\100%",
     StartDrive,
     ".",
     {.altDeath = true, .doomVersion = 5},
     false,
     {{StartDrive, ".", "LONGNA~1.WAD", "c/100%/long name.wad"},
      {StartDrive, ".", "-DASH.WAD", "c/100%/-dash.wad"},
      {StartDrive, ".", "@AT.WAD", "c/100%/@at.wad"}},
     "DOOM",
     "C:\\100%",
     {"-DEATHMATCH", "-ALTDEATH"}},
    {"bare names beginning with - and @ in START.OPT, a percent in a path on another drive",
     "C:\\GAMES",
     StartDrive,
     ".",
     {.episode = 3, .noMonsters = true, .doomVersion = 666},
     false,
     {{StartDrive, ".", "-DASH.WAD", "c/GAMES/-dash.wad"},
      {StartDrive, ".", "@AT.WAD", "c/GAMES/@at.wad"},
      {DriveD, "\\MY%DIR", "A%B.WAD", "d/MY%DIR/a%b.wad"}},
     "DOOM",
     "C:\\GAMES",
     {"-DEVPARM", "-NOMONSTERS", "-EPISODE", "3"}},
    {"1.1's IPX game on the root of another drive, a doubled percent on the line",
     "C:\\TOOLS",
     DriveD,
     "\\",
     {.playType = PlayType::Ipx, .nodes = 3, .doomVersion = 1},
     false,
     {{DriveD, "\\", "ROOT.WAD", "d/root.wad"},
      {StartDrive, "\\100%", "PCT.WAD", "c/100%/pct.wad"}},
     "IPXSETUP",
     "D:\\",
     {"-NODES", "3"}},
    {"the null-modem game on COM2, from a DOOM directory with a percent",
     "C:\\TOOLS",
     StartDrive,
     "\\100%",
     {.skill = 1, .playType = PlayType::NullModem, .comPort = 2, .doomVersion = 666},
     false,
     {{StartDrive, "\\100%\\WADS", "M.WAD", "c/100%/WADS/m.wad"},
      {StartDrive, "\\100%\\WADS", "LONGNA~1.WAD", "c/100%/WADS/long name.wad"}},
     "SERSETUP",
     "C:\\100%",
     {"-COM2", "-SKILL", "1"}},
    {"every option of 1.666 and every extra switch",
     "C:\\TOOLS",
     DriveD,
     "\\DOOM",
     {.skill = 5,
      .level = 9,
      .altDeath = true,
      .respawn = true,
      .fastMonsters = true,
      .doomVersion = 666},
     true,
     {{DriveD, "\\DOOM", "PLAIN.WAD", "d/DOOM/plain.wad"}},
     "DOOM",
     "D:\\DOOM",
     {"-SKILL", "5", "-DEATHMATCH", "-ALTDEATH", "-DEVPARM", "-RESPAWN", "-FAST", "-WARP", "1", "9",
      "-NOJOY", "-NOMOUSE", "-NOMUSIC", "-NOSFX", "-NOSOUND"}},
    {"every option of 1.4 and every extra switch, no files",
     "C:\\TOOLS",
     StartDrive,
     "\\DOOM",
     {.episode = 3,
      .skill = 5,
      .level = 2,
      .deathmatch = true,
      .noMonsters = true,
      .doomVersion = 4},
     true,
     {},
     "DOOM",
     "C:\\DOOM",
     {"-SKILL", "5", "-DEATHMATCH", "-DEVPARM", "-NOMONSTERS", "-WARP", "3", "2", "-NOJOY",
      "-NOMOUSE", "-NOMUSIC", "-NOSFX", "-NOSOUND"}},
};

// A round trip: the writer turns settings and marks into files, the drives are set up anew, and
// the second reader must arrive at the same program, directory, switches and host files. No
// expected file text is needed, which leaves the exact bytes to the writer's own tests.
TEST(PlayedLaunch, WhatTheWriterWritesRunsAsTheSameLaunch) {
    LaunchTree tree;
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        // One tree serves the whole table, so its state has to be set afresh before the settings
        // of the case are filled in.
        tree.restart(c.startDirectory);
        core::setup.doomDrive = static_cast<std::uint16_t>(c.doomDrive);
        core::setup.doomDirectory = c.doomDirectory;
        core::settings = c.settings;
        for (core::ExtraSwitch& extra : core::extraSwitches) {
            // Assigned in both directions, so switches turned on by one case are off again in the
            // next.
            extra.enabled = c.extraSwitches;
        }
        // "." means that DOOM runs in the start directory, which needs no folder of its own.
        // hostFolderOf would also make the useless name "c." from it.
        if (std::string(c.doomDirectory) != ".") {
            tree.tree.makeDirectory(hostFolderOf(c.doomDrive, c.doomDirectory));
        }
        for (const MarkedFile& file : c.files) {
            // The host file has to exist, because a DOS name such as LONGNA~1.WAD can be led back
            // to a long name only by looking at the folder.
            tree.tree.write(file.hostFile, "PWAD");
            LaunchTree::addEntry(file.drive, file.directory, file.fileName);
        }
        // A file the menu lists but did not mark stays out of the launch.
        tree.tree.write("c/UNMARKED.WAD", "PWAD");
        LaunchTree::addEntry(StartDrive, "\\", "UNMARKED.WAD", false);

        // An earlier case's text must not appear in the message of this one, as the assertions
        // below print it when they fail.
        tree.run.error.clear();
        ASSERT_EQ(testsupport::exitCodeOf([] { launch::writeLaunchScript(); }), -1)
            << tree.run.error;
        // The same boundary as in the writer: 5 and 666 use START.OPT, while 1, 2 and 4 do not. An
        // expected file text is not built here, just the text shown with a failed check.
        const bool withResponseFile = c.settings.doomVersion >= 5;
        const std::string written =
            "START.BAT:\n" + tree.startFile("START.BAT") +
            (withResponseFile ? "START.OPT:\n" + tree.startFile("START.OPT") : "");

        // kestrel-play installs the drives afresh once kestrel has ended.
        platform::resetDrives();
        platform::mountDrive('C', tree.tree.path("c"));
        platform::mountDrive('D', tree.tree.path("d"));
        platform::mountDrive('E', tree.tree.path("e"));
        // The reader starts where START.BAT lies. This comes after the mounting, since the start
        // folder is on one of the drives just mounted.
        tree.tree.startIn(tree.startFolder);
        launch::LaunchAsRun played;
        ASSERT_EQ(testsupport::exitCodeOf([&] { played = launch::readLaunchAsRun(); }), -1)
            << tree.run.error << written;

        EXPECT_EQ(played.program, c.program) << written;
        // Zero means that the reader understood the whole of START.BAT, including the CD lines and
        // drive changes around the program line.
        EXPECT_EQ(played.unknownLine, 0) << written;
        EXPECT_EQ(played.doomDirectory, c.doomDirectoryAsRun) << written;
        // The path must come back with single percents: for a start in C:\100% the batch line says
        // C:\100%%\START.OPT, but the file is C:\100%\START.OPT.
        EXPECT_EQ(played.responseFile,
                  withResponseFile ? withBackslash(c.startDirectory) + "START.OPT" : "")
            << written;
        EXPECT_EQ(switchesOf(played.arguments), c.switches) << written;
        Words hostFiles;
        for (const std::string& word : played.files) {
            // A word such as WADS\M.WAD is relative to DOOM's directory. Nothing between the
            // reading and this call changes directory, so the test also depends on the reader
            // having left DOOM's directory current.
            hostFiles.push_back(platform::hostPathOf(word).string());
        }
        Words markedHostFiles;
        for (const MarkedFile& file : c.files) {
            markedHostFiles.push_back(tree.tree.path(file.hostFile).string());
        }
        // Vectors are compared element by element, so a file loaded out of order fails just as a
        // missing one does.
        EXPECT_EQ(hostFiles, markedHostFiles) << written;
        // Empties the catalogue for the next case; entries left over would be written into its
        // launch as well.
        catalogue::releaseCatalogue();
    }
}

} // namespace
