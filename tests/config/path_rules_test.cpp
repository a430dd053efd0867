// The path rules: accepted forms and their 8.3 cut, and the two faults with their texts.
#include <gtest/gtest.h>

#include <string>

#include "config/path_rules.h"
#include "support/dos_tree.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

using testsupport::exitCodeOf;
using testsupport::InProcess;

struct Case {
    std::string input;
    std::string expected; // the result, or the message on standard error
};

// The tables write the backslash as '|', which the rules do not otherwise look at.
std::string bs(std::string text) {
    for (char& c : text) {
        if (c == '|') {
            c = '\\';
        }
    }
    return text;
}

TEST(PathRules, AcceptedTextsComeBackInTheirShortForm) {
    const Case cases[] = {
        {bs("C:|DOOM|WADS"), bs("C:|DOOM|WADS")},
        {bs("..|WADS"), bs("..|WADS")},
        {bs(".|WADS"), bs(".|WADS")},
        {"WADS", "WADS"},
        {"C:WADS", "C:WADS"},
        {bs("c:|doom"), bs("c:|doom")}, // the case is the caller's business
        {bs("C:|LONGDIRECTORY|MYLEVELS.WADFILE"), bs("C:|LONGDIRE|MYLEVELS.WAD")},
        {"ABCDEFGHIJ", "ABCDEFGH"},
        {"AB.CDEFG", "AB.CDE"},
        {bs("ABCDEFGHIJ.WADX|X"), bs("ABCDEFGH.WAD|X")},
        {bs("WADS|"), "WADS"},
        {bs("C:|X|"), bs("C:|X")},
        {bs("|"), bs("|")},
        {bs("||"), bs("|")},
        {"C:", "C:"},
        {bs("c:|"), bs("c:|")},
        {bs("C:||"), bs("C:|")},
        {bs("X||Y"), bs("X||Y")},
        {bs("|DOOM"), bs("|DOOM")},
        {"FOO.", "FOO."},
        {".WAD", ".WAD"},
        {bs("..|..|A"), bs("..|..|A")},
        {"*.W?D", "*.W?D"},
        {"\x80\xFF.\xE9", "\x80\xFF.\xE9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        InProcess run;
        EXPECT_EQ(config::normalisePath(c.input), c.expected);
        EXPECT_EQ(run.error, "");
    }
}

TEST(PathRules, DriveAndNameFaultsEndTheRunWithTheirTexts) {
    const Case cases[] = {
        {bs("1:|X"), "ERROR - Invalid drivename 1:\n"},
        {"DOOM:X", "ERROR - Invalid drivename DOOM:\n"},
        {bs("|X:Y"), bs("ERROR - Invalid drivename |X:\n")},
        {":", "ERROR - Invalid drivename :\n"},
        {"A(B:C", "ERROR - Invalid drivename A(B:\n"},
        {bs("C:|A:B"), bs("\nERROR - Invalid name C:|A:B\n")},
        {"MY(WAD).WAD", "\nERROR - Invalid name MY(WAD).WAD\n"},
        {"A.B.C", "\nERROR - Invalid name A.B.C\n"},
        {"...", "\nERROR - Invalid name ...\n"},
        {"A..", "\nERROR - Invalid name A..\n"},
        {"C:/DOOM", "\nERROR - Invalid name C:/DOOM\n"},
        {"A'B", "\nERROR - Invalid name A'B\n"},
        {"A,B", "\nERROR - Invalid name A,B\n"},
        {"A;B", "\nERROR - Invalid name A;B\n"},
        {"A=B", "\nERROR - Invalid name A=B\n"},
        {"[AB]", "\nERROR - Invalid name [AB]\n"},
        {"AB)", "\nERROR - Invalid name AB)\n"},
        // The first fault in the text wins: the bad component before the bad colon.
        {bs("X(|Y:Z"), bs("\nERROR - Invalid name X(|Y:Z\n")},
        // A fault past the 8.3 cut still counts.
        {"ABCDEFGHIJ(", "\nERROR - Invalid name ABCDEFGHIJ(\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        InProcess run;
        EXPECT_EQ(exitCodeOf([&] { config::normalisePath(c.input); }), 1);
        EXPECT_EQ(run.error, c.expected);
        EXPECT_EQ(run.output, "");
    }
}

// A batch line would take '<' and '>' for redirections, '|' for a pipe and '"' for a quotation;
// control characters have no place in a DOS name. Each is a name fault wherever it stands.
TEST(PathRules, BatchAndControlCharactersAreNameFaults) {
    const std::string texts[] = {
        "C:\\X>\\Y",
        "C:\\X|Y",
        "C:\\X<Y",
        "C:\\\"X\"",
        "X>",
        "C:\\WADS\\A>B.WAD",
        std::string("A\x01"
                    "B"),
        "A\x1F",
        "A\x7F",
        "\tA",
        std::string("A\0B", 3),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        InProcess run;
        EXPECT_EQ(exitCodeOf([&] { config::normalisePath(text); }), 1);
        // The message's text ends where a zero byte stands.
        EXPECT_EQ(run.error, "\nERROR - Invalid name " + std::string(text.c_str()) + "\n");
    }
}

// From the configuration file to the end of the run: the message, and no START file written.
TEST(PathRules, ABatchCharacterInAConfigurationPathEndsTheRunWithNothingWritten) {
    const std::string paths[] = {
        "DOOMDIR C:\\X>\\Y", "DOOMDIR C:\\X|Y",
        "DOOMDIR C:\\X<Y",   "DOOMDIR C:\\\"X\"",
        "WADDIR C:\\W>X",    "AUTOINCLUDE C:\\A|B.WAD",
        "WADINFOFILE A>B",   std::string("WADDIR A\0B", 10),
    };
    for (const std::string& line : paths) {
        SCOPED_TRACE(line);
        testsupport::DosTree tree;
        testsupport::writeWad(tree.path("c/GAMES/MINE.WAD"), "E1M1");
        tree.write("c/X/Y", "untouched");
        tree.write("c/GAMES/KESTREL.CFG", line + "\n");
        tree.startIn("c/GAMES");
        testsupport::ScriptedInput input;
        input.press(testsupport::key::Enter);
        const testsupport::RunResult result = testsupport::runProgram({}, nullptr, &input);
        EXPECT_EQ(result.exitCode, 1);
        const std::string word = line.substr(line.find(' ') + 1);
        EXPECT_EQ(result.error, "\nERROR - Invalid name " + std::string(word.c_str()) + "\n");
        EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
        EXPECT_FALSE(tree.exists("c/GAMES/START.OPT"));
        EXPECT_EQ(tree.read("c/X/Y"), "untouched");
    }
}

} // namespace
