// The IWAD a port is given: an episode IWAD for DOOM's launches, found in the DOOM directory
// first and then where the ports look; a DOOM II IWAD only for a launch that does not start on
// an episode's map; the refusals that say what was looked for and where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launch/launch_as_run.h"
#include "platform/dos.h"
#include "play/engine_command.h"
#include "play/iwad_choice.h"
#include "play/port_start.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using Words = std::vector<std::string>;

// Checks which IWAD portCommand hands to a port and what it says when none fits. A run lays out a
// DOOM directory, search directories and environment variables inside a temporary tree, writes
// START.BAT, reads it back as a launch and passes that to portCommand. The fixture keeps the
// search inside the tree: it points the system directories there and clears the two DOOMWAD
// variables before and after each test, since the environment belongs to the whole process. The
// last test needs no files and checks episodeStart, which picks out the words that ask for an
// episode's map.
class IwadTree : public testing::Test {
  protected:
    void SetUp() override {
        tree.makeDirectory("c/DOOM");
        tree.makeDirectory("system");
        // The two system places are looked up below this root, so a Freedoom installed on the test
        // machine cannot change a result.
        setenv("KESTREL_PLAY_SYSTEM_ROOT", tree.path("system").c_str(), 1);
        // Settings from the developer's own shell would add places to the search and to the
        // expected messages.
        unsetenv("DOOMWADDIR");
        unsetenv("DOOMWADPATH");
    }
    void TearDown() override {
        unsetenv("KESTREL_PLAY_SYSTEM_ROOT");
        unsetenv("DOOMWADDIR");
        unsetenv("DOOMWADPATH");
    }
    // The launch "CD \DOOM, DOOM <arguments>" of C:\TOOLS, read as kestrel-play reads it.
    launch::LaunchAsRun launchWith(const std::string& arguments) {
        // The DOOM directory comes from the batch's CD \DOOM, not from the start directory
        // C:\TOOLS, so the search begins in c/DOOM.
        tree.write("c/TOOLS/START.BAT",
                   "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM " + arguments + "\r\nCD \\TOOLS\r\n");
        // An earlier call may have mounted C: already, so the drive table is emptied first.
        platform::resetDrives();
        platform::mountDrive('C', tree.path("c"));
        tree.startIn("c/TOOLS");
        launch::LaunchAsRun launch;
        // -1 means that the reader returned without ending the program. After a refusal launch
        // would still be empty, and the captured error tells why.
        EXPECT_EQ(testsupport::exitCodeOf([&] { launch = launch::readLaunchAsRun(); }), -1)
            << run.error;
        return launch;
    }
    std::string at(const std::string& relative) const { return tree.path(relative).string(); }

    testsupport::DosTree tree;
    testsupport::InProcess run;
};

TEST_F(IwadTree, TheIwadFitsTheLaunch) {
    struct Case {
        const char* name;
        // In a refused row the first file has to be the DOOM II IWAD that the search comes across,
        // because the expected message names files[0] as the one found.
        Words files;            // IWADs written, paths under the root
        const char* wadDir;     // DOOMWADDIR under the root; nullptr: unset
        const char* wadPath;    // DOOMWADPATH, each entry under the root; nullptr: unset
        const char* arguments;  // DOOM's, after "DOOM"
        const char* iwadOption; // --iwad under the root; nullptr: none
        const char* taken;      // under the root; nullptr: refused
    };
    // A DOOM II IWAD in an earlier place does not end the search for an episode's: with DOOM2.WAD
    // in waddir and Doom1.wad in path2, -WARP 1 1 takes Doom1.wad. Between places the order of the
    // places decides, so freedoom1.wad in c/DOOM beats DOOMU.WAD in waddir; within one place the
    // order of the names does, so dOOM.wAD beats Doom1.WAD. Refused rows leave both variables
    // unset, since the expected message lists just the DOOM directory and the two system places.
    const Case cases[] = {
        {"DOOM II and Freedoom's Phase 1 in the DOOM directory: the episode IWAD for E1M3",
         {"c/DOOM/DOOM2.WAD", "c/DOOM/FREEDOOM1.WAD"},
         nullptr,
         nullptr,
         "-WARP 1 3",
         nullptr,
         "c/DOOM/FREEDOOM1.WAD"},
        {"the same without a warp: the episode IWAD still comes first",
         {"c/DOOM/DOOM2.WAD", "c/DOOM/FREEDOOM1.WAD"},
         nullptr,
         nullptr,
         "-SKILL 3",
         nullptr,
         "c/DOOM/FREEDOOM1.WAD"},
        {"only Freedoom's Phase 2, no warp: taken",
         {"c/DOOM/FREEDOOM2.WAD"},
         nullptr,
         nullptr,
         "-FAST",
         nullptr,
         "c/DOOM/FREEDOOM2.WAD"},
        {"only DOOM II, the one-number warp of DOOM II: taken",
         {"c/DOOM/doom2.wad"},
         nullptr,
         nullptr,
         "-WARP 7 -FAST",
         nullptr,
         "c/DOOM/doom2.wad"},
        {"only Freedoom's Phase 2, E1M3: refused",
         {"c/DOOM/FREEDOOM2.WAD"},
         nullptr,
         nullptr,
         "-WARP 1 3",
         nullptr,
         nullptr},
        {"only TNT, -EPISODE 2: refused",
         {"c/DOOM/TNT.WAD"},
         nullptr,
         nullptr,
         "-episode 2",
         nullptr,
         nullptr},
        {"DOOMWADDIR, after a DOOM directory without an IWAD",
         {"waddir/doom.wad"},
         "waddir",
         nullptr,
         "-WARP 2 1",
         nullptr,
         "waddir/doom.wad"},
        {"DOOMWADPATH's second entry holds the episode IWAD, DOOMWADDIR only DOOM II's",
         {"waddir/DOOM2.WAD", "path2/Doom1.wad"},
         "waddir",
         "path1:path2",
         "-WARP 1 1",
         nullptr,
         "path2/Doom1.wad"},
        {"DOOMWADPATH's first entry before its second",
         {"path1/freedoom1.wad", "path2/doomu.wad"},
         nullptr,
         "path1::path2",
         "-WARP 1 1",
         nullptr,
         "path1/freedoom1.wad"},
        {"the DOOM directory before DOOMWADDIR, whatever the names",
         {"c/DOOM/freedoom1.wad", "waddir/DOOMU.WAD"},
         "waddir",
         nullptr,
         "-WARP 1 1",
         nullptr,
         "c/DOOM/freedoom1.wad"},
        {"where Debian puts Freedoom, after a DOOM II IWAD in the DOOM directory",
         {"c/DOOM/freedoom2.wad", "system/usr/share/games/doom/freedoom1.wad"},
         nullptr,
         nullptr,
         "-WARP 3 7",
         nullptr,
         "system/usr/share/games/doom/freedoom1.wad"},
        {"/usr/local/share/games/doom last",
         {"system/usr/local/share/games/doom/DOOM.WAD"},
         nullptr,
         nullptr,
         "-WARP 1 1",
         nullptr,
         "system/usr/local/share/games/doom/DOOM.WAD"},
        {"any letter case, in the order DOOMU, DOOM, DOOM1, FREEDOOM1",
         {"c/DOOM/FreeDoom1.Wad", "c/DOOM/Doom1.WAD", "c/DOOM/dOOM.wAD"},
         nullptr,
         nullptr,
         "-WARP 1 1",
         nullptr,
         "c/DOOM/dOOM.wAD"},
        {"--iwad is taken as given, before the DOOM directory's",
         {"c/DOOM/DOOM.WAD", "mine/x.wad"},
         nullptr,
         nullptr,
         "-WARP 1 1",
         "mine/x.wad",
         "mine/x.wad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An IWAD left over from the row before could be found first. Directories that no file of
        // this row needs stay absent, and the search has to pass over them.
        std::filesystem::remove_all(tree.path("c/DOOM"));
        for (const char* directory : {"waddir", "path1", "path2", "mine", "system"}) {
            std::filesystem::remove_all(tree.path(directory));
        }
        tree.makeDirectory("c/DOOM");
        for (const std::string& file : c.files) {
            // The content is the same in each file, so place and name alone make the difference.
            tree.write(file, "IWAD");
        }
        unsetenv("DOOMWADDIR");
        unsetenv("DOOMWADPATH");
        if (c.wadDir != nullptr) {
            setenv("DOOMWADDIR", at(c.wadDir).c_str(), 1);
        }
        if (c.wadPath != nullptr) {
            std::string entries;
            // Puts the root before each entry and keeps the colons. "path1::path2" becomes the
            // root's path1, an empty entry and the root's path2; the empty one must stay empty,
            // since at("") would name the root itself. At the last entry find returns npos, substr
            // takes all that is left and the loop ends.
            for (std::string_view rest = c.wadPath;;) {
                const std::size_t colon = rest.find(':');
                const std::string_view entry = rest.substr(0, colon);
                entries += entry.empty() ? "" : at(std::string(entry));
                if (colon == std::string_view::npos) {
                    break;
                }
                entries += ':';
                rest = rest.substr(colon + 1);
            }
            setenv("DOOMWADPATH", entries.c_str(), 1);
        }
        const launch::LaunchAsRun launch = launchWith(c.arguments);
        const std::string option = c.iwadOption != nullptr ? at(c.iwadOption) : "";
        play::EngineCommand command;
        run.error.clear();
        // portCommand returns when an IWAD fits, which gives -1, and ends the program with 1 when
        // it refuses.
        const int code = testsupport::exitCodeOf(
            [&] { command = play::portCommand(launch, "chocolate-doom", option); });
        if (c.taken != nullptr) {
            EXPECT_EQ(code, -1) << run.error;
            EXPECT_EQ(command.iwad, at(c.taken));
            // The IWAD must stand on the command line too, as the second word. The size check
            // keeps a shorter list from being read past its end.
            EXPECT_EQ(command.arguments.size() >= 2 ? command.arguments[1] : "", at(c.taken));
        } else {
            EXPECT_EQ(code, 1);
            const std::string doom2 = at(c.files[0]);
            // The message opens with the launch's words as they were typed, such as -episode 2 in
            // small letters. The whole of c.arguments can be used because the refused rows hold
            // nothing but the words that ask for the episode.
            EXPECT_EQ(run.error,
                      "kestrel-play: " + std::string(c.arguments) +
                          " needs an IWAD with DOOM's episodes: looked for DOOMU.WAD, DOOM.WAD, "
                          "DOOM1.WAD, FREEDOOM1.WAD in " +
                          at("c/DOOM") + ", " + at("system") + "/usr/share/games/doom, " +
                          at("system") + "/usr/local/share/games/doom, and found only " + doom2 +
                          "; name one with --iwad FILE\n");
        }
    }
}

TEST_F(IwadTree, NoIwadAnywhereNamesEveryPlaceLookedIn) {
    setenv("DOOMWADDIR", at("waddir").c_str(), 1);
    setenv("DOOMWADPATH", (at("path1") + ":" + at("path2")).c_str(), 1);
    // Two near misses: a name that goes on after .WAD, and a directory called DOOM.WAD in a place
    // that is searched. Neither counts as an IWAD.
    tree.write("c/DOOM/DOOM.WAD.BAK", "IWAD");
    tree.makeDirectory("path1/DOOM.WAD");
    // -FAST asks for no episode, so either kind of IWAD would do and the message lists both, the
    // four episode names before the six others. waddir and path2 do not exist here, yet they are
    // named among the places.
    const launch::LaunchAsRun launch = launchWith("-FAST");
    EXPECT_EQ(testsupport::exitCodeOf([&] { play::portCommand(launch, "chocolate-doom", ""); }), 1);
    EXPECT_EQ(run.error, "kestrel-play: no IWAD in " + at("c/DOOM") + ", " + at("waddir") + ", " +
                             at("path1") + ", " + at("path2") + ", " + at("system") +
                             "/usr/share/games/doom, " + at("system") +
                             "/usr/local/share/games/doom (looked for DOOMU.WAD, DOOM.WAD, "
                             "DOOM1.WAD, FREEDOOM1.WAD, DOOM2.WAD, PLUTONIA.WAD, TNT.WAD, "
                             "FREEDOOM2.WAD, DOOM2F.WAD, FREEDM.WAD); name one with --iwad "
                             "FILE\n");
}

TEST(EpisodeStart, TheWordsThatStartOnAnEpisodesMap) {
    struct Case {
        Words arguments;
        const char* start;
    };
    // -WARP needs two numbers to name an episode and a map. With one, whether the words end there
    // or -FAST follows, it is DOOM II's map number and the result is empty; -EPISODE needs just
    // one. The words come back in the letter case they had, and WARP.WAD, which has no dash, does
    // not match.
    const Case cases[] = {
        {{"-SKILL", "4", "-WARP", "3", "7", "-FAST"}, "-WARP 3 7"},
        {{"-warp", "1", "9"}, "-warp 1 9"},
        {{"-EPISODE", "2"}, "-EPISODE 2"},
        {{"-WARP", "7"}, ""},
        {{"-WARP", "7", "-FAST"}, ""},
        {{"-FILE", "WARP.WAD", "-SKILL", "2"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(play::episodeStart(c.arguments), c.start);
    }
}

} // namespace
