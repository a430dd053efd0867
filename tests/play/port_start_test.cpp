// A native port's side of a launch: the IWAD, host paths through the drive table and the DOS
// names, and the launches a port cannot take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/launch_as_run.h"
#include "platform/dos.h"
#include "play/port_start.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using Words = std::vector<std::string>;

// Prepares the same two drives for each test. launchOf() turns the text of a batch file into a
// launch, which the tests then hand to portCommand(); findIwad() is tried without a launch.
class PortTree : public testing::Test {
  protected:
    void SetUp() override {
        tree.mount('D');
        tree.startIn("c/TOOLS");
        // The machine's IWAD directories stay out of the cases.
        tree.makeDirectory("system");
        setenv("KESTREL_PLAY_SYSTEM_ROOT", tree.path("system").c_str(), 1);
        unsetenv("DOOMWADDIR");
        unsetenv("DOOMWADPATH");
    }
    void TearDown() override { unsetenv("KESTREL_PLAY_SYSTEM_ROOT"); }
    // Reads the launch written to C:\TOOLS (which leaves the DOS layer where DOOM starts),
    // with the drives installed afresh, as kestrel-play installs them once kestrel has ended.
    launch::LaunchAsRun launchOf(const std::string& bat, const std::string& opt = {}) {
        tree.write("c/TOOLS/START.BAT", bat);
        // With no text given, nothing is written, and a START.OPT from an earlier call in the same
        // test stays as it was.
        if (!opt.empty()) {
            tree.write("c/TOOLS/START.OPT", opt);
        }
        platform::resetDrives();
        platform::mountDrive('C', tree.path("c"));
        platform::mountDrive('D', tree.path("d"));
        tree.startIn("c/TOOLS");
        launch::LaunchAsRun launch;
        const int code = testsupport::exitCodeOf([&] { launch = launch::readLaunchAsRun(); });
        // -1 means that the reader returned without ending the program. EXPECT is used because
        // ASSERT returns without a value, which a function that returns a launch does not allow.
        EXPECT_EQ(code, -1) << run.error;
        return launch;
    }
    testsupport::DosTree tree;
    testsupport::InProcess run;
};

TEST_F(PortTree, IwadInDoomsOrderAnyCase) {
    struct Case {
        Words files;
        const char* found; // "" when none
    };
    // Names are compared whole and without regard to case, and the result keeps the spelling on
    // the disk: DOOM1.WAD is preferred to Freedoom1.WAD, while doom.wad.bak and mydoom.wad are no
    // IWADs at all.
    const Case cases[] = {
        {{"doom.wad"}, "doom.wad"},
        {{"Freedoom1.WAD", "DOOM1.WAD"}, "DOOM1.WAD"},
        {{"doom.wad", "doom2.wad", "tnt.wad"}, "doom2.wad"},
        {{"freedoom1.wad", "freedoom2.wad"}, "freedoom2.wad"},
        {{"plutonia.wad", "doomu.wad"}, "plutonia.wad"},
        {{"FREEDM.WAD", "OTHER.WAD"}, "FREEDM.WAD"},
        {{"doom.wad.bak", "mydoom.wad"}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.files));
        // Each case gets a directory of its own, so that the files of one cannot be found in the
        // next.
        const std::string directory = "iwads" + std::to_string(n++);
        for (const std::string& file : c.files) {
            tree.write(directory + "/" + file, "IWAD");
        }
        const std::filesystem::path found = play::findIwad(tree.path(directory));
        // An empty path means that none was found.
        EXPECT_EQ(found.empty() ? std::string{} : found.filename().string(), c.found);
    }
    // The name fits, but only a regular file may count.
    tree.makeDirectory("iwads-dir/doom2.wad");
    EXPECT_TRUE(play::findIwad(tree.path("iwads-dir")).empty()) << "a directory is no IWAD";
}

// Covers each way in which a launch can name a file: through an alias, from the current directory,
// from the root of the current drive and with a drive letter.
TEST_F(PortTree, FilesBecomeHostPathsThroughAliasesAndDrives) {
    tree.write("c/DOOM/doom.wad", "IWAD");
    tree.write("c/DOOM/WADS/my long level.wad", "PWAD");
    tree.write("c/DOOM/-dash.wad", "PWAD");
    tree.write("d/LEVELS/100%.wad", "PWAD");
    tree.write("c/WADS/second map set.wad", "PWAD");
    // The percent sign stands single here, because a response file is not read by the batch rules
    // that need it doubled. .\-DASH.WAD has a name that starts like an option.
    const launch::LaunchAsRun launch =
        launchOf("@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT "
                 "WADS\\MYLONG~1.WAD \\WADS\\SECOND~1.WAD\r\nCD \\TOOLS\r\n",
                 "-SKILL\r\n4\r\n-DEVPARM\r\n-RESPAWN\r\n-WARP\r\n2\r\n7\r\n-NOSOUND\r\n-FILE\r\n"
                 ".\\-DASH.WAD\r\nD:\\LEVELS\\100%.WAD\r\n");
    play::EngineCommand command;
    ASSERT_EQ(
        testsupport::exitCodeOf([&] { command = play::portCommand(launch, "chocolate-doom", ""); }),
        -1)
        << run.error;
    EXPECT_EQ(command.program, "chocolate-doom");
    EXPECT_EQ(command.directory, tree.path("c/DOOM").string());
    // The IWAD comes first, then the response file's arguments in their order, then the two WADS
    // of the command line. MYLONG~1.WAD turns into "my long level.wad", and -dash.wad comes out as
    // an absolute path, so the port cannot take it for an option. Blanks stay unquoted, as these
    // are separate arguments and not a shell line.
    EXPECT_EQ(command.arguments, (Words{"-iwad", tree.path("c/DOOM/doom.wad").string(), "-SKILL",
                                        "4", "-DEVPARM", "-RESPAWN", "-WARP", "2", "7", "-NOSOUND",
                                        "-FILE", tree.path("c/DOOM/-dash.wad").string(),
                                        tree.path("d/LEVELS/100%.wad").string(),
                                        tree.path("c/DOOM/WADS/my long level.wad").string(),
                                        tree.path("c/WADS/second map set.wad").string()}));
    EXPECT_TRUE(command.files.empty());
}

// The port is started in DOOM's directory, so a relative --iwad has to be made absolute from the
// directory the user is in. The doom.wad in c/DOOM must lose to the named file.
TEST_F(PortTree, IwadOptionIsTakenFromTheWorkingDirectory) {
    tree.write("c/DOOM/doom.wad", "IWAD");
    tree.write("c/TOOLS/mine.wad", "IWAD");
    const launch::LaunchAsRun launch = launchOf("CD \\DOOM\r\nECHO.| DOOM -FAST\r\n");
    // The current directory belongs to the whole process, so it is put back right after the call,
    // before the check.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(tree.path("c/TOOLS"));
    const play::EngineCommand command = play::portCommand(launch, "crispy-doom", "mine.wad");
    std::filesystem::current_path(previous);
    EXPECT_EQ(command.arguments, (Words{"-iwad", tree.path("c/TOOLS/mine.wad").string(), "-FAST"}));
}

TEST_F(PortTree, LaunchesAPortCannotTake) {
    struct Case {
        const char* name;
        const char* bat;
        const char* iwad;
        const char* files; // written before the launch is read: "path" under c/
        std::string error;
    };
    // This file exists, so in the case with two files the message has to name the second,
    // WADS\GONE.WAD.
    tree.write("c/DOOM/WADS/A.WAD", "PWAD");
    const std::string doom = tree.path("c/DOOM").string();
    const std::string system = tree.path("system").string();
    // The first message lists the places searched, DOOM's directory and then two below the
    // replaced system root, so a new place or IWAD name changes this text. The file cases have an
    // IWAD, or the missing IWAD could be refused first.
    const Case cases[] = {
        {"no IWAD", "CD \\DOOM\r\nECHO.| DOOM -FAST\r\n", "", nullptr,
         "kestrel-play: no IWAD in " + doom + ", " + system + "/usr/share/games/doom, " + system +
             "/usr/local/share/games/doom (looked for DOOMU.WAD, DOOM.WAD, DOOM1.WAD, "
             "FREEDOOM1.WAD, DOOM2.WAD, PLUTONIA.WAD, TNT.WAD, FREEDOOM2.WAD, DOOM2F.WAD, "
             "FREEDM.WAD); name one with --iwad FILE\n"},
        {"--iwad not there", "CD \\DOOM\r\nECHO.| DOOM -FAST\r\n", "/nowhere/doom.wad", "doom.wad",
         "kestrel-play: the IWAD /nowhere/doom.wad is not there\n"},
        {"a file not there", "CD \\DOOM\r\nECHO.| DOOM -FILE WADS\\A.WAD WADS\\GONE.WAD\r\n", "",
         "doom.wad",
         "kestrel-play: WADS\\GONE.WAD, a file of the launch, is not there (looked from "
         "C:\\DOOM)\n"},
        {"a directory in the file list", "CD \\DOOM\r\nECHO.| DOOM -FILE WADS\r\n", "", "doom.wad",
         "kestrel-play: WADS, a file of the launch, is not there (looked from C:\\DOOM)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left its IWAD here, and one case needs the directory without
        // any.
        std::filesystem::remove(tree.path("c/DOOM/doom.wad"));
        // The name is taken below c/DOOM; nullptr writes nothing.
        if (c.files != nullptr) {
            tree.write(std::string("c/DOOM/") + c.files, "IWAD");
        }
        const launch::LaunchAsRun launch = launchOf(c.bat);
        // Clears what reading the launch may have written, so that only the refusal of portCommand
        // is compared.
        run.error.clear();
        EXPECT_EQ(
            testsupport::exitCodeOf([&] { play::portCommand(launch, "chocolate-doom", c.iwad); }),
            1);
        EXPECT_EQ(run.error, c.error);
    }
}

} // namespace
