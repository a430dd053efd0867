// Reading a launch as DOS runs it: the batch and response-file rules, and START.BAT and
// START.OPT followed through the DOS layer on real trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/launch_as_run.h"
#include "launch/launch_rules.h"
#include "platform/dos.h"
#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using Words = std::vector<std::string>;

// The result has three outcomes to keep apart: no value for a line without the pipe form, an empty
// text for a pipe with nothing after it, and otherwise the command with its own case and inner
// blanks kept. Leading blanks, an @, lower case and blanks between the dot and the bar are
// accepted, but both dot and bar must be there, so "ECHO. DOOM" and "ECHO| DOOM" give no value.
TEST(LaunchRules, EchoPipeLines) {
    struct Case {
        const char* line;
        const char* program; // nullptr: not an ECHO.| line
    };
    const Case cases[] = {
        {"ECHO.| DOOM @C:\\START.OPT", "DOOM @C:\\START.OPT"},
        {"echo.|doom -SKILL 2", "doom -SKILL 2"},
        {"  @ECHO. |   IPXSETUP -NODES 3", "IPXSETUP -NODES 3"},
        {"ECHO.|", ""},
        {"ECHO OFF", nullptr},
        {"ECHO. DOOM", nullptr},
        {"DOOM -FILE A.WAD", nullptr},
        {"ECHO| DOOM", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto program = launch::rules::afterEchoPipe(c.line);
        if (c.program == nullptr) {
            EXPECT_FALSE(program.has_value());
        } else {
            // ASSERT rather than EXPECT, since the next line dereferences the optional.
            ASSERT_TRUE(program.has_value());
            EXPECT_EQ(*program, c.program);
        }
    }
}

// Batch words split at blanks and tabs, and each %% pair becomes one percent sign while a lone one
// stays: 50%%%% gives 50%%, x%y is unchanged. In the response-file literal, \xe9 ends before Z
// because Z is no hex digit; a letter from A to F there would be drawn into the escape.
TEST(LaunchRules, WordsOfBatchLinesAndResponseFiles) {
    EXPECT_EQ(launch::rules::batchWords(" -FILE  WADS\\100%%.WAD\t50%%%%.WAD x%y "),
              (Words{"-FILE", "WADS\\100%.WAD", "50%%.WAD", "x%y"}));
    // DOOM's response-file reader: bytes from '!' to 'z' make words, all else separates; a
    // start file with a '~' reaches DOOM cut in two.
    EXPECT_EQ(launch::rules::responseFileWords(
                  "-SKILL\r\n4\r\n-FILE\r\nLONGNA~1.WAD\r\nA{B|C}\x7f\xe9Z\x1a"),
              (Words{"-SKILL", "4", "-FILE", "LONGNA", "1.WAD", "A", "B", "C", "Z"}));
    // Input without a word byte gives an empty list, not a list holding one empty word.
    EXPECT_EQ(launch::rules::responseFileWords(""), Words{});
    EXPECT_EQ(launch::rules::responseFileWords("\r\n \t"), Words{});
}

// The caller passes in the words of the response file, so no file is opened here. That is why
// "@B.OPT" after the first @ word can come out as a plain argument.
TEST(LaunchRules, ResponseFileTakesThePlaceOfTheWordsBeforeIt) {
    struct Case {
        const char* name;
        Words words;
        Words fileWords;
        Words arguments;
    };
    const Case cases[] = {
        {"file words, then the words after @",
         {"@C:\\START.OPT", "B.WAD", "C.WAD"},
         {"-FILE", "A.WAD"},
         {"-FILE", "A.WAD", "B.WAD", "C.WAD"}},
        {"words before @ dropped, as DOOM drops them",
         {"-NOSOUND", "@X.OPT", "-FAST"},
         {"-SKILL", "2"},
         {"-SKILL", "2", "-FAST"}},
        {"no @: the words as they are", {"-SKILL", "4"}, {"ignored"}, {"-SKILL", "4"}},
        {"only the first @ is a response file",
         {"@A.OPT", "@B.OPT"},
         {"-FAST"},
         {"-FAST", "@B.OPT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(launch::rules::argumentsWithResponseFile(c.words, c.fileWords), c.arguments);
    }
}

// The list runs from the first -FILE, in either case, to the next word that begins with a dash.
// ".\-DASH.WAD" stays in because it begins with a dot, and the second -FILE ends the list, so
// C.WAD is left out.
TEST(LaunchRules, FileListAndProgram) {
    struct Case {
        Words arguments;
        Words files;
    };
    const Case cases[] = {
        {{"-SKILL", "4", "-FILE", "A.WAD", "B.WAD"}, {"A.WAD", "B.WAD"}},
        {{"-file", "A.WAD", "-FAST", "B.WAD"}, {"A.WAD"}},
        {{"-FILE", ".\\-DASH.WAD", "@AT.WAD", "-FILE", "C.WAD"}, {".\\-DASH.WAD", "@AT.WAD"}},
        {{"-FILE"}, {}},
        {{"-SKILL", "4"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(launch::rules::fileList(c.arguments), c.files);
    }
    // The program name is the first word without a leading @, directory or extension, in upper
    // case; a blank line gives an empty name.
    EXPECT_EQ(launch::rules::programOf("DOOM @C:\\START.OPT"), "DOOM");
    EXPECT_EQ(launch::rules::programOf(" C:\\GAMES\\doom2.exe -SKILL 2"), "DOOM2");
    EXPECT_EQ(launch::rules::programOf("@sersetup.com"), "SERSETUP");
    EXPECT_EQ(launch::rules::programOf("   "), "");
}

// A tree with C: and D:, started in C:\TOOLS.
class AsRunTree : public testing::Test {
  protected:
    // C: and D: both get a \DOOM, so a "CD \DOOM" succeeds on either drive and the expected
    // directory shows which one was current.
    void SetUp() override {
        tree.mount('D');
        tree.makeDirectory("c/DOOM/WADS");
        tree.makeDirectory("d/DOOM");
        tree.startIn("c/TOOLS");
    }
    // An empty opt writes no START.OPT at all, which is how the command-line form is set up.
    void writeLaunch(const std::string& bat, const std::string& opt = {}) {
        tree.write("c/TOOLS/START.BAT", bat);
        if (!opt.empty()) {
            tree.write("c/TOOLS/START.OPT", opt);
        }
    }
    // Members are built in this order and destroyed in reverse, so the tree still stands when run
    // is torn down.
    testsupport::DosTree tree;
    testsupport::InProcess run;
};

// "CD \DOOM" names no drive, so it acts on D:, chosen one line earlier. The short name stands on
// the command line because the '~' would cut it in two inside START.OPT. A.WAD is never written to
// the tree: the file list is taken from the words, without a check that the files exist.
TEST_F(AsRunTree, ResponseFileFormOnAnotherDrive) {
    tree.write("c/WADS/LONG NAME.WAD", "");
    writeLaunch("@ECHO OFF\r\nD:\r\nCD \\DOOM\r\n"
                "ECHO.| DOOM @C:\\TOOLS\\START.OPT C:\\WADS\\LONGNA~1.WAD\r\nC:\r\nCD \\TOOLS\r\n",
                "-SKILL\r\n5\r\n-FAST\r\n-WARP\r\n1\r\n4\r\n-FILE\r\nC:\\WADS\\A.WAD\r\n");
    const launch::LaunchAsRun launch = launch::readLaunchAsRun();
    EXPECT_EQ(launch.batchFile, "C:\\TOOLS\\START.BAT");
    EXPECT_EQ(launch.batchLines.size(), 6u);
    // Counted from 0: @ECHO OFF, D:, CD \DOOM, then the pipe line.
    EXPECT_EQ(launch.programLine, 3u);
    EXPECT_EQ(launch.program, "DOOM");
    EXPECT_EQ(launch.doomDirectory, "D:\\DOOM");
    EXPECT_EQ(launch.responseFile, "C:\\TOOLS\\START.OPT");
    EXPECT_EQ(launch.arguments, (Words{"-SKILL", "5", "-FAST", "-WARP", "1", "4", "-FILE",
                                       "C:\\WADS\\A.WAD", "C:\\WADS\\LONGNA~1.WAD"}));
    EXPECT_EQ(launch.files, (Words{"C:\\WADS\\A.WAD", "C:\\WADS\\LONGNA~1.WAD"}));
    // unknownLine counts from 1, so 0 is free to mean that no such line was met.
    EXPECT_EQ(launch.unknownLine, 0);
    // The DOS layer stands where DOOM starts: D:\DOOM, and C: in its own current directory.
    EXPECT_EQ(platform::currentDirectory(), "D:\\DOOM");
    // "C:START.BAT" has no backslash after the colon, so it resolves against the current directory
    // of C:. That is still C:\TOOLS, as the lines after the program line are not followed.
    EXPECT_EQ(platform::hostPathOf("C:START.BAT"), tree.path("c/TOOLS/START.BAT"));
}

// The blank line and the remarks count as lines but not as unknown ones, and "cd\DOOM" works
// without a blank.
TEST_F(AsRunTree, CommandLineFormWithPercentAndHandEditedLines) {
    writeLaunch("rem written by hand\r\n@echo off\r\n:: a note\r\n\r\ncd\\DOOM\r\n"
                "SET BLASTER=A220\r\n"
                "DOOM -SKILL 4 -FILE WADS\\100%%.WAD .\\-DASH.WAD\r\ncd \\TOOLS");
    const launch::LaunchAsRun launch = launch::readLaunchAsRun();
    EXPECT_EQ(launch.program, "DOOM");
    // Index 6 is the seventh line, DOOM; the 6 of unknownLine below counts from 1 and means the
    // SET line before it.
    EXPECT_EQ(launch.programLine, 6u);
    EXPECT_EQ(launch.doomDirectory, "C:\\DOOM");
    EXPECT_EQ(launch.responseFile, "");
    EXPECT_EQ(launch.arguments, (Words{"-SKILL", "4", "-FILE", "WADS\\100%.WAD", ".\\-DASH.WAD"}));
    EXPECT_EQ(launch.unknownLine, 6); // SET, a line only a DOS shell runs
    // The last line has no line end and is still kept.
    EXPECT_EQ(launch.batchLines.back(), "cd \\TOOLS");
}

TEST_F(AsRunTree, ALaunchProgramRunWithoutThePipeIsTheProgramLine) {
    struct Case {
        const char* bat;
        const char* program;
        std::size_t programLine;
        int unknownLine;
    };
    const Case cases[] = {
        {"CD \\DOOM\r\nDOOM2 -FILE WADS\\A.WAD\r\n", "DOOM2", 1, 0},
        {"SETUP\r\nc:\\doom\\ipxsetup.exe -NODES 3\r\n", "IPXSETUP", 1, 1},
        {"DOOM3 -FAST\r\nsersetup -COM2\r\n", "SERSETUP", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bat);
        tree.write("c/TOOLS/START.BAT", c.bat);
        // Reading a launch moves the current directory, and the first case ends in C:\DOOM, so
        // each case goes back to C:\TOOLS first. Drive 3 is C:.
        platform::selectDrive(3);
        ASSERT_TRUE(platform::changeDirectory("C:\\TOOLS"));
        const launch::LaunchAsRun launch = launch::readLaunchAsRun();
        EXPECT_EQ(launch.program, c.program);
        EXPECT_EQ(launch.programLine, c.programLine);
        EXPECT_EQ(launch.unknownLine, c.unknownLine);
    }
}

// Each fault ends the run with exit code 1 and a single message. A pipe with nothing after it
// gives an empty command, which counts as no program and so shares the message of a batch file
// without a program line.
TEST_F(AsRunTree, FaultsEndTheRunWithOneLine) {
    struct Case {
        const char* name;
        const char* bat;
        const char* opt;
        const char* error;
    };
    const Case cases[] = {
        {"response file not there", "ECHO.| DOOM @C:\\TOOLS\\START.OPT\r\n", nullptr,
         "kestrel-play: C:\\TOOLS\\START.OPT, a file of the launch, is not there\n"},
        {"directory not there", "CD \\NODOOM\r\nECHO.| DOOM -FAST\r\n", nullptr,
         "kestrel-play: C:\\TOOLS\\START.BAT changes to \\NODOOM, which is not there\n"},
        {"drive not mapped", "E:\r\nECHO.| DOOM -FAST\r\n", nullptr,
         "kestrel-play: C:\\TOOLS\\START.BAT changes to drive E:, which the drive table does "
         "not map\n"},
        {"no program line", "@ECHO OFF\r\nCD \\DOOM\r\nECHO done\r\n", nullptr,
         "kestrel-play: C:\\TOOLS\\START.BAT starts no program (no \"ECHO.| DOOM\" line)\n"},
        {"a pipe with nothing after it", "ECHO.|\r\n", nullptr,
         "kestrel-play: C:\\TOOLS\\START.BAT starts no program (no \"ECHO.| DOOM\" line)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.write("c/TOOLS/START.BAT", c.bat);
        // Cleared so that the comparison sees the message of this case alone.
        run.error.clear();
        platform::selectDrive(3);
        ASSERT_TRUE(platform::changeDirectory("C:\\TOOLS"));
        // exitCodeOf turns the end of the run into a value, so the loop can go on to the next
        // case.
        EXPECT_EQ(testsupport::exitCodeOf([] { launch::readLaunchAsRun(); }), 1);
        EXPECT_EQ(run.error, c.error);
    }
    // The loop leaves its last START.BAT behind, so it is removed to reach the fault of a missing
    // batch file. That last case changes no directory, so C:\TOOLS is still current here.
    std::filesystem::remove(tree.path("c/TOOLS/START.BAT"));
    run.error.clear();
    EXPECT_EQ(testsupport::exitCodeOf([] { launch::readLaunchAsRun(); }), 1);
    EXPECT_EQ(run.error,
              "kestrel-play: C:\\TOOLS\\START.BAT, a file of the launch, is not there\n");
}

} // namespace
