// The built program in tmux when the terminal misbehaves or goes: the window closed under
// nohup, escape sequences that ncurses does not know, a locale that is not UTF-8, and the idle
// menu, which must sleep without a single system call.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/wad_builder.h"
#include "terminal_run.h"
#include "tmux_session.h"

namespace {

using e2e::AbortMessage;
using e2e::sgrReport;
using e2e::TerminalRun;
using e2e::Title;
using e2e::TmuxSession;

// The double-line corner of the deletion dialog's frame, as a UTF-8 terminal shows it.
constexpr const char* DialogCorner = "\u2554\u2550\u2550";

long pidIn(const std::filesystem::path& file) {
    const std::string text = e2e::readFile(file);
    return text.empty() ? 0 : std::stol(text);
}

bool processRuns(long pid) {
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) == 0;
}

// Whoever is still running at the end of a failed case goes, so no spinning process stays.
struct KillAtEnd {
    std::filesystem::path pidFile;
    ~KillAtEnd() {
        const long pid = pidIn(pidFile);
        if (processRuns(pid)) {
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
};

// The terminal closed (the window, the tmux server) while the program ignores SIGHUP, as under
// nohup: the run ends as an abort, in the menu and in the deletion dialog's wait, instead of
// reading an input that is gone for ever.
TEST_F(TerminalRun, AClosedTerminalEndsTheRunAsAnAbort) {
    struct Case {
        const char* name;
        bool withMouse;
        bool inDialog;
    };
    const Case cases[] = {
        {"menu with a mouse", true, false},
        {"menu without a mouse", false, false},
        {"deletion dialog", false, true},
    };
    const std::string withoutMouse = terminalWithoutMouse();
    const std::string root = tree.root().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(runFile("exit.txt"));
        std::filesystem::remove(runFile("pid"));
        KillAtEnd killer{runFile("pid")};
        // The shell that waits for the program ignores SIGHUP too, to write its status.
        tree.write("run.sh", "trap '' HUP\n"
                             "sh -c 'echo $$ > " +
                                 root + "/pid; exec env TERM=" +
                                 (c.withMouse ? std::string("xterm-256color") : withoutMouse) +
                                 " HOME=" + root + " XDG_CONFIG_HOME=" + root + "/config " +
                                 KESTREL_BINARY + " 2> " + root +
                                 "/stderr.txt'\n"
                                 "echo $? > " +
                                 root + "/exit.txt\n");
        TmuxSession session(80, 30, doomDirectory());
        ASSERT_TRUE(session.started());
        // The pane's shell outlives the hang-up as well, so the program's process group is not
        // orphaned while it exits. A group orphaned while one of its members is stopped gets
        // SIGHUP and SIGCONT from the kernel, and the leak checker of a sanitized build stops
        // the process at exit: that SIGCONT would undo its stop and leave it waiting for ever.
        session.typeLine("trap '' HUP; sh " + root + "/run.sh");
        ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
        if (c.inDialog) {
            session.press("DC");
            ASSERT_TRUE(session.waitForText(DialogCorner)) << session.screen();
        }
        ASSERT_TRUE(processRuns(pidIn(runFile("pid"))));
        session.closeTerminal();
        EXPECT_TRUE(e2e::waitUntil([&] { return std::filesystem::exists(runFile("exit.txt")); }))
            << "the program still runs after its terminal closed";
        EXPECT_EQ(e2e::readFile(runFile("exit.txt")), "1\n");
        EXPECT_EQ(standardError(), AbortMessage);
        EXPECT_FALSE(launchFileExists());
        EXPECT_TRUE(wadExists("ALPHA.WAD"));
    }
}

// Sequences that ncurses has no key for under TERM=xterm-256color (tmux's own Home and End, a
// terminal's answers, Alt with a key, an X10 mouse report where SGR ones are asked for) are
// read to their end and dropped: nothing aborts, nothing changes, and the keys after them
// still work. A lone Esc is still the Esc key.
TEST_F(TerminalRun, UnknownEscapeSequencesAreDroppedWhole) {
    struct Sequence {
        const char* name;
        std::string bytes;
    };
    const Sequence sequences[] = {
        {"tmux's Home", "\033[1~"},
        {"tmux's End", "\033[4~"},
        {"bracketed paste start", "\033[200~"},
        {"device attributes answer", "\033[?1;2c"},
        {"colour answer (OSC ended by BEL)", "\033]11;rgb:0000/0000/0000\007"},
        {"status string (DCS ended by ESC \\)", "\033P1$r0m\033\\"},
        {"Alt+x", "\033x"},
        {"X10 mouse report", e2e::x10Report(0, 5, 5)},
    };
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine("xterm-256color"));
    ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
    const std::string menu = session.screen();

    session.press("Home");
    session.press("End");
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        session.sendBytes(sequence.bytes);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_FALSE(std::filesystem::exists(runFile("done"))) << standardError();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(session.screen(), menu);

    session.press("e");
    EXPECT_TRUE(session.waitForText("[X] The Shores of Hell")) << session.screen();
    session.press("Escape");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 1);
    EXPECT_EQ(standardError(), AbortMessage);
    EXPECT_FALSE(launchFileExists());
    expectTerminalRestored(session);
}

// Under a locale that is not UTF-8 the program sends no byte from 0x80 to 0x9F (a terminal that
// is not UTF-8 takes them for C1 controls and answers some of them): the frame and the dialog
// come in the terminal's line-drawing set, and the dialog answers only to the key typed.
TEST_F(TerminalRun, ALocaleThatIsNotUtf8GetsNoC1Byte) {
    struct Case {
        const char* name;
        bool withMouse;
    };
    const std::string withoutMouse = terminalWithoutMouse();
    const std::string root = tree.root().string();
    // The program's output, byte for byte, through a terminal of its own.
    tree.write("record.sh",
               "echo $$ > " + root + "/pid; exec script -q -e -c \"$*\" " + root + "/typescript\n");
    for (const Case& c : {Case{"xterm-256color, by the mouse", true},
                          Case{"without a mouse, by the keys", false}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(runFile("done"));
        std::filesystem::remove(runFile("typescript"));
        std::filesystem::remove(runFile("pid"));
        // script keeps its own terminal, and the program in it, after tmux is gone.
        KillAtEnd killer{runFile("pid")};
        testsupport::writeWad(tree.path("c/DOOM/WADS/GAMMA.WAD"), "DEMO1");
        TmuxSession session(80, 30, doomDirectory());
        ASSERT_TRUE(session.started());
        session.typeLine(
            commandLine(c.withMouse ? "xterm-256color" : withoutMouse,
                        e2e::RunOptions{"LC_ALL=C LANG=C", "", "sh " + root + "/record.sh "}));
        ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
        if (c.withMouse) {
            session.sendBytes(sgrReport(35, 2, 14, false));
        } else {
            session.press("Down");
            session.press("Down");
        }
        session.press("DC");
        ASSERT_TRUE(session.waitForText("ARE YOU SURE")) << session.screen();
        // The frame in the line-drawing set: tmux keeps such cells as the set's letters (l, q,
        // k for the top corners and line), which capture-pane shows as they are.
        const std::string dialog = session.screen();
        for (const char* edge : {"lqqqqqqqqqq", "qqqqqqqqqqk", "mqqqqqqqqqq", "qqqqqqqqqqj"}) {
            EXPECT_NE(dialog.find(edge), std::string::npos) << edge << "\n" << dialog;
        }
        // Nothing answers the dialog but the player.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        EXPECT_NE(session.screen().find("ARE YOU SURE"), std::string::npos) << session.screen();
        EXPECT_TRUE(wadExists("GAMMA.WAD"));
        session.press("y");
        EXPECT_TRUE(e2e::waitUntil([&] { return !wadExists("GAMMA.WAD"); })) << session.screen();
        session.press("Enter");
        ASSERT_TRUE(waitForExit()) << session.screen();
        EXPECT_EQ(exitCode(), 0);
        EXPECT_TRUE(launchFileExists());

        const std::string output = e2e::readFile(runFile("typescript"));
        ASSERT_FALSE(output.empty());
        std::vector<std::size_t> c1;
        for (std::size_t i = 0; i < output.size(); ++i) {
            const auto byte = static_cast<unsigned char>(output[i]);
            if (byte >= 0x80 && byte <= 0x9F) {
                c1.push_back(i);
            }
        }
        EXPECT_TRUE(c1.empty()) << c1.size() << " C1 bytes, the first at " << c1.front();
        expectTerminalRestored(session);
    }
}

// The idle menu and the idle dialog sleep until input comes: not one system call in the
// seconds that nothing happens (strace over the whole run, the calls of the quiet time counted).
TEST_F(TerminalRun, TheIdleMenuMakesNoSystemCall) {
    if (e2e::runCommand({"strace", "-o", "/dev/null", "true"}).exitCode != 0) {
        GTEST_SKIP() << "strace is not installed or may not trace";
    }
    struct Case {
        const char* name;
        bool withMouse;
        bool inDialog;
        bool buttonHeld;
    };
    const Case cases[] = {
        {"menu with a mouse", true, false, false},
        {"the left button held on a check box", true, false, true},
        {"menu without a mouse", false, false, false},
        {"deletion dialog", false, true, false},
    };
    const std::string withoutMouse = terminalWithoutMouse();
    const std::string trace = runFile("trace").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(runFile("done"));
        TmuxSession session(80, 30, doomDirectory());
        ASSERT_TRUE(session.started());
        // The leak check of a sanitizer build cannot run under ptrace.
        session.typeLine(commandLine(c.withMouse ? "xterm-256color" : withoutMouse,
                                     e2e::RunOptions{"ASAN_OPTIONS=detect_leaks=0", "",
                                                     "strace -f -ttt -o " + trace + " "}));
        ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
        if (c.withMouse) {
            // A pointer that moved and rests on a field, highlighted.
            session.sendBytes(sgrReport(35, 2, 13, false));
        }
        if (c.buttonHeld) {
            // Pressed on "Hey, not too rough", and not released.
            session.sendBytes(sgrReport(35, 30, 3, false));
            session.sendBytes(sgrReport(0, 30, 3, false));
            EXPECT_TRUE(session.waitForText("[X] Hey, not too rough")) << session.screen();
        }
        if (c.inDialog) {
            session.press("DC");
            ASSERT_TRUE(session.waitForText(DialogCorner)) << session.screen();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto seconds = [] {
            return std::chrono::duration<double>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
        const double quietFrom = seconds();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double quietTo = seconds();
        if (c.inDialog) {
            session.press("n");
        }
        session.press("Escape");
        ASSERT_TRUE(waitForExit()) << session.screen();
        EXPECT_EQ(standardError(), AbortMessage);

        std::istringstream lines(e2e::readFile(trace));
        std::string callsWhileQuiet;
        long tracedCalls = 0;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            long pid = 0;
            double when = 0;
            if (!(fields >> pid >> when)) {
                continue;
            }
            ++tracedCalls;
            if (when > quietFrom && when < quietTo) {
                callsWhileQuiet += line + "\n";
            }
        }
        EXPECT_GT(tracedCalls, 0);
        EXPECT_EQ(callsWhileQuiet, "");
    }
}

} // namespace
