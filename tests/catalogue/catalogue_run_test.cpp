// Whole runs through the catalogue stage: standard output, the WAD info file, START.BAT with the
// AUTOINCLUDE files, and the exit codes.
#include <gtest/gtest.h>

#include <string>

#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

using testsupport::DosTree;
using testsupport::RunResult;

const char* const Searching = "Searching for WAD files ...\n";
const char* const Writing = "Writing WADINFOFILE ...\n";
const char* const Launched =
    "Launch written to C:\\GAMES\\START.BAT\n"
    "Play it: kestrel-play (any DOSBox or a port), or START in DOS or DOSBox-X.\n";

class CatalogueRun : public ::testing::Test {
  protected:
    DosTree tree;

    void SetUp() override {
        tree.mount('D');
        tree.makeDirectory("c/GAMES");
        wad("c/WADS/ZED.WAD", "E1M1 THINGS:10 LINEDEFS:14 E1M2 THINGS:10");
        wad("c/WADS/A.WAD", "PLAYPAL:768 S_START@0 TROOA1:10 S_END@0");
        wad("c/WADS/SUB/B.WAD", "DSPISTOL:10");
    }
    void wad(const std::string& relative, const std::string& description) {
        testsupport::writeWad(tree.path(relative), description);
    }
    void config(const std::string& text) { tree.write("c/GAMES/KESTREL.CFG", text); }
    std::string infoFile() const { return tree.read("c/GAMES/WADS.DSC"); }
    std::string startBat() const { return tree.read("c/GAMES/START.BAT"); }

    // A run that starts DOOM at once with Enter (and, when the start is refused, the keys after
    // it).
    RunResult run(const std::vector<std::string>& arguments = {},
                  const std::vector<std::uint16_t>& afterStart = {}) {
        tree.startIn("c/GAMES");
        testsupport::MemoryDisplay display;
        testsupport::ScriptedInput input;
        input.press(testsupport::key::Enter);
        for (const std::uint16_t key : afterStart) {
            input.press(key);
        }
        return testsupport::runProgram(arguments, &display, &input);
    }
};

const std::string FullInfoFile = "0 \\WADS A.WAD -         cp    \r\n"
                                 "0 \\WADS ZED.WAD E1M1-2          \r\n"
                                 "0 \\WADS\\SUB B.WAD sounds          \r\n";

TEST_F(CatalogueRun, AMissingInfoFileIsRebuiltAndAutoIncludesReachTheLaunchScript) {
    config("WADDIR \\WADS /S\nAUTOINCLUDE \\WADS\\SUB\\B.WAD \\WADS\\ZED.WAD\n");
    const RunResult result = run();
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output, std::string(Searching) + Writing + Launched);
    EXPECT_EQ(infoFile(), FullInfoFile);
    EXPECT_NE(startBat().find("-FILE \\WADS\\ZED.WAD \\WADS\\SUB\\B.WAD\r\n"), std::string::npos)
        << startBat();
}

TEST_F(CatalogueRun, ALaterRunTakesTheTextsWithoutAnalysing) {
    config("WADDIR \\WADS /S\n");
    ASSERT_EQ(run().exitCode, 0);
    // Unreadable now: a run that analysed it would end with a message.
    wad("c/WADS/ZED.WAD", "--magic=JUNK");
    wad("c/WADS/NEW.WAD", "E3M3");
    const RunResult result = run();
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output, std::string(Searching) + Launched);
    EXPECT_EQ(infoFile(), FullInfoFile);

    // A rebuild now meets the damaged file; the info file stays as it was.
    const RunResult rebuild = run({"/R"});
    EXPECT_EQ(rebuild.exitCode, 1);
    EXPECT_EQ(rebuild.error, "ERROR - File ZED.WAD is not a WAD file\n");
    EXPECT_EQ(infoFile(), FullInfoFile);
}

TEST_F(CatalogueRun, NosearchTakesTheCatalogueFromTheInfoFileUnlessRebuilding) {
    config("WADDIR \\WADS /S\nNOSEARCH\nAUTOINCLUDE \\WADS\\GONE.WAD\n");
    tree.write("c/GAMES/WADS.DSC", "0 \\WADS GONE.WAD E1M1\r\n0 \\WADS A.WAD c\r\n");
    // GONE.WAD comes from the info file and is marked: the start finds it on no disk and shows
    // its dialog instead of writing the launch; a key closes it, Esc aborts.
    RunResult result = run({}, {testsupport::key::of('X'), testsupport::key::Esc});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "Program aborted - Thank you for using DOOM Kestrel\n");
    EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));

    result = run({"-r"});
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(result.output, std::string(Searching) + Writing + Launched);
    EXPECT_EQ(infoFile(), FullInfoFile);
    EXPECT_EQ(startBat().find("-FILE"), std::string::npos) << startBat();
}

TEST_F(CatalogueRun, AnEmptyCatalogueDeletesTheInfoFileSoTheNextRunRebuilds) {
    config("WADDIR \\EMPTY\nNOSEARCH\n");
    tree.makeDirectory("c/EMPTY");
    tree.write("c/GAMES/WADS.DSC", "");
    RunResult result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "No WAD files found!\n");
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(tree.exists("c/GAMES/WADS.DSC"));

    result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "No WAD files found!\n");
    EXPECT_EQ(result.output, std::string(Searching) + Writing);
    EXPECT_FALSE(tree.exists("c/GAMES/WADS.DSC"));
    EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
}

TEST_F(CatalogueRun, DoomWadInTheCurrentDirectoryIsNeitherListedNorIncluded) {
    config("WADDIR .\nAUTOINCLUDE DOOM.WAD MINE.WAD\n");
    wad("c/GAMES/DOOM.WAD", "--iwad E1M1");
    wad("c/GAMES/MINE.WAD", "E1M9");
    const RunResult result = run();
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_EQ(infoFile(), "0 . MINE.WAD E1M9            \r\n");
    EXPECT_NE(startBat().find("-FILE MINE.WAD\r\n"), std::string::npos) << startBat();
}

TEST_F(CatalogueRun, TheInfoFileLiesInTheStartDirectoryWhateverDoomDirSays) {
    tree.makeDirectory("d/DOOM");
    config("DOOMDIR D:\\DOOM\nWADDIR C:\\WADS\\SUB\n");
    const RunResult result = run();
    ASSERT_EQ(result.exitCode, 0) << result.error;
    // C: is the start drive, so the record says drive 0.
    EXPECT_EQ(infoFile(), "0 \\WADS\\SUB B.WAD sounds          \r\n");
    EXPECT_FALSE(tree.exists("d/DOOM/WADS.DSC"));
}

} // namespace
