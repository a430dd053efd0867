// Whole runs of the program through its stages.
#include <gtest/gtest.h>

#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using testsupport::DosTree;
using testsupport::runProgram;

// Checks which configuration file a command line selects and how a run ends when the named one is
// missing. Every run gets its own tree and stops with exit code 1 at the configuration, so no WAD
// files are needed.
TEST(MainFlow, AcceptedCommandLinesReadTheConfigurationTheyName) {
    // Each configuration holds one unknown keyword, so the message names the file that was read.
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Without a + argument KESTREL.CFG is read; with two, the later one wins, so +a.cfg +b.cfg
    // reports BKEY.
    const Case cases[] = {
        {{"/r"}, "ERROR - Unknown keyword DEFAULTKEY in configuration file\n"},
        {{"-R"}, "ERROR - Unknown keyword DEFAULTKEY in configuration file\n"},
        {{"+x.cfg"}, "ERROR - Unknown keyword XKEY in configuration file\n"},
        {{"/R", "+x.cfg"}, "ERROR - Unknown keyword XKEY in configuration file\n"},
        {{"+a.cfg", "+b.cfg"}, "ERROR - Unknown keyword BKEY in configuration file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        DosTree tree;
        // All four files exist in every case, so a wrong choice shows as another keyword. Their
        // upper-case names must match lower-case arguments such as +x.cfg.
        tree.write("c/GAMES/KESTREL.CFG", "DEFAULTKEY\n");
        tree.write("c/GAMES/X.CFG", "XKEY\n");
        tree.write("c/GAMES/A.CFG", "AKEY\n");
        tree.write("c/GAMES/B.CFG", "BKEY\n");
        tree.startIn("c/GAMES");
        const auto result = runProgram(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(MainFlow, ANamedConfigurationThatIsMissingEndsTheRun) {
    // A bare + passes as an argument and fails as a missing file, without the usage text.
    for (const char* argument : {"+", "+MISSING.CFG"}) {
        SCOPED_TRACE(argument);
        DosTree tree;
        tree.startIn("c/GAMES");
        const auto result = runProgram({argument});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, "ERROR - configuration file not found\n");
        EXPECT_FALSE(tree.exists("c/GAMES/START.BAT"));
    }
}

} // namespace
