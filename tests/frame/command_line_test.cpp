// The command line: accepted forms and the usage error.
#include <gtest/gtest.h>

#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using testsupport::DosTree;
using testsupport::runProgram;

// Runs the program on each rejected argument list in a fresh, empty start directory and expects
// exit code 1, the usage text as the only message and no file left behind.
TEST(CommandLine, BadArgumentsEndWithTheUsageTextAndWriteNothing) {
    // No A.CFG exists, yet the repeated /R must give the usage text, so arguments are judged
    // before any configuration is opened.
    const std::vector<std::vector<std::string>> cases = {
        {"/X"}, {"R"}, {"a", "b", "c"}, {"/R", "+a.cfg", "/R"}, {""},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.empty() ? "" : arguments[0]);
        DosTree tree;
        tree.startIn("c/GAMES");
        const auto result = runProgram(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, "Usage: KESTREL [/R] [+config]\n");
        EXPECT_EQ(result.output, "");
        EXPECT_TRUE(std::filesystem::is_empty(tree.path("c/GAMES")));
    }
}

} // namespace
