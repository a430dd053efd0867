// What kestrel-play shows with --print, and which engine it takes, for launches on a real tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/scratch_directory.h"
#include "play/engine_command.h"
#include "play/play_flow.h"
#include "play/play_options.h"
#include "play/scratch_run.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as an empty one is found at every
// position and the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A response-file launch (DOOM 1.666, DOOMDIR on D:, a file with an alias on the START.BAT
// line) and a command-line one (DOOM 1.2, DOOMDIR on C:).
constexpr const char* ResponseBat = "@ECHO OFF\r\nD:\r\nCD \\DOOM\r\n"
                                    "ECHO.| DOOM @C:\\TOOLS\\START.OPT C:\\WADS\\MYLEVE~1.WAD\r\n"
                                    "C:\r\nCD \\TOOLS\r\n";
// One argument to a line. The list ends inside -FILE, so the WAD that ResponseBat names after the
// response file becomes a second file of the same option. WADS\ALPHA.WAD is relative to D:\DOOM,
// where the batch file has gone by then.
constexpr const char* ResponseOpt = "-SKILL\r\n4\r\n-DEVPARM\r\n-FAST\r\n-WARP\r\n3\r\n7\r\n"
                                    "-NOSOUND\r\n-FILE\r\nWADS\\ALPHA.WAD\r\n";
// A batch file needs "%%" for one percent sign, so 100%%.WAD stands for 100%.wad on the disk.
// \WADS\MYLEVE~1.WAD has no drive and is looked up on the current one, C:.
constexpr const char* CommandBat =
    "@ECHO OFF\r\nCD \\DOOM\r\n"
    "ECHO.| DOOM -SKILL 5 -FILE WADS\\100%%.WAD \\WADS\\MYLEVE~1.WAD\r\n"
    "CD \\TOOLS\r\n";
constexpr const char* NetworkBat = "CD \\DOOM\r\nECHO.| IPXSETUP -NODES 2\r\n";

// Holds a tree with two DOS drives and a PATH that leads only to its own bin directory. A test
// puts programs there with install() and then calls play(), which writes the launch, runs it and
// hands back the exit code and both texts with the changing parts replaced.
class PrintTree : public testing::Test {
  protected:
    void SetUp() override {
        tree.mount('D');
        tree.write("c/WADS/my level set.wad", "PWAD");
        tree.write("c/DOOM/WADS/100%.wad", "PWAD");
        tree.write("c/DOOM/doom.wad", "IWAD");
        tree.write("d/DOOM/WADS/alpha.wad", "PWAD");
        // D:\DOOM holds two IWADs on purpose: the printed port command has to name doom.wad
        // although Doom2.wad lies beside it.
        tree.write("d/DOOM/Doom2.wad", "IWAD");
        tree.write("d/DOOM/doom.wad", "IWAD");
        tree.makeDirectory("bin");
        tree.makeDirectory("system");
        tree.startIn("c/TOOLS");
        const char* path = std::getenv("PATH");
        // Copied into a string at once, because the setenv below may make the pointer from getenv
        // invalid.
        savedPath = path != nullptr ? path : "";
        // With this PATH an engine counts as installed only if the test has put it into bin,
        // whatever the machine itself has.
        setenv("PATH", tree.path("bin").c_str(), 1);
        // The machine's /usr/games and IWAD directories stay out of the cases.
        setenv("KESTREL_PLAY_SYSTEM_ROOT", tree.path("system").c_str(), 1);
        // Doom ports look for IWADs through these variables too; a value from the developer's
        // shell could change which IWAD is found.
        unsetenv("DOOMWADDIR");
        unsetenv("DOOMWADPATH");
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("KESTREL_PLAY_SYSTEM_ROOT");
    }

    // An executable stand-in on PATH.
    void install(const std::string& program) {
        tree.write("bin/" + program, "#!/bin/sh\nexit 0\n");
        // The search for a program needs the execute permission, which owner_all gives along with
        // read and write.
        std::filesystem::permissions(tree.path("bin/" + program),
                                     std::filesystem::perms::owner_all);
    }

    struct Outcome {
        int code = -1;
        std::string output;
        std::string error;
    };
    // Runs one launch from start to end. START.OPT is written each time, also for batch files that
    // do not name it, so the default serves every launch. It can be called again and again within
    // a test, as files, drives and texts are set anew.
    Outcome play(const std::vector<std::string>& words, const std::string& bat,
                 const std::string& opt = ResponseOpt) {
        tree.write("c/TOOLS/START.BAT", bat);
        tree.write("c/TOOLS/START.OPT", opt);
        // Reading a launch moves the DOS drive and directories to where DOOM starts. The drives
        // are therefore installed afresh before each run, and the start directory is set only
        // after they are mounted.
        platform::resetDrives();
        platform::mountDrive('C', tree.path("c"));
        platform::mountDrive('D', tree.path("d"));
        tree.startIn("c/TOOLS");
        std::vector<const char*> argv{"kestrel-play"};
        for (const std::string& word : words) {
            // These pointers lead into the strings of the words parameter, which lives until
            // play() returns.
            argv.push_back(word.c_str());
        }
        run.output.clear();
        run.error.clear();
        Outcome outcome;
        // Both steps share one exitCodeOf, so a mistake in the options ends the run before a
        // launch is tried, and its code and message arrive here like those of a launch.
        outcome.code = testsupport::exitCodeOf([&] {
            const play::PlayOptions options = play::readPlayOptions(
                static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
            play::startLaunch(options, {"/home/alice", ".cache/kestrel/play"});
        });
        const std::string root = tree.root().string();
        // The directory --print names, which mkdtemp would fill in.
        const std::string runName = platform::scratchRunPrefix() + "XXXXXX";
        // The root differs from run to run, so it becomes @ROOT@; the scratch directory's name,
        // prefix and six X's, becomes 42. The expected texts can then be constants.
        outcome.output = replaced(replaced(run.output, root, "@ROOT@"), runName, "42");
        outcome.error = replaced(run.error, root, "@ROOT@");
        return outcome;
    }

    testsupport::DosTree tree;
    testsupport::InProcess run;
    std::string savedPath;
};

// The start that both DOSBox cases share: the command, then each file under a "==> name <==" line.
// Each drive is unmounted before it is mounted, since the user's own configuration, read through
// -userconf, may already have taken the letter, and >NUL hides the message when it has not. CALL
// brings control back to [autoexec] after START.BAT, without which EXIT would not be reached.
constexpr const char* DosBoxHead =
    "dosbox -userconf -conf /home/alice/.cache/kestrel/play/42/kestrel-play.conf\n"
    "==> /home/alice/.cache/kestrel/play/42/kestrel-play.conf <==\n"
    "# kestrel-play: the launch of C:\\TOOLS\\START.BAT, added to your own DOSBox "
    "configuration.\n"
    "[autoexec]\n"
    "@ECHO OFF\n"
    "mount -u c >NUL\n"
    "mount c \"@ROOT@/c\"\n"
    "mount -u d >NUL\n"
    "mount d \"@ROOT@/d\"\n"
    "mount -u y >NUL\n"
    "mount y \"/home/alice/.cache/kestrel/play/42\"\n"
    "C:\n"
    "CD \\TOOLS\n"
    "CALL Y:\\START.BAT\n"
    "EXIT\n"
    "==> /home/alice/.cache/kestrel/play/42/START.BAT <==\n";
// The file holds one empty line. It takes the place of "ECHO.|" in the batch file: the DOSBox copy
// reads the same empty line through "< Y:\ENTER.TXT".
constexpr const char* EnterFile = "==> /home/alice/.cache/kestrel/play/42/ENTER.TXT <==\n\n";

TEST_F(PrintTree, PrintedCommandsOfBothEnginesAndBothForms) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        const char* bat;
        // An empty output marks the case that is refused; the loop checks its error instead.
        std::string output;
    };
    // DOSBox gets the launch in DOS words, so the alias and the doubled percent stay, as a batch
    // file is read once more. A port gets host words: D: and CD \DOOM become the cd to d/DOOM, the
    // response file is opened up into its arguments, and C:\WADS\MYLEVE~1.WAD becomes the long
    // name, quoted for its blanks.
    const Case cases[] = {
        {"DOSBox, response file on another drive",
         {"--print", "--dosbox"},
         ResponseBat,
         std::string(DosBoxHead) +
             "@ECHO OFF\nD:\nCD \\DOOM\n"
             "DOOM @C:\\TOOLS\\START.OPT C:\\WADS\\MYLEVE~1.WAD < Y:\\ENTER.TXT\nC:\nCD \\TOOLS\n" +
             EnterFile},
        {"DOSBox, command line with a doubled percent",
         {"--dosbox", "--print"},
         CommandBat,
         std::string(DosBoxHead) +
             "@ECHO OFF\nCD \\DOOM\n"
             "DOOM -SKILL 5 -FILE WADS\\100%%.WAD \\WADS\\MYLEVE~1.WAD < Y:\\ENTER.TXT\n"
             "CD \\TOOLS\n" +
             EnterFile},
        {"port, response file on another drive",
         {"--print", "--port", "chocolate-doom"},
         ResponseBat,
         "cd @ROOT@/d/DOOM && chocolate-doom -iwad @ROOT@/d/DOOM/doom.wad -SKILL 4 -DEVPARM "
         "-FAST -WARP 3 7 -NOSOUND -FILE @ROOT@/d/DOOM/WADS/alpha.wad "
         "'@ROOT@/c/WADS/my level set.wad'\n"},
        {"port, command line, --iwad",
         {"--port", "/opt/crispy doom/bin/crispy-doom", "--iwad", "/usr/share/games/doom/x.wad",
          "--print"},
         CommandBat,
         ""},
    };
    tree.write("c/TOOLS/START.OPT", ResponseOpt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = play(c.words, c.bat);
        if (c.output.empty()) {
            // --iwad names a file that this machine need not have: the refusal shows that the
            // option reached the port's command.
            EXPECT_EQ(outcome.code, 1);
            EXPECT_EQ(outcome.error,
                      "kestrel-play: the IWAD /usr/share/games/doom/x.wad is not there\n");
            continue;
        }
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.output, c.output);
        EXPECT_EQ(outcome.error, "");
    }
    // This IWAD lies outside both drives, as --iwad takes a host path and not a DOS one.
    tree.write("iwad/x.wad", "IWAD");
    const Outcome withIwad = play({"--port", "/opt/crispy doom/bin/crispy-doom", "--iwad",
                                   tree.path("iwad/x.wad").string(), "--print"},
                                  CommandBat);
    EXPECT_EQ(withIwad.code, 0);
    // CommandBat never leaves C:, so the files come out below c/. 100%.wad needs no quotes, but
    // the program's path and the long name have blanks and get them.
    EXPECT_EQ(withIwad.output,
              "cd @ROOT@/c/DOOM && '/opt/crispy doom/bin/crispy-doom' -iwad @ROOT@/iwad/x.wad "
              "-SKILL 5 -FILE @ROOT@/c/DOOM/WADS/100%.wad '@ROOT@/c/WADS/my level set.wad'\n");
}

// With no engine named, DOSBox is taken if D:\DOOM holds DOOM.EXE and dosbox is on PATH; otherwise
// the first port found, chocolate-doom before crispy-doom. A named engine overrides this, whether
// or not DOOM.EXE is there.
TEST_F(PrintTree, EngineChosenFromDoomsDirectoryAndPath) {
    struct Case {
        const char* name;
        std::vector<std::string> onPath;
        bool doomExe;
        std::vector<std::string> words;
        int code;
        const char* firstLine; // of the output, or the error
    };
    // The three "not installed" cases leave out --print, because with it a named engine is printed
    // even when PATH lacks it: "--port wins over DOOM.EXE" has only dosbox installed and still
    // expects crispy-doom.
    const Case cases[] = {
        {"DOOM.EXE and dosbox: DOSBox",
         {"dosbox", "chocolate-doom"},
         true,
         {"--print"},
         0,
         "dosbox -userconf -conf /home/alice/.cache/kestrel/play/42/kestrel-play.conf"},
        {"no DOOM.EXE: the first port",
         {"dosbox", "crispy-doom", "chocolate-doom"},
         false,
         {"--print"},
         0,
         "cd @ROOT@/d/DOOM && chocolate-doom -iwad"},
        {"DOOM.EXE without dosbox: a port",
         {"crispy-doom"},
         true,
         {"--print"},
         0,
         "cd @ROOT@/d/DOOM && crispy-doom -iwad"},
        {"--port wins over DOOM.EXE",
         {"dosbox"},
         true,
         {"--print", "--port", "crispy-doom"},
         0,
         "cd @ROOT@/d/DOOM && crispy-doom -iwad"},
        {"--dosbox wins without DOOM.EXE",
         {"chocolate-doom"},
         false,
         {"--print", "--dosbox"},
         0,
         "dosbox -userconf"},
        {"nothing on PATH",
         {},
         true,
         {"--print"},
         1,
         "kestrel-play: no engine found: looked for dosbox, chocolate-doom and crispy-doom on "
         "PATH (Debian packages dosbox, chocolate-doom, crispy-doom; the ports go to "
         "/usr/games)"},
        {"dosbox but no DOOM.EXE",
         {"dosbox"},
         false,
         {"--print"},
         1,
         "kestrel-play: no engine for this launch: D:\\DOOM holds no DOOM.EXE for dosbox, and "
         "neither chocolate-doom nor crispy-doom is on PATH (Debian packages chocolate-doom, "
         "crispy-doom)"},
        {"--dosbox not installed",
         {"chocolate-doom"},
         true,
         {"--dosbox"},
         1,
         "kestrel-play: dosbox not found on PATH (Debian package dosbox)"},
        {"--port chocolate-doom not installed",
         {"dosbox"},
         true,
         {"--port", "chocolate-doom"},
         1,
         "kestrel-play: chocolate-doom not found on PATH (Debian package chocolate-doom, which "
         "puts it in /usr/games)"},
        {"--port of another name not installed",
         {},
         true,
         {"--port", "my-doom"},
         1,
         "kestrel-play: my-doom not found on PATH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Programs of the case before must not stay on PATH, so bin is emptied and built again.
        std::filesystem::remove_all(tree.path("bin"));
        tree.makeDirectory("bin");
        for (const std::string& program : c.onPath) {
            install(program);
        }
        // Removing a file that is not there is no error, so this also works for the first case.
        std::filesystem::remove(tree.path("d/DOOM/DOOM.EXE"));
        if (c.doomExe) {
            tree.write("d/DOOM/DOOM.EXE", "MZ");
        }
        const Outcome outcome = play(c.words, ResponseBat);
        EXPECT_EQ(outcome.code, c.code);
        const std::string& text = c.code == 0 ? outcome.output : outcome.error;
        // Only as much of the first line is compared as the case gives, so "dosbox -userconf" is
        // enough for a longer command. A line shorter than that still fails, as substr stops at
        // its end.
        EXPECT_EQ(text.substr(0, text.find('\n')).substr(0, std::string(c.firstLine).size()),
                  c.firstLine);
        // The text belongs to one stream only: a refusal leaves the output empty, and a printed
        // command leaves the error empty.
        EXPECT_EQ(c.code == 0 ? outcome.error : outcome.output, "");
    }
}

TEST_F(PrintTree, NetworkGamesNeedTheirPartAndPortsRefuseHandEditedLines) {
    // A network launch names no part of the game by itself, in either engine.
    for (const char* engine : {"--port", "--dosbox"}) {
        SCOPED_TRACE(engine);
        std::vector<std::string> words{"--print", engine};
        // --port needs the program as its value; --dosbox takes none.
        if (std::string(engine) == "--port") {
            words.push_back("chocolate-doom");
        }
        const Outcome network = play(words, NetworkBat);
        EXPECT_EQ(network.code, 1);
        EXPECT_EQ(network.output, "");
        EXPECT_EQ(network.error, "kestrel-play: C:\\TOOLS\\START.BAT starts IPXSETUP, a network "
                                 "game: give --host [PORT] on one machine and --join HOST[:PORT] "
                                 "on the others\n");
    }
    // DOSBox runs the network launch and a line only DOS knows as they are.
    const Outcome inDosBox = play({"--print", "--dosbox", "--host"}, NetworkBat);
    EXPECT_EQ(inDosBox.code, 0);
    // The line ends on both sides make this match a whole line, so nothing was added to the
    // IPXSETUP words except the redirected input.
    EXPECT_NE(inDosBox.output.find("\nIPXSETUP -NODES 2 < Y:\\ENTER.TXT\n"), std::string::npos);

    // LH MOUSE.COM is the second line, and the message counts from one. A port cannot load a DOS
    // driver, so the launch is refused, not started without that line.
    const char* edited = "CD \\DOOM\r\nLH MOUSE.COM\r\nECHO.| DOOM -FAST\r\n";
    const Outcome port = play({"--print", "--port", "chocolate-doom"}, edited);
    EXPECT_EQ(port.code, 1);
    EXPECT_EQ(port.error, "kestrel-play: line 2 of C:\\TOOLS\\START.BAT cannot be followed "
                          "outside DOS: LH MOUSE.COM\n");
    // The same batch file passes in DOSBox, which can run the line.
    EXPECT_EQ(play({"--print", "--dosbox"}, edited).code, 0);
}

// Calls readPlayOptions alone, so no batch file is written and no engine is needed. Each mistake
// has to end with exit code 1 and a message that names the word at fault and repeats the usage.
TEST_F(PrintTree, CommandLineMistakes) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    const Case cases[] = {
        {{"--dosbox", "--port", "crispy-doom"},
         "kestrel-play: --port: --dosbox and --port name two engines; give one (Usage: "
         "kestrel-play [--dosbox | --port PROGRAM] [--iwad FILE] [--host [PORT] | --join "
         "HOST[:PORT]] [--print] [--help] [-- KESTREL ARGUMENTS])\n"},
        {{"--port"},
         "kestrel-play: --port needs a value (Usage: kestrel-play [--dosbox | --port PROGRAM] "
         "[--iwad FILE] [--host [PORT] | --join HOST[:PORT]] [--print] [--help] [-- KESTREL "
         "ARGUMENTS])\n"},
        {{"--print", "--iwad"},
         "kestrel-play: --iwad needs a value (Usage: kestrel-play [--dosbox | --port PROGRAM] "
         "[--iwad FILE] [--host [PORT] | --join HOST[:PORT]] [--print] [--help] [-- KESTREL "
         "ARGUMENTS])\n"},
        {{"/R"},
         "kestrel-play: unknown option /R (Usage: kestrel-play [--dosbox | --port PROGRAM] "
         "[--iwad FILE] [--host [PORT] | --join HOST[:PORT]] [--print] [--help] [-- KESTREL "
         "ARGUMENTS])\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<const char*> argv{"kestrel-play"};
        for (const std::string& word : c.words) {
            argv.push_back(word.c_str());
        }
        // The texts of earlier cases would otherwise stand before this one's message.
        run.error.clear();
        EXPECT_EQ(testsupport::exitCodeOf([&] {
                      play::readPlayOptions(static_cast<int>(argv.size()),
                                            const_cast<char**>(argv.data()));
                  }),
                  1);
        EXPECT_EQ(run.error, c.error);
    }
    // Everything after "--" is kept for kestrel in its order and without the "--" itself. The
    // --dosbox there is therefore no engine option, and the engine stays at Choose.
    std::vector<const char*> argv{"kestrel-play", "--print", "--", "+other.cfg", "--dosbox"};
    const play::PlayOptions options = play::readPlayOptions(5, const_cast<char**>(argv.data()));
    EXPECT_TRUE(options.print);
    EXPECT_EQ(options.engine, play::Engine::Choose);
    EXPECT_EQ(options.kestrelArguments, (std::vector<std::string>{"+other.cfg", "--dosbox"}));
}

// Every word of --print's line reads back in a shell as the word itself, in a command's place
// too, and no control byte of a launch word reaches the terminal that shows the line.
TEST(PrintedWords, ShellWordsThatAShellWouldMisreadAreQuoted) {
    struct Case {
        const char* word;
        const char* printed;
    };
    // Unquoted, A=B in a command's place would be an assignment, ~alice a home directory, #x a
    // comment, and the empty word would vanish. A percent sign is quoted at the start of a word
    // but not inside WADS/100%.wad. A single quote closes the quoted part, stands escaped and
    // opens it again. The escape byte, 27 or octal 033, is written as a printf that the shell
    // runs.
    const Case cases[] = {
        {"chocolate-doom", "chocolate-doom"},
        {"/usr/games/crispy-doom", "/usr/games/crispy-doom"},
        {"WADS/100%.wad", "WADS/100%.wad"},
        {"A=B", "'A=B'"},
        {"-x=1", "'-x=1'"},
        {"%1", "'%1'"},
        {"~alice", "'~alice'"},
        {"#x", "'#x'"},
        {"", "''"},
        {"it's", "'it'\\''s'"},
        {"a\x1b[2Jb", "'a'\"$(printf '\\033')\"'[2Jb'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(play::shellWord(c.word), c.printed);
    }
}

// The three values are passed in as arguments, so the cases need not touch the real environment;
// nullptr stands for a variable that is not set.
TEST(ScratchPlaceChoice, OnlyAbsolutePathsOfTheEnvironmentCount) {
    struct Case {
        const char* runtime;
        const char* cache;
        const char* home;
        std::string base;
        std::string below;
    };
    // The first absolute path wins, in the order runtime, cache, home, and the part below it
    // depends on which one that was. In the fourth case "run" and "cache" are relative and are
    // passed over, so /home/a is the base with .cache/kestrel/play below it. With no absolute path
    // both parts are empty.
    const Case cases[] = {
        {"/run/user/1000", "/c", "/h", "/run/user/1000", "kestrel-play"},
        {nullptr, "/home/a/.cache", "/home/a", "/home/a/.cache", "kestrel/play"},
        {"", "", "/home/a", "/home/a", ".cache/kestrel/play"},
        {"run", "cache", "/home/a", "/home/a", ".cache/kestrel/play"},
        {"run", "cache", "home", "", ""},
        {nullptr, nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const play::ScratchPlace place = play::scratchPlace(c.runtime, c.cache, c.home);
        EXPECT_EQ(place.base, c.base);
        EXPECT_EQ(place.below, c.below);
    }
}

} // namespace
