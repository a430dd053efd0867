// The fixture of the end-to-end runs in tmux.
#include "terminal_run.h"

#include <fstream>
#include <sstream>

#include "support/wad_builder.h"

namespace e2e {

// Sets up a fresh DOOM tree for a test, builds the shell line that runs the program, and reads
// back what the run left behind. The test and the run share only files under the tree's root: the
// terminal modes, standard error, the exit status and the "done" mark. That mark is touched last,
// so the other results are complete once waitForExit has returned true. A file that cannot be
// opened reads as an empty string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TerminalRun::SetUp() {
    if (runCommand({"tmux", "-V"}).exitCode != 0) {
        GTEST_SKIP() << "tmux is not installed";
    }
    tree.write("c/DOOM/KESTREL.CFG",
               "DOOMDIR C:\\DOOM\r\nDOOMVERSION 1.666\r\nWADDIR C:\\DOOM\\WADS\r\n");
    testsupport::writeWad(tree.path("c/DOOM/WADS/ALPHA.WAD"), "E1M1");
    testsupport::writeWad(tree.path("c/DOOM/WADS/BETA.WAD"), "E2M3");
    testsupport::writeWad(tree.path("c/DOOM/WADS/GAMMA.WAD"), "DEMO1");
    tree.write("config/kestrel/drives", "C: " + tree.path("c").string() + "\n");
}

std::string TerminalRun::terminalWithoutMouse() {
    const std::string directory = (tree.root() / ".terminfo").string();
    // The first sed expression gives the entry its new name, the second cuts kmous out. Both
    // infocmp and tic need -x, or the extended capabilities would be lost on the way.
    runCommand({"sh", "-c",
                "infocmp -x tmux-256color | sed -e 's/^tmux-256color|[^,]*,/"
                "kestrel-nomouse|tmux without mouse reports,/' -e 's/kmous=[^,]*,//' > " +
                    directory + ".src && tic -x -o " + directory + " " + directory + ".src"});
    return "kestrel-nomouse";
}

std::string TerminalRun::commandLine(const std::string& term, const std::string& redirections,
                                     const std::string& programPrefix) const {
    return commandLine(term, RunOptions{"", redirections, programPrefix});
}

std::string TerminalRun::commandLine(const std::string& term, const RunOptions& options) const {
    const std::string root = tree.root().string();
    // These words belong to env. Its option -u has to stand before the NAME=value words, so this
    // part comes ahead of options.environment and HOME.
    const std::string terminal = term.empty() ? "-u TERM " : "TERM=" + term + " ";
    // The program runs in a subshell that waits for it: the interactive shell would end the
    // whole line if it saw its child end by SIGINT. The status is the program's, also when its
    // output goes into a pipe.
    return "ulimit -c 0; stty -a > " + root + "/stty.before; (" + options.programPrefix + "env " +
           terminal + options.environment + " HOME=" + root + " XDG_CONFIG_HOME=" + root +
           "/config " + KESTREL_BINARY + " 2> " + root + "/stderr.txt " + options.redirections +
           "; exit ${PIPESTATUS[0]}); echo $? > " + root + "/exit.txt; stty -a > " + root +
           "/stty.after; touch " + root + "/done";
}

bool TerminalRun::waitForExit() {
    return waitUntil([&] { return std::filesystem::exists(runFile("done")); });
}

// A missing or empty exit.txt gives -1, which no shell status can be. For "1\n" stoi stops at the
// newline and gives 1.
int TerminalRun::exitCode() const {
    const std::string text = readFile(runFile("exit.txt"));
    return text.empty() ? -1 : std::stoi(text);
}

std::string TerminalRun::standardError() const {
    return readFile(runFile("stderr.txt"));
}

// Call it after waitForExit, since stty.after is written once the program has ended. It types into
// the session, so the screen is different afterwards.
void TerminalRun::expectTerminalRestored(TmuxSession& session) {
    EXPECT_EQ(readFile(runFile("stty.after")), readFile(runFile("stty.before")));
    EXPECT_EQ(session.paneModes(), ShellModes);
    // The typed line itself shows the unexpanded sum, so "USABLE-42" can appear only if the shell
    // has read and run it.
    session.typeLine("echo USABLE-$((40+2))");
    EXPECT_TRUE(session.waitForText("USABLE-42")) << session.screen();
    EXPECT_EQ(session.screen().find(Title), std::string::npos) << session.screen();
}

bool TerminalRun::launchFileExists() const {
    return std::filesystem::exists(doomDirectory() / "START.BAT");
}

bool TerminalRun::wadExists(const char* name) const {
    return std::filesystem::exists(doomDirectory() / "WADS" / name);
}

} // namespace e2e
