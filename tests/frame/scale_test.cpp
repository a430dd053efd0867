// Whole runs at the program's limits: a full catalogue of 1000 WAD files, 400 WAD directories,
// a WAD of 65,536 lumps, directory paths of 129 characters, and a configuration file of 10 MB.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

using testsupport::DosTree;
using testsupport::MemoryDisplay;
using testsupport::RunResult;
using testsupport::ScriptedInput;
namespace key = testsupport::key;

const char* const Searching = "Searching for WAD files ...\n";
const char* const Writing = "Writing WADINFOFILE ...\n";

// A keyboard run from C:\GAMES: the keys, then Enter. The screen is left in display.
RunResult runWithKeys(const DosTree& tree, MemoryDisplay& display,
                      const std::vector<std::uint16_t>& keys,
                      const std::vector<std::string>& arguments = {}) {
    tree.startIn("c/GAMES");
    ScriptedInput input(false);
    for (const std::uint16_t keyWord : keys) {
        input.press(keyWord);
    }
    input.press(key::Enter);
    return testsupport::runProgram(arguments, &display, &input);
}

std::string numbered(const char* format, int number) {
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

int lineCount(const std::string& text) {
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

TEST(Scale, AThousandWadFilesFillTheCatalogueAndTheNextOneIsLeftOutSilently) {
    DosTree tree;
    tree.write("c/GAMES/KESTREL.CFG", "WADDIR C:\\WADS\n");
    const std::string wad = testsupport::wadBytes("E1M1 THINGS");
    for (int n = 1; n <= 1001; ++n) {
        tree.write(numbered("c/WADS/W%04d.WAD", n), wad);
    }
    MemoryDisplay display;
    RunResult result = runWithKeys(tree, display, {});
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.output,
              std::string(Searching) + Writing +
                  "Launch written to C:\\GAMES\\START.BAT\n"
                  "Play it: kestrel-play (any DOSBox or a port), or START in DOS or DOSBox-X.\n");
    const std::string info = tree.read("c/GAMES/WADS.DSC");
    EXPECT_EQ(lineCount(info), 1000);
    EXPECT_NE(info.find("0 \\WADS W1000.WAD E1M1"), std::string::npos);
    EXPECT_EQ(info.find("W1001.WAD"), std::string::npos);

    // Built from a WAD info file of 1001 lines, the catalogue also stops at 1000. Its last page,
    // the 19th, holds entries 973 to 1000; PgDn there rings the bell.
    tree.write("c/GAMES/WADS.DSC", info + "0 \\WADS W1001.WAD E1M1            \r\n");
    tree.write("c/GAMES/KESTREL.CFG", "WADDIR C:\\WADS\nNOSEARCH\n");
    const std::vector<std::uint16_t> pages(19, key::PgDn);
    MemoryDisplay last;
    result = runWithKeys(tree, last, pages);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output,
              "\a"
              "Launch written to C:\\GAMES\\START.BAT\n"
              "Play it: kestrel-play (any DOSBox or a port), or START in DOS or DOSBox-X.\n");
    EXPECT_EQ(last.textAt(13, 1, 8), "W0973   ");
    EXPECT_EQ(last.textAt(22, 28, 8), "W1000   "); // slot 28
    EXPECT_EQ(last.textAt(23, 28, 25), std::string(25, ' '));
}

TEST(Scale, FourHundredWadDirectoriesAreSearchedAndOneMoreEndsTheRun) {
    struct Case {
        int subdirectories; // below the one configured /S directory
        int exitCode;
        const char* error;
    };
    const Case cases[] = {
        {399, 0, ""},
        {400, 1, "ERROR - Too many WADDIR entries, max is 400\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subdirectories);
        DosTree tree;
        tree.write("c/GAMES/KESTREL.CFG", "WADDIR C:\\TREE /S\n");
        for (int n = 1; n <= c.subdirectories; ++n) {
            tree.makeDirectory(numbered("c/TREE/D%03d", n));
        }
        testsupport::writeWad(tree.path(numbered("c/TREE/D%03d/LAST.WAD", c.subdirectories)),
                              "E3M9");
        MemoryDisplay display;
        const RunResult result = runWithKeys(tree, display, {key::Space});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.error, c.error);
        if (c.exitCode == 0) {
            // The last directory of the list was searched: its file was found and started.
            EXPECT_EQ(tree.read("c/GAMES/START.BAT"),
                      "@ECHO OFF\r\nECHO.| DOOM -FILE " +
                          numbered("\\TREE\\D%03d\\LAST.WAD", c.subdirectories) + "\r\n");
        } else {
            EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
            EXPECT_FALSE(tree.exists("c/GAMES/WADS.DSC"));
        }
    }
}

TEST(Scale, AWadOf65536LumpsIsAnalysedWhole) {
    struct Case {
        const char* name;
        const char* description;
        int exitCode;
        const char* result; // the info file's line, or the message
    };
    // The count 65,536 does not fit 16 bits: a reader that cut it would see no lump at all.
    const Case cases[] = {
        {"maps at the first and the last lump", "E1M1 THINGS*65533 DSPISTOL E3M9", 0,
         "0 \\WADS HUGE.WAD E1M1E3M9  s     \r\n"},
        {"a directory one entry short of its count", "--count=65536 E1M1 THINGS*65533 DSPISTOL", 1,
         "ERROR - Error reading file HUGE.WAD\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        tree.write("c/GAMES/KESTREL.CFG", "WADDIR C:\\WADS\n");
        testsupport::writeWad(tree.path("c/WADS/HUGE.WAD"), c.description);
        MemoryDisplay display;
        const RunResult result = runWithKeys(tree, display, {});
        EXPECT_EQ(result.exitCode, c.exitCode);
        if (c.exitCode == 0) {
            EXPECT_EQ(result.error, "");
            EXPECT_EQ(tree.read("c/GAMES/WADS.DSC"), c.result);
        } else {
            EXPECT_EQ(result.error, c.result);
        }
    }
}

// "\" and the names, each of eight letters: "\ABCDEFGH\ABCDEFGH".
std::string chainOf(int levels) {
    std::string path;
    for (int i = 0; i < levels; ++i) {
        path += "\\ABCDEFGH";
    }
    return path;
}

// The same chain as host folders below the given host folder.
std::string hostChainOf(const std::string& top, int levels) {
    std::string path = top;
    for (int i = 0; i < levels; ++i) {
        path += "/ABCDEFGH";
    }
    return path;
}

TEST(Scale, ASubdirectoryPathOfMoreThan129CharactersIsNotSearched) {
    // \PP and 14 names of 9 characters make 129; \PPP and the same names make 130.
    const std::string deep129 = "\\PP" + chainOf(14);
    const std::string deep130 = "\\PPP" + chainOf(14);
    ASSERT_EQ(deep129.size(), 129u);
    ASSERT_EQ(deep130.size(), 130u);
    DosTree tree;
    tree.write("c/GAMES/KESTREL.CFG", "DOOMVERSION 1.666\nWADDIR C:\\PP /S C:\\PPP /S\n");
    testsupport::writeWad(tree.path(hostChainOf("c/PP", 14) + "/AT129.WAD"), "E1M1");
    testsupport::writeWad(tree.path(hostChainOf("c/PPP", 13) + "/AT121.WAD"), "E1M2");
    testsupport::writeWad(tree.path(hostChainOf("c/PPP", 14) + "/AT130.WAD"), "E1M3");
    MemoryDisplay display;
    RunResult result = runWithKeys(tree, display, {});
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.error, "");
    // Breadth first: the 13th level of \PPP comes before the 14th of \PP.
    EXPECT_EQ(tree.read("c/GAMES/WADS.DSC"), "0 \\PPP" + chainOf(13) +
                                                 " AT121.WAD E1M2            \r\n0 " + deep129 +
                                                 " AT129.WAD E1M1            \r\n");

    // The 129-character directory comes back from the info file into the list; its file's path
    // is longer than DOS opens, so the start shows the limit's dialog, writes nothing, and the
    // menu goes on (a key closes the dialog, Esc aborts).
    const std::string firstOpt = tree.read("c/GAMES/START.OPT");
    MemoryDisplay again;
    result = runWithKeys(tree, again, {key::Down, key::Space, key::Enter, key::of('X'), key::Esc});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "Program aborted - Thank you for using DOOM Kestrel\n");
    EXPECT_EQ(again.textAt(14, 1, 25), "AT129     E1M1           ");
    EXPECT_EQ(tree.read("c/GAMES/START.OPT"), firstOpt) << "the first run's, untouched";
}

TEST(Scale, AnInfoFileDirectoryWordOfMoreThan129CharactersIsSkipped) {
    const std::string word129 = "\\WADS" + std::string(124, 'X');
    const std::string word130 = word129 + "X";
    DosTree tree;
    tree.write("c/GAMES/KESTREL.CFG", "DOOMVERSION 1.666\nNOSEARCH\n");
    tree.write("c/GAMES/WADS.DSC", "0 " + word130 + " LONGER.WAD E1M2            \r\n0 " + word129 +
                                       " LONG.WAD E1M1            \r\n");
    // The file is on no disk: the start shows the dialog of a marked file that is not there,
    // writes nothing, and the menu goes on (a key closes the dialog, Esc aborts).
    MemoryDisplay display;
    const RunResult result =
        runWithKeys(tree, display, {key::Space, key::Enter, key::of('X'), key::Esc});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "Program aborted - Thank you for using DOOM Kestrel\n");
    EXPECT_EQ(display.textAt(13, 1, 25), "LONG      E1M1           ");
    EXPECT_EQ(display.textAt(14, 1, 25), std::string(25, ' '));
    EXPECT_FALSE(tree.exists("c/GAMES/START.OPT"));
}

TEST(Scale, ATenMegabyteConfigurationFileOfCommentsIsRead) {
    // Lines of 100 characters, and every thousandth a comment far longer than any token.
    std::string comments;
    comments.reserve(10'600'000);
    const std::string line = "# " + std::string(97, 'c') + "\n";
    const std::string longLine = "#" + std::string(5000, 'L') + "\n";
    for (int n = 0; comments.size() < 10'000'000; ++n) {
        comments += n % 1000 == 999 ? longLine : line;
    }
    struct Case {
        const char* name;
        const char* tail;
        const char* batch;
    };
    const Case cases[] = {
        {"comments only: every default is in force", "", "@ECHO OFF\r\nECHO.| DOOM\r\n"},
        {"a keyword after the comments is read", "SETSKILL 2",
         "@ECHO OFF\r\nECHO.| DOOM -SKILL 2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosTree tree;
        tree.write("c/GAMES/KESTREL.CFG", comments + c.tail);
        // The default WAD directory is DOOM's, here the start directory.
        testsupport::writeWad(tree.path("c/GAMES/MINE.WAD"), "E1M1");
        MemoryDisplay display;
        const RunResult result = runWithKeys(tree, display, {});
        ASSERT_EQ(result.exitCode, 0) << result.error;
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(tree.read("c/GAMES/START.BAT"), c.batch);
        EXPECT_EQ(tree.read("c/GAMES/WADS.DSC"), "0 . MINE.WAD E1M1            \r\n");
    }
}

} // namespace
