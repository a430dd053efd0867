// Whole runs of the program through its stages.
#include <gtest/gtest.h>

#include "support/dos_tree.h"
#include "support/program_run.h"

namespace {

using testsupport::DosTree;
using testsupport::runProgram;

TEST(MainFlow, AcceptedCommandLinesGetPastTheUsageCheck) {
    const std::vector<std::vector<std::string>> cases = {
        {"/r"}, {"-R"}, {"+x.cfg"}, {"/R", "+x.cfg"}, {"+a.cfg", "+b.cfg"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments[0]);
        DosTree tree;
        tree.startIn("c/GAMES");
        const auto result = runProgram(arguments);
        EXPECT_EQ(result.error.find("Usage"), std::string::npos) << result.error;
    }
}

TEST(MainFlow, ANamedConfigurationThatIsMissingEndsTheRun) {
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
