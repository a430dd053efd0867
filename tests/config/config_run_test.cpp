// A whole run: what the configuration file says reaches the launch script.
#include <gtest/gtest.h>

#include <string>

#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

using testsupport::DosTree;
using testsupport::runProgram;

TEST(ConfigRun, ANamedFileSetsTheLaunchChoices) {
    DosTree tree;
    testsupport::writeWad(tree.path("c/GAMES/WADS/MYMAP.WAD"), "E1M1 THINGS:10");
    // The path WADS is relative to the start directory, which is where the WAD above was written.
    tree.write("c/GAMES/MY.CFG", "SETSKILL 4\nWADDIR WADS\nADDSWITCHES -nosound");
    tree.startIn("c/GAMES");
    testsupport::MemoryDisplay display;
    testsupport::ScriptedInput input;
    // The key is queued before the run because runProgram comes back only with the finished
    // result; Enter launches from the menu.
    input.press(testsupport::key::Enter);
    const auto result = runProgram({"+MY.CFG"}, &display, &input);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    const std::string script = tree.read("c/GAMES/START.BAT");
    EXPECT_NE(script.find("-SKILL 4"), std::string::npos) << script;
    // The file's lower-case -nosound reaches the script in upper case.
    EXPECT_NE(script.find("-NOSOUND"), std::string::npos) << script;
}

} // namespace
