// Whole runs under faults of the disk: writes that fail as on a full disk, a start directory
// that cannot take a file, WAD directories and files that cannot be read, directories that
// vanish while the menu is shown. Each run ends with one of the program's messages or
// correctly, and leaves every earlier file as it was, with no temporary file beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/dos_tree.h"
#include "support/fault_injection.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/unprivileged_run.h"
#include "support/wad_builder.h"

namespace {

using testsupport::DirectorySnapshot;
using testsupport::DosTree;
using testsupport::MemoryDisplay;
using testsupport::RunResult;
using testsupport::ScriptedInput;
using testsupport::snapshotOf;
namespace key = testsupport::key;

const char* const DiskFull = "ERROR - Cannot create file, disk full ?\n";
const char* const CannotWriteInfo = "ERROR - Cannot write WAD info file\n";
const char* const Searching = "Searching for WAD files ...\n";
const char* const Writing = "Writing WADINFOFILE ...\n";

// The WAD info file of the three WAD files below, as a run that rebuilt it wrote it.
const char* const InfoFile = "0 \\DOOM\\WADS A1.WAD E2M3            \r\n"
                             "0 \\DOOM\\WADS B2.WAD E1M7            \r\n"
                             "0 \\DOOM\\WADS C3.WAD E1M2            \r\n";
const char* const OldBatch = "@ECHO OFF\r\nREM the launch before\r\n";
const char* const OldOptions = "-SKILL\r\n2\r\n";

// C:\GAMES, the start directory, with KESTREL.CFG (DOOM in C:\DOOM, the WAD files in
// C:\DOOM\WADS) and the given extra configuration lines.
void writeGameTree(const DosTree& tree, const std::string& version,
                   const std::string& extraConfig = "") {
    tree.write("c/GAMES/KESTREL.CFG", "DOOMDIR C:\\DOOM\nDOOMVERSION " + version +
                                          "\nWADDIR C:\\DOOM\\WADS\n" + extraConfig);
    testsupport::writeWad(tree.path("c/DOOM/WADS/A1.WAD"), "E2M3 THINGS LINEDEFS");
    testsupport::writeWad(tree.path("c/DOOM/WADS/B2.WAD"), "E1M7 THINGS LINEDEFS");
    testsupport::writeWad(tree.path("c/DOOM/WADS/C3.WAD"), "E1M2 THINGS LINEDEFS");
}

// The earlier launch and info files in the start directory.
void writeEarlierFiles(const DosTree& tree) {
    tree.write("c/GAMES/START.BAT", OldBatch);
    tree.write("c/GAMES/START.OPT", OldOptions);
    tree.write("c/GAMES/WADS.DSC", InfoFile);
}

// A run that starts DOOM at once with Enter.
RunResult runToStart(const DosTree& tree, const std::vector<std::string>& arguments = {}) {
    tree.startIn("c/GAMES");
    MemoryDisplay display;
    ScriptedInput input(false);
    input.press(key::Enter);
    RunResult result = testsupport::runProgram(arguments, &display, &input);
    if (display.modeSet) {
        result.error += "[the display was left in the menu's mode]";
    }
    return result;
}

// ---- Writes that fail ------------------------------------------------------------------------

struct WriteFault {
    const char* name;
    const char* version;
    const char* extraConfig;
    std::vector<std::string> arguments;
    rlim_t limitBytes;
    const char* output;
    const char* error;
};

// Runs one case under its file-size limit and checks the message and that the start directory
// holds exactly what it held before, byte for byte.
void expectNothingChanged(const WriteFault& c) {
    SCOPED_TRACE(c.name);
    DosTree tree;
    writeGameTree(tree, c.version, c.extraConfig);
    writeEarlierFiles(tree);
    const DirectorySnapshot before = snapshotOf(tree.path("c/GAMES"));
    RunResult result;
    {
        testsupport::FileSizeLimit limit(c.limitBytes);
        result = runToStart(tree, c.arguments);
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.output, c.output);
    const DirectorySnapshot after = snapshotOf(tree.path("c/GAMES"));
    EXPECT_EQ(testsupport::namesOf(after), testsupport::namesOf(before));
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        EXPECT_TRUE(now != after.end() && now->second == bytes)
            << name << " was changed: " << (now == after.end() ? "<gone>" : now->second);
    }
}

TEST(WriteFaults, AFailedWriteEndsTheRunAndLeavesEveryEarlierFile) {
    // With DOOM 1.666 in C:\DOOM, started in C:\GAMES, START.BAT takes 65 bytes; five extra
    // switches and three AUTOINCLUDE files make START.OPT 92 bytes. The info file of three
    // files takes 114 bytes.
    const char* const bigOptions =
        "AUTOINCLUDE C:\\DOOM\\WADS\\A1.WAD C:\\DOOM\\WADS\\B2.WAD C:\\DOOM\\WADS\\C3.WAD\n"
        "ADDSWITCHES -NOJOY -NOMOUSE -NOMUSIC -NOSFX -NOSOUND\n";
    const WriteFault cases[] = {
        {"command-line form: START.BAT cannot be written", "1.2", "", {}, 20, Searching, DiskFull},
        {"command-line form: START.BAT cannot be written at all",
         "1.2",
         "",
         {},
         0,
         Searching,
         DiskFull},
        {"response form: START.BAT and START.OPT cannot be written",
         "1.666",
         bigOptions,
         {},
         20,
         Searching,
         DiskFull},
        {"response form: START.BAT fits, START.OPT cannot be written",
         "1.666",
         bigOptions,
         {},
         80,
         Searching,
         DiskFull},
        // START.OPT ("-SKILL 4") takes 11 bytes: it must not replace the old one while the old
        // START.BAT, which names it, stays.
        {"response form: START.OPT fits, START.BAT cannot be written",
         "1.666",
         "SETSKILL 4\n",
         {},
         40,
         Searching,
         DiskFull},
        {"the WAD info file cannot be written on a rebuild",
         "1.666",
         "",
         {"/R"},
         60,
         "Searching for WAD files ...\nWriting WADINFOFILE ...\n",
         CannotWriteInfo},
        {"no byte of the WAD info file can be written",
         "1.2",
         "",
         {"-r"},
         0,
         "Searching for WAD files ...\nWriting WADINFOFILE ...\n",
         CannotWriteInfo},
    };
    for (const WriteFault& c : cases) {
        expectNothingChanged(c);
    }
}

TEST(WriteFaults, ALimitThatEveryFileFitsChangesNothingOfTheRun) {
    // The same runs succeed under a limit above their sizes: the limit itself breaks nothing.
    DosTree tree;
    writeGameTree(tree, "1.666", "SETSKILL 4\n");
    writeEarlierFiles(tree);
    RunResult result;
    {
        testsupport::FileSizeLimit limit(200);
        result = runToStart(tree, {"/R"});
    }
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output,
              std::string(Searching) + Writing +
                  "Launch written to C:\\GAMES\\START.BAT\n"
                  "Play it: kestrel-play (any DOSBox or a port), or START in DOS or DOSBox-X.\n");
    EXPECT_EQ(tree.read("c/GAMES/WADS.DSC"), InfoFile);
    EXPECT_EQ(tree.read("c/GAMES/START.OPT"), "-SKILL\r\n4\r\n");
    EXPECT_EQ(testsupport::namesOf(snapshotOf(tree.path("c/GAMES"))),
              "KESTREL.CFG START.BAT START.OPT WADS.DSC");
}

TEST(WriteFaults, ReadOnlyLaunchFilesAreNotOverwritten) {
    // DOS refuses to open a read-only file for writing; root would pass the permission bits,
    // so this holds for every user.
    struct Case {
        const char* name;
        const char* readOnly;
        const char* version;
    };
    const Case cases[] = {
        {"read-only START.BAT", "c/GAMES/START.BAT", "1.2"},
        {"read-only START.OPT", "c/GAMES/START.OPT", "1.666"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        writeGameTree(tree, c.version);
        writeEarlierFiles(tree);
        chmod(tree.path(c.readOnly).c_str(), 0444);
        const DirectorySnapshot before = snapshotOf(tree.path("c/GAMES"));
        const RunResult result = runToStart(tree);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, DiskFull);
        EXPECT_TRUE(snapshotOf(tree.path("c/GAMES")) == before);
    }
}

// ---- Runs without root's privileges --------------------------------------------------------

using testsupport::runUnprivileged;

// "" when the run ended as expected, else a description of the difference.
std::string differenceOf(const RunResult& result, int exitCode, const std::string& error) {
    if (result.exitCode == exitCode && result.error == error) {
        return "";
    }
    return "exit " + std::to_string(result.exitCode) + " with \"" + result.error +
           "\", expected exit " + std::to_string(exitCode) + " with \"" + error + "\"";
}

TEST(StartDirectoryFaults, AReadOnlyStartDirectoryEndsWithTheMessageAndKeepsItsFiles) {
    runUnprivileged([]() -> std::string {
        struct Case {
            const char* name;
            bool infoFile; // without one the run rebuilds it first
            const char* version;
            const char* error;
        };
        const Case cases[] = {
            {"START.BAT, command-line form", true, "1.2", DiskFull},
            {"START.BAT, response form", true, "1.666", DiskFull},
            {"the WAD info file of a rebuild", false, "1.666", CannotWriteInfo},
        };
        for (const Case& c : cases) {
            DosTree tree;
            writeGameTree(tree, c.version);
            writeEarlierFiles(tree);
            if (!c.infoFile) {
                std::filesystem::remove(tree.path("c/GAMES/WADS.DSC"));
            }
            chmod(tree.path("c/GAMES").c_str(), 0555);
            const DirectorySnapshot before = snapshotOf(tree.path("c/GAMES"));
            const RunResult result = runToStart(tree);
            const DirectorySnapshot after = snapshotOf(tree.path("c/GAMES"));
            chmod(tree.path("c/GAMES").c_str(), 0755);
            if (std::string d = differenceOf(result, 1, c.error); !d.empty()) {
                return std::string(c.name) + ": " + d;
            }
            if (after != before) {
                return std::string(c.name) + ": the start directory changed";
            }
        }
        return "";
    });
}

TEST(StartDirectoryFaults, AReadOnlyStartDirectoryStillReadsThePreviousLaunch) {
    runUnprivileged([]() -> std::string {
        DosTree tree;
        writeGameTree(tree, "1.666");
        writeEarlierFiles(tree);
        tree.write("c/GAMES/START.BAT",
                   "@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\GAMES\\START.OPT\r\nCD \\GAMES\r\n");
        tree.write("c/GAMES/START.OPT", "-SKILL\r\n5\r\n-FILE\r\nWADS\\B2.WAD\r\n");
        chmod(tree.path("c/GAMES").c_str(), 0555);
        tree.startIn("c/GAMES");
        MemoryDisplay display;
        ScriptedInput input(false);
        input.type("R").press(key::Esc);
        const RunResult result = testsupport::runProgram({}, &display, &input);
        chmod(tree.path("c/GAMES").c_str(), 0755);
        if (std::string d =
                differenceOf(result, 1, "Program aborted - Thank you for using DOOM Kestrel\n");
            !d.empty()) {
            return d;
        }
        // Skill 5 and B2.WAD (green) came back from the files.
        if (display.textAt(7, 28, 4) != "[X] " || display.colourAt(14, 1) != 2) {
            return "the previous launch was not read:\n" + display.dump();
        }
        return "";
    });
}

TEST(WadDirectoryFaults, DirectoriesAndFilesThatCannotBeReadEndCorrectlyOrWithTheirMessage) {
    runUnprivileged([]() -> std::string {
        struct Case {
            const char* name;
            const char* config;
            const char* locked; // chmod'ed below c/DOOM/WADS
            mode_t mode;
            int exitCode;
            const char* error;
            const char* infoFile; // after a run that ended correctly
        };
        const Case cases[] = {
            {"an unreadable subdirectory of a /S directory is searched and yields nothing",
             "WADDIR C:\\DOOM\\WADS /S\n", "LOCKED", 0, 0, "",
             "0 \\DOOM\\WADS A1.WAD E2M3            \r\n"},
            {"an unreadable WAD directory yields no file", "WADDIR C:\\DOOM\\WADS\\LOCKED\n",
             "LOCKED", 0, 1, "No WAD files found!\n", nullptr},
            {"a listable directory that cannot be entered hides its files",
             "WADDIR C:\\DOOM\\WADS\\LOCKED C:\\DOOM\\WADS\n", "LOCKED", 0444, 0, "",
             "0 \\DOOM\\WADS A1.WAD E2M3            \r\n"},
            {"a WAD file that cannot be read ends the rebuild", "WADDIR C:\\DOOM\\WADS /S\n",
             "LOCKED/INSIDE.WAD", 0, 1, "ERROR - Error opening file INSIDE.WAD\n", nullptr},
        };
        for (const Case& c : cases) {
            DosTree tree;
            tree.write("c/GAMES/KESTREL.CFG", c.config);
            testsupport::writeWad(tree.path("c/DOOM/WADS/A1.WAD"), "E2M3 THINGS");
            testsupport::writeWad(tree.path("c/DOOM/WADS/LOCKED/INSIDE.WAD"), "E1M1 THINGS");
            const std::string locked = "c/DOOM/WADS/" + std::string(c.locked);
            chmod(tree.path(locked).c_str(), c.mode);
            const RunResult result = runToStart(tree);
            chmod(tree.path(locked).c_str(), 0755);
            if (std::string d = differenceOf(result, c.exitCode, c.error); !d.empty()) {
                return std::string(c.name) + ": " + d;
            }
            if (c.infoFile != nullptr && tree.read("c/GAMES/WADS.DSC") != c.infoFile) {
                return std::string(c.name) + ": info file " + tree.read("c/GAMES/WADS.DSC");
            }
            if (c.exitCode != 0 && tree.exists("c/GAMES/START.BAT")) {
                return std::string(c.name) + ": START.BAT was written";
            }
        }
        return "";
    });
}

// ---- Directories that vanish -----------------------------------------------------------------

TEST(WadDirectoryFaults, ADirectoryThatIsNotThereEndsTheRunWithItsMessage) {
    struct Case {
        const char* name;
        const char* config;
        const char* error;
    };
    const Case cases[] = {
        {"a link to nowhere", "WADDIR C:\\DOOM\\GONE\n",
         "ERROR - Directory of WADDIR does not exist\n"},
        {"a file in the place of the directory", "WADDIR C:\\DOOM\\WADS\\A1.WAD\n",
         "ERROR - Directory of WADDIR does not exist\n"},
        {"a drive whose directory was removed", "WADDIR E:\\WADS\n",
         "ERROR - Drive of WADDIR does not exist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        tree.write("c/GAMES/KESTREL.CFG", c.config);
        testsupport::writeWad(tree.path("c/DOOM/WADS/A1.WAD"), "E2M3 THINGS");
        std::filesystem::create_directory_symlink(tree.path("c/DOOM/NOWHERE"),
                                                  tree.path("c/DOOM/GONE"));
        tree.mount('E');
        std::filesystem::remove_all(tree.drive('E'));
        const RunResult result = runToStart(tree);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
        EXPECT_FALSE(tree.exists("c/GAMES/WADS.DSC"));
    }
}

TEST(WadDirectoryFaults, AWadDirectoryRemovedUnderTheMenu) {
    struct Case {
        const char* name;
        const char* keys;      // after the directory went; Space marks A1.WAD before
        bool dialogAfterStart; // the start's dialog takes a key, then Esc aborts
        int exitCode;
        const char* error;
    };
    const Case cases[] = {
        // The analysis of the marked file finds it gone.
        {"AUTO SELECT", "A", false, 1, "ERROR - Error opening file A1.WAD\n"},
        // The file cannot be deleted any more: nothing is said, and the entry stays. The start
        // finds the marked file gone: its dialog, and the menu goes on.
        {"deletion", "\x01Y", true, 1, "Program aborted - Thank you for using DOOM Kestrel\n"},
        {"start", "", true, 1, "Program aborted - Thank you for using DOOM Kestrel\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        writeGameTree(tree, "1.2");
        tree.write("c/GAMES/WADS.DSC", InfoFile);
        tree.startIn("c/GAMES");
        MemoryDisplay display;
        ScriptedInput script(false);
        script.press(key::Space);
        for (const char* k = c.keys; *k != '\0'; ++k) {
            script.press(*k == '\x01' ? key::Delete : key::of(*k));
        }
        script.press(key::Enter);
        if (c.dialogAfterStart) {
            script.press(key::of('X')).press(key::Esc);
        }
        testsupport::HookedInput input(script);
        input.beforeKey(2, [&tree] { std::filesystem::remove_all(tree.path("c/DOOM/WADS")); });
        const RunResult result = testsupport::runProgramWith({}, display, input);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(display.modeSet);
        EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
    }
}

TEST(StartDirectoryFaults, AStartDirectoryRemovedUnderTheMenuTakesNoFile) {
    DosTree tree;
    writeGameTree(tree, "1.666");
    tree.write("c/GAMES/WADS.DSC", InfoFile);
    tree.startIn("c/GAMES");
    MemoryDisplay display;
    ScriptedInput script(false);
    script.press(key::Space).press(key::Enter);
    testsupport::HookedInput input(script);
    input.beforeKey(2, [&tree] { std::filesystem::remove_all(tree.path("c/GAMES")); });
    const RunResult result = testsupport::runProgramWith({}, display, input);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, DiskFull);
    EXPECT_FALSE(display.modeSet);
    EXPECT_FALSE(tree.exists("c/GAMES")) << "nothing may create the start directory again";
    EXPECT_EQ(testsupport::namesOf(snapshotOf(tree.path("c"))), "DOOM");
}

} // namespace
