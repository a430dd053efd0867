// The fixture of the end-to-end runs of the built program in tmux: a DOOM tree with three WAD
// files, the command line that records the terminal's modes, exit status and standard error
// around one run, and the checks that the terminal came back as it was.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/dos_tree.h"
#include "tmux_session.h"

namespace e2e {

inline constexpr const char* Title = "DOOM Kestrel v1.10";
inline constexpr const char* AbortMessage = "Program aborted - Thank you for using DOOM Kestrel\n";
inline constexpr const char* NoVgaMessage = "ERROR - You need a VGA videocard for this utility\n";
// The pane's modes at the shell prompt (see TmuxSession::paneModes).
inline constexpr const char* ShellModes =
    "alternate 0, cursor 1, keypad 00, mouse 0000, encoding 00";

// SGR foreground codes that tmux reports for the menu's palette indices on a terminal of 256
// colours (38;5;N as N+1000): the xterm-256 entries nearest to the VGA's colours.
namespace colours {
inline constexpr int White = 1231;        // 15, FFFFFF
inline constexpr int LightMagenta = 1207; // 13, FF55FF
inline constexpr int LightGrey = 1248;    // 7, AAAAAA
inline constexpr int LightRed = 1203;     // 12, FF5555: the highlight
inline constexpr int LightGreen = 1083;   // 10, 55FF55: a selected name under the cursor
inline constexpr int Green = 1034;        // 2, 00AA00: a selected name
inline constexpr int Cyan = 1037;         // 3, 00AAAA: a summary
inline constexpr int DarkGrey = 1240;     // 8, 555555: the status line
inline constexpr int Black = 1016;        // 0, 000000: every cell's background
} // namespace colours

std::string readFile(const std::filesystem::path& file);

// What goes around the program on the command line.
struct RunOptions {
    std::string environment;   // more NAME=value words for the program
    std::string redirections;  // after the program and its 2> redirection
    std::string programPrefix; // in front of the program (a shell that records its id)
};

// A DOOM directory with a configuration and three WAD files, drive C: mapped onto the tree by
// a drive table of its own, and the files that one run of the program leaves for the test.
class TerminalRun : public ::testing::Test {
  protected:
    void SetUp() override;

    // A terminal type like tmux's own but without mouse reports (no kmous), compiled into the
    // run's $HOME/.terminfo, where ncurses looks first.
    std::string terminalWithoutMouse();

    std::filesystem::path doomDirectory() const { return tree.path("c/DOOM"); }
    std::filesystem::path runFile(const char* name) const { return tree.root() / name; }

    // The command line typed at the prompt: the terminal modes before and after the program,
    // its exit status and standard error. An empty term runs the program with TERM unset.
    std::string commandLine(const std::string& term, const std::string& redirections = "",
                            const std::string& programPrefix = "") const;
    std::string commandLine(const std::string& term, const RunOptions& options) const;

    // Waits for the end of the command line (the "done" file).
    bool waitForExit();
    int exitCode() const;
    std::string standardError() const;

    // The same terminal modes before and after, and a shell that reads and echoes a line.
    void expectTerminalRestored(TmuxSession& session);

    bool launchFileExists() const;
    bool wadExists(const char* name) const;

    testsupport::DosTree tree;
};

} // namespace e2e
