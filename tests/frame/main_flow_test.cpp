// Whole runs of the program through its stages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/dos_tree.h"
#include "support/memory_display.h"
#include "support/program_run.h"
#include "support/scripted_input.h"
#include "support/wad_builder.h"

namespace {

using testsupport::DosTree;
using testsupport::runProgram;

// The tree holds four configurations, so a run that reads the wrong one still fails, but with
// another keyword in its message. A switch alone leaves KESTREL.CFG in force. Of two + arguments
// the last must win: "+a.cfg" "+b.cfg" has to report BKEY. The lower-case arguments must also find
// the upper-case names on the disk.
TEST(MainFlow, AcceptedCommandLinesReadTheConfigurationTheyName) {
    // Each configuration holds one unknown keyword, so the message names the file that was read.
    struct Case {
        // Never empty: the trace below takes the first argument as the case's name.
        std::vector<std::string> arguments;
        const char* error;
    };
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
        tree.write("c/GAMES/KESTREL.CFG", "DEFAULTKEY\n");
        tree.write("c/GAMES/X.CFG", "XKEY\n");
        tree.write("c/GAMES/A.CFG", "AKEY\n");
        tree.write("c/GAMES/B.CFG", "BKEY\n");
        tree.startIn("c/GAMES");
        // No display or input is passed, as the run has to end at the configuration, before any
        // menu.
        const auto result = runProgram(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(MainFlow, ANamedConfigurationThatIsMissingEndsTheRun) {
    // A bare "+" carries no name at all and must end just as a name without a file does.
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

// KESTREL_PLAY set to a value for the life of the object, or unset; the old value comes back.
class PlayVariable {
  public:
    explicit PlayVariable(const char* value) {
        if (const char* old = std::getenv(Name)) {
            // Copied into a string, because the setenv or unsetenv below may invalidate the
            // pointer that getenv returned.
            old_ = old;
        }
        if (value != nullptr) {
            // The 1 asks for overwriting; with 0 a value inherited from the caller's environment
            // would stay.
            setenv(Name, value, 1);
        } else {
            unsetenv(Name);
        }
    }
    ~PlayVariable() {
        if (old_) {
            setenv(Name, old_->c_str(), 1);
        } else {
            unsetenv(Name);
        }
    }
    // A copy would restore the old value a second time, perhaps in the middle of another object's
    // life.
    PlayVariable(const PlayVariable&) = delete;
    PlayVariable& operator=(const PlayVariable&) = delete;

  private:
    static constexpr const char* Name = "KESTREL_PLAY";
    // Empty when the variable was unset, which differs from a variable set to "": the destructor
    // unsets it in the first case and sets "" in the second.
    std::optional<std::string> old_;
};

// After the launch: where START.BAT is, in a line of its own, then what to do with it, unless
// kestrel-play started the run (KESTREL_PLAY=1) and plays it itself.
TEST(MainFlow, TheLaunchLinesSayWhereAndUnlessKestrelPlayRunsItWhatNext) {
    constexpr const char* PlayIt =
        "Play it: kestrel-play (any DOSBox or a port), or START in DOS or DOSBox-X.\n";
    struct Case {
        const char* start;    // the start directory in the tree
        const char* variable; // KESTREL_PLAY, nullptr: unset
        std::string output;
    };
    // Only "1" drops the second line; "0" and "" count as unset. The start in "c" checks that the
    // root gives C:\START.BAT, with a single backslash.
    const Case cases[] = {
        {"c/GAMES", nullptr, std::string("Launch written to C:\\GAMES\\START.BAT\n") + PlayIt},
        {"c", nullptr, std::string("Launch written to C:\\START.BAT\n") + PlayIt},
        {"c/GAMES", "1", "Launch written to C:\\GAMES\\START.BAT\n"},
        {"c", "1", "Launch written to C:\\START.BAT\n"},
        {"c/GAMES", "0", std::string("Launch written to C:\\GAMES\\START.BAT\n") + PlayIt},
        {"c/GAMES", "", std::string("Launch written to C:\\GAMES\\START.BAT\n") + PlayIt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " KESTREL_PLAY="
                                        << (c.variable != nullptr ? c.variable : "(unset)"));
        // Must stand before the run; it goes at the end of each pass, also when the ASSERT below
        // leaves the test early.
        PlayVariable variable(c.variable);
        DosTree tree;
        const std::string start = c.start;
        tree.write(start + "/KESTREL.CFG", "DOOMDIR C:\\DOOM\nWADDIR C:\\DOOM\\WADS\n");
        testsupport::writeWad(tree.path("c/DOOM/WADS/A1.WAD"), "E1M1");
        // The info file is there but empty; /R rebuilds it, which puts the same two lines ahead of
        // every case's output.
        tree.write(start + "/WADS.DSC", "");
        tree.startIn(start);
        testsupport::MemoryDisplay display;
        testsupport::ScriptedInput input;
        input.press(testsupport::key::Enter);
        const auto result = runProgram({"/R"}, &display, &input);
        ASSERT_EQ(result.exitCode, 0) << result.error;
        // The whole output is compared, so a surplus "Play it" line under "1" fails too.
        EXPECT_EQ(result.output,
                  "Searching for WAD files ...\nWriting WADINFOFILE ...\n" + c.output);
        EXPECT_TRUE(tree.exists(start + "/START.BAT"));
    }
}

} // namespace
