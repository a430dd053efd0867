// The built program in a real terminal (tmux, 80x30): the screen, keys and mouse reports under
// each terminal type, the launch, the abort, the signals, resize and Ctrl+L, and the refusal of
// a terminal that is too small or absent; after every run the terminal is as it was before.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "support/wad_builder.h"
#include "terminal_run.h"
#include "tmux_session.h"

namespace {

using e2e::AbortMessage;
using e2e::backgroundAt;
using e2e::foregroundAt;
using e2e::NoVgaMessage;
using e2e::sgrReport;
using e2e::TerminalRun;
using e2e::Title;
using e2e::TmuxSession;
using e2e::x10Report;
using namespace e2e::colours;

// The three terminal types of tmux panes and terminal emulators, each with the mouse report
// encoding that its description names.
struct TerminalType {
    const char* term;
    bool sgr;
};

void PrintTo(const TerminalType& type, std::ostream* out) {
    *out << type.term;
}

std::string clickReport(const TerminalType& type, int button, int column, int row, bool release) {
    if (type.sgr) {
        return sgrReport(button, column, row, release);
    }
    return x10Report(release ? 3 : button, column, row);
}

std::string motionReport(const TerminalType& type, int column, int row) {
    return type.sgr ? sgrReport(35, column, row, false) : x10Report(35, column, row);
}

class TerminalMenu : public TerminalRun, public ::testing::WithParamInterface<TerminalType> {};

TEST_P(TerminalMenu, ShowsTheMenuTakesKeysAndClicksAndLaunches) {
    const TerminalType type = GetParam();
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(type.term));
    ASSERT_TRUE(session.waitForText(Title)) << session.screen();

    // Any-motion tracking, reports in the encoding that the description's kmous names.
    EXPECT_EQ(session.paneFormat("#{alternate_on} #{cursor_flag} #{mouse_all_flag} "
                                 "#{mouse_sgr_flag}"),
              type.sgr ? "1 0 1 1" : "1 0 1 0");

    const std::string screen = session.screen();
    for (const char* text : {"[X] Knee-Deep in the Dead", "[X] Hurt me plenty", "[X] Alone",
                             "[1] LEVEL", "[ START DOOM! ]", "PAGE", "ALPHA", "BETA", "GAMMA"}) {
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    }
    EXPECT_EQ(foregroundAt(session.screenLine(1, true), Title), White);
    EXPECT_EQ(foregroundAt(session.screenLine(3, true), "[X] Knee-Deep"), LightMagenta);
    EXPECT_EQ(foregroundAt(session.screenLine(14, true), "BETA"), LightGrey);

    session.press("s");
    EXPECT_TRUE(session.waitForText("[X] Ultra-Violence!")) << session.screen();
    session.press("E");
    EXPECT_TRUE(session.waitForText("[X] The Shores of Hell")) << session.screen();

    // A sweep of the pointer over the title, the empty rows and every field: none of these
    // reports may reach the menu as keys (an ESC among them would abort it).
    std::string sweep;
    for (int row : {0, 1, 2, 6, 8, 10, 11, 29}) {
        for (int column = 0; column < 80; column += 3) {
            sweep += motionReport(type, column, row);
        }
    }
    session.sendBytes(sweep);
    session.sendBytes(motionReport(type, 2, 13));
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(14, true), "BETA") == LightRed;
    })) << session.screen(true);
    session.sendBytes(clickReport(type, 0, 2, 13, false));
    session.sendBytes(clickReport(type, 0, 2, 13, true));
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(14, true), "BETA") == LightGreen;
    })) << session.screen(true);

    session.press("Enter");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 0) << standardError();
    EXPECT_TRUE(launchFileExists());
    const std::string options = e2e::readFile(doomDirectory() / "START.OPT");
    EXPECT_NE(options.find("BETA.WAD"), std::string::npos) << options;
    EXPECT_NE(options.find("-SKILL\r\n4"), std::string::npos) << options;
    EXPECT_EQ(options.find("ALPHA.WAD"), std::string::npos) << options;
    expectTerminalRestored(session);
}

// Esc, and the right button, abort from the menu: the farewell, exit code 1, no START.BAT.
TEST_P(TerminalMenu, EscapeAndTheRightButtonAbort) {
    const TerminalType type = GetParam();
    struct Case {
        const char* name;
        bool rightButton;
    };
    for (const Case& c : {Case{"Esc", false}, Case{"right button", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(runFile("done"));
        TmuxSession session(80, 30, doomDirectory());
        ASSERT_TRUE(session.started());
        session.typeLine(commandLine(type.term));
        ASSERT_TRUE(session.waitForText(Title)) << session.screen();
        if (c.rightButton) {
            session.sendBytes(clickReport(type, 2, 40, 20, false));
        } else {
            session.press("Escape");
        }
        ASSERT_TRUE(waitForExit()) << session.screen();
        EXPECT_EQ(exitCode(), 1);
        EXPECT_EQ(standardError(), AbortMessage);
        EXPECT_FALSE(launchFileExists());
        expectTerminalRestored(session);
    }
}

// A player who never touches the mouse: the keyboard cursor from the start, light red on the
// first entry, in every terminal that can report a mouse; cursor keys, Space, Delete and Y,
// Enter give the launch.
TEST_P(TerminalMenu, TheKeyboardAloneMakesTheLaunch) {
    const TerminalType type = GetParam();
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(type.term));
    ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(13, true), "ALPHA") == LightRed;
    })) << session.screen(true);

    session.press("Down");
    session.press("Space");
    session.press("Down");
    session.press("DC");
    ASSERT_TRUE(session.waitForText("ARE YOU SURE")) << session.screen();
    session.press("y");
    EXPECT_TRUE(e2e::waitUntil([&] { return !wadExists("GAMMA.WAD"); })) << session.screen();
    EXPECT_TRUE(wadExists("ALPHA.WAD"));
    session.press("s");
    session.press("Enter");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 0) << standardError();
    EXPECT_EQ(e2e::readFile(doomDirectory() / "START.OPT"),
              "-SKILL\r\n4\r\n-FILE\r\nWADS\\BETA.WAD\r\n");
    expectTerminalRestored(session);
}

// Keys first, then the mouse: the first mouse report turns the mouse on once (the cursor entry
// back in its normal colour, the field under the pointer highlighted); the keys still move the
// cursor from the pointer's entry, a motion takes the highlight back, and the mouse finishes
// the launch.
TEST_P(TerminalMenu, TheFirstMouseReportHandsOverFromTheKeyboard) {
    const TerminalType type = GetParam();
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(type.term));
    ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
    session.press("Down");
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(14, true), "BETA") == LightRed;
    })) << session.screen(true);

    session.sendBytes(motionReport(type, 2, 14));
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(15, true), "GAMMA") == LightRed &&
               foregroundAt(session.screenLine(14, true), "BETA") == LightGrey;
    })) << session.screen(true);
    // The cursor keys still work the list, from the entry under the pointer.
    session.press("Up");
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(14, true), "BETA") == LightRed &&
               foregroundAt(session.screenLine(15, true), "GAMMA") == LightGrey;
    })) << session.screen(true);
    session.sendBytes(motionReport(type, 3, 14));
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(15, true), "GAMMA") == LightRed &&
               foregroundAt(session.screenLine(14, true), "BETA") == LightGrey;
    })) << session.screen(true);

    session.sendBytes(clickReport(type, 0, 2, 14, false));
    session.sendBytes(clickReport(type, 0, 2, 14, true));
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(15, true), "GAMMA") == LightGreen;
    })) << session.screen(true);
    // START DOOM! by the mouse; it acts on the press (a release sent after it would reach the
    // shell, as no terminal would send it once the program has switched reports off).
    session.sendBytes(motionReport(type, 4, 8));
    session.sendBytes(clickReport(type, 0, 4, 8, false));
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 0) << standardError();
    EXPECT_EQ(e2e::readFile(doomDirectory() / "START.OPT"), "-FILE\r\nWADS\\GAMMA.WAD\r\n");
    expectTerminalRestored(session);
}

// One mouse motion turns the mouse on; then Down, Space and Right work the list from the
// pointer's entry and draw the cursor entry in its mark's colour; a motion takes the highlight
// back to the pointer; the keys again. The status line follows.
TEST_P(TerminalMenu, KeysAndTheMouseWorkTheListTogether) {
    const TerminalType type = GetParam();
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(type.term));
    ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
    const auto colourOf = [&](int row, const char* name) {
        return foregroundAt(session.screenLine(row, true), name);
    };
    const auto showing = [&](int alpha, int beta, int gamma) {
        return e2e::waitUntil([&] {
            return colourOf(13, "ALPHA") == alpha && colourOf(14, "BETA") == beta &&
                   colourOf(15, "GAMMA") == gamma;
        });
    };

    session.sendBytes(motionReport(type, 2, 12)); // ALPHA
    EXPECT_TRUE(showing(LightRed, LightGrey, LightGrey)) << session.screen(true);
    EXPECT_TRUE(session.waitForText("ALPHA.WAD  C:\\DOOM\\WADS")) << session.screen();
    session.press("Down");
    EXPECT_TRUE(showing(LightGrey, LightRed, LightGrey)) << session.screen(true);
    session.press("Space");
    EXPECT_TRUE(showing(LightGrey, LightGreen, LightGrey)) << session.screen(true);
    session.press("Right"); // no second column: the cursor stays
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(showing(LightGrey, LightGreen, LightGrey)) << session.screen(true);
    EXPECT_TRUE(session.waitForText("BETA.WAD  C:\\DOOM\\WADS")) << session.screen();
    EXPECT_TRUE(session.waitForText("1 marked  page 1/1")) << session.screen();

    session.sendBytes(motionReport(type, 3, 14)); // GAMMA
    EXPECT_TRUE(showing(LightGrey, Green, LightRed)) << session.screen(true);
    session.press("Up");
    EXPECT_TRUE(showing(LightGrey, LightGreen, LightGrey)) << session.screen(true);
    session.press("Space");
    EXPECT_TRUE(showing(LightGrey, LightRed, LightGrey)) << session.screen(true);
    EXPECT_TRUE(session.waitForText("0 marked  page 1/1")) << session.screen();
    session.press("Down");
    session.press("Space");
    session.press("Enter");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 0) << standardError();
    EXPECT_EQ(e2e::readFile(doomDirectory() / "START.OPT"), "-FILE\r\nWADS\\GAMMA.WAD\r\n");
    expectTerminalRestored(session);
}

// A file that AUTOINCLUDE marks, under the keyboard cursor at the start: light green.
TEST_P(TerminalMenu, AMarkedFileUnderTheCursorAtTheStartIsLightGreen) {
    const TerminalType type = GetParam();
    tree.write("c/DOOM/KESTREL.CFG", "DOOMDIR C:\\DOOM\r\nDOOMVERSION 1.666\r\n"
                                     "WADDIR C:\\DOOM\\WADS\r\n"
                                     "AUTOINCLUDE C:\\DOOM\\WADS\\ALPHA.WAD\r\n");
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(type.term));
    ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(13, true), "ALPHA") == LightGreen;
    })) << session.screen(true);
    EXPECT_TRUE(session.waitForText("1 marked  page 1/1")) << session.screen();
    session.press("Escape");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 1);
    expectTerminalRestored(session);
}

// Wheel reports turn the page, down as PgDn and up as PgUp: as the first report, and with the
// mouse on.
TEST_P(TerminalMenu, TheWheelTurnsThePages) {
    const TerminalType type = GetParam();
    for (int n = 1; n <= 60; ++n) {
        testsupport::writeWad(tree.path("c/DOOM/WADS/W" + std::to_string(100 + n) + ".WAD"),
                              "E1M1");
    }
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(type.term));
    ASSERT_TRUE(session.waitForText("page 1/2")) << session.screen();
    // Wheel buttons: 64 up, 65 down; X10 reports carry them as 96 and 97.
    const auto wheel = [&](bool down) {
        return type.sgr ? sgrReport(down ? 65 : 64, 40, 20, false)
                        : x10Report(down ? 65 : 64, 40, 20);
    };
    session.sendBytes(wheel(true));
    EXPECT_TRUE(session.waitForText("page 2/2")) << session.screen();
    EXPECT_TRUE(session.waitForText("W160")) << session.screen();
    session.sendBytes(wheel(false));
    EXPECT_TRUE(session.waitForText("page 1/2")) << session.screen();
    EXPECT_TRUE(session.waitForText("ALPHA")) << session.screen();
    session.sendBytes(wheel(true));
    EXPECT_TRUE(session.waitForText("page 2/2")) << session.screen();
    session.press("Escape");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 1);
    EXPECT_EQ(standardError(), AbortMessage) << "no report reached the menu as keys";
    expectTerminalRestored(session);
}

// On 256 colours every field is drawn in its VGA colour's nearest xterm-256 entry, on that
// table's black, whatever the terminal's theme.
TEST_P(TerminalMenu, EachFieldHasItsVgaColourOnBlack) {
    const TerminalType type = GetParam();
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(type.term));
    ASSERT_TRUE(session.waitForText("0 marked")) << session.screen();
    struct Case {
        int row;
        const char* text;
        int colour;
    };
    const Case cases[] = {
        {1, Title, White},
        {3, "[X] Knee-Deep", LightMagenta},
        {9, "[ START DOOM! ]", White},
        {11, "PAGE", White},
        {12, "ALPHA.WAD  C:", DarkGrey},
        {12, "0 marked", DarkGrey},
        {13, "ALPHA", LightRed},
        {14, "BETA", LightGrey},
        {13, "E1M1", Cyan},
    };
    const std::string screen = session.screen(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string line = session.screenLine(c.row, true);
        EXPECT_EQ(foregroundAt(line, c.text), c.colour) << line;
        EXPECT_EQ(backgroundAt(screen, c.row, c.text), Black) << line;
    }
    session.press("Escape");
    ASSERT_TRUE(waitForExit()) << session.screen();
    expectTerminalRestored(session);
}

// Ctrl+C, which raw mode delivers as a key: in the menu it aborts as Esc does; in the deletion
// dialog it is an answer other than Y, and the file stays.
TEST_P(TerminalMenu, CtrlCAbortsTheMenuAndKeepsTheFileInTheDeletionDialog) {
    const TerminalType type = GetParam();
    struct Case {
        const char* name;
        bool inDialog;
    };
    for (const Case& c : {Case{"in the menu", false}, Case{"in the deletion dialog", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(runFile("done"));
        TmuxSession session(80, 30, doomDirectory());
        ASSERT_TRUE(session.started());
        session.typeLine(commandLine(type.term));
        ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
        if (c.inDialog) {
            session.press("DC"); // ALPHA, under the keyboard cursor
            ASSERT_TRUE(session.waitForText("ARE YOU SURE")) << session.screen();
            session.press("C-c");
            EXPECT_TRUE(e2e::waitUntil([&] {
                return session.screen().find("ARE YOU SURE") == std::string::npos;
            })) << session.screen();
            EXPECT_TRUE(wadExists("ALPHA.WAD"));
            EXPECT_TRUE(session.waitForText("ALPHA")) << session.screen();
            EXPECT_FALSE(std::filesystem::exists(runFile("done"))) << "the menu goes on";
        }
        session.press("C-c");
        ASSERT_TRUE(waitForExit()) << session.screen();
        EXPECT_EQ(exitCode(), 1);
        EXPECT_EQ(standardError(), AbortMessage);
        EXPECT_FALSE(launchFileExists());
        EXPECT_TRUE(wadExists("ALPHA.WAD"));
        expectTerminalRestored(session);
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalMenu,
                         ::testing::Values(TerminalType{"xterm-256color", true},
                                           TerminalType{"tmux-256color", false},
                                           TerminalType{"screen-256color", false}),
                         [](const ::testing::TestParamInfo<TerminalType>& info) {
                             std::string name = info.param.term;
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// A terminal type without mouse reports: no mouse, the cursor keys and Space work the file
// list, and the deletion dialog waits for its answer key.
TEST_F(TerminalRun, WithoutAMouseTheKeyboardWorksTheFileList) {
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(terminalWithoutMouse()));
    ASSERT_TRUE(session.waitForText(Title)) << session.screen();
    ASSERT_TRUE(session.waitForText("GAMMA"));
    EXPECT_EQ(session.paneFormat("#{mouse_any_flag}"), "0");

    session.press("Down");
    session.press("Space");
    session.press("Down");
    session.press("DC");
    // The dialog's frame: CP437 double lines, shown as their Unicode box-drawing characters.
    EXPECT_TRUE(session.waitForText("\u2554\u2550\u2550")) << session.screen();
    const std::string dialog = session.screen();
    for (const char* corner : {"\u2557", "\u255A", "\u255D", "\u2551"}) {
        EXPECT_NE(dialog.find(corner), std::string::npos) << corner << "\n" << dialog;
    }
    session.press("y");
    EXPECT_TRUE(e2e::waitUntil([&] {
        return !std::filesystem::exists(doomDirectory() / "WADS" / "GAMMA.WAD");
    })) << session.screen();

    session.press("Enter");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 0) << standardError();
    const std::string options = e2e::readFile(doomDirectory() / "START.OPT");
    EXPECT_NE(options.find("BETA.WAD"), std::string::npos) << options;
    EXPECT_EQ(options.find("ALPHA.WAD"), std::string::npos) << options;
    EXPECT_EQ(options.find("GAMMA.WAD"), std::string::npos) << options;
    expectTerminalRestored(session);
}

// TERM=xterm has 8 colours: the terminal's own are used, the bright ones bold, and the menu
// works as on any other terminal.
TEST_F(TerminalRun, EightColoursStillShowTheMenu) {
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine("xterm"));
    ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
    EXPECT_TRUE(session.waitForText("ALPHA.WAD  C:\\DOOM\\WADS")) << session.screen();
    EXPECT_EQ(foregroundAt(session.screenLine(14, true), "BETA"), 37) << session.screen(true);
    EXPECT_EQ(foregroundAt(session.screenLine(13, true), "ALPHA"), 31) << session.screen(true);
    session.press("Down");
    session.press("Space");
    EXPECT_TRUE(e2e::waitUntil([&] {
        return foregroundAt(session.screenLine(14, true), "BETA") == 32;
    })) << session.screen(true);
    EXPECT_TRUE(session.waitForText("1 marked  page 1/1")) << session.screen();
    session.press("Enter");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 0) << standardError();
    EXPECT_EQ(e2e::readFile(doomDirectory() / "START.OPT"), "-FILE\r\nWADS\\BETA.WAD\r\n");
    expectTerminalRestored(session);
}

// READ PREVIOUS in a second start: the R key brings back the choices of the first start on the
// screen, and the next launch is the same as the first.
TEST_F(TerminalRun, ReadPreviousRestoresTheLastLaunchOnTheScreen) {
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine(terminalWithoutMouse()));
    ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
    session.press("s");
    session.press("l");
    session.press("Down");
    session.press("Space");
    session.press("Enter");
    ASSERT_TRUE(waitForExit()) << session.screen();
    ASSERT_EQ(exitCode(), 0) << standardError();
    const std::string firstLaunch = e2e::readFile(doomDirectory() / "START.OPT");
    ASSERT_EQ(firstLaunch, "-SKILL\r\n4\r\n-DEVPARM\r\n-WARP\r\n1\r\n2\r\n-FILE\r\n"
                           "WADS\\BETA.WAD\r\n");

    std::filesystem::remove(runFile("done"));
    session.typeLine("clear; " + commandLine(terminalWithoutMouse()));
    ASSERT_TRUE(session.waitForText("[X] Hurt me plenty")) << session.screen();
    EXPECT_TRUE(session.waitForText("[1] LEVEL"));
    session.press("r");
    EXPECT_TRUE(session.waitForText("[X] Ultra-Violence!")) << session.screen();
    EXPECT_TRUE(session.waitForText("[2] LEVEL")) << session.screen();
    EXPECT_TRUE(session.waitForText("[ ] Hurt me plenty")) << session.screen();
    session.press("Enter");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 0) << standardError();
    EXPECT_EQ(e2e::readFile(doomDirectory() / "START.OPT"), firstLaunch);
    expectTerminalRestored(session);
}

// A signal ends the program with the signal's own status, the terminal restored first, no
// launch file written and no file deleted: in the menu, and in the deletion dialog's wait.
TEST_F(TerminalRun, SignalsRestoreTheTerminalAndEndWithTheSignal) {
    struct Case {
        const char* signal;
        int status; // as the shell reports it; 0: any failure (a sanitizer may report it)
    };
    const Case cases[] = {
        {"TERM", 143}, {"INT", 130},  {"HUP", 129},  {"QUIT", 131},   {"PIPE", 141},
        {"ALRM", 142}, {"USR1", 138}, {"USR2", 140}, {"VTALRM", 154}, {"PROF", 155},
        {"XCPU", 152}, {"ABRT", 134}, {"SEGV", 0},
    };
    const std::string withoutMouse = terminalWithoutMouse();
    for (const bool inDialog : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.signal) + (inDialog ? " in the deletion dialog" : ""));
            std::filesystem::remove(runFile("done"));
            std::filesystem::remove(runFile("pid"));
            TmuxSession session(80, 30, doomDirectory());
            ASSERT_TRUE(session.started());
            const std::string recordPid =
                "bash -c 'echo $$ > " + runFile("pid").string() + "; exec \"$@\"' kestrel ";
            session.typeLine(
                commandLine(inDialog ? withoutMouse : "xterm-256color", "", recordPid));
            ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
            if (inDialog) {
                // The keyboard cursor is on ALPHA, the first entry.
                session.press("DC");
                ASSERT_TRUE(session.waitForText("\u2554\u2550\u2550")) << session.screen();
            }
            const std::string pid = e2e::readFile(runFile("pid"));
            ASSERT_FALSE(pid.empty());
            e2e::runCommand({"kill", std::string("-") + c.signal, pid.substr(0, pid.find('\n'))});
            ASSERT_TRUE(waitForExit()) << session.screen();
            if (c.status == 0) {
                EXPECT_NE(exitCode(), 0);
            } else {
                EXPECT_EQ(exitCode(), c.status);
            }
            EXPECT_FALSE(launchFileExists());
            EXPECT_TRUE(wadExists("ALPHA.WAD"));
            expectTerminalRestored(session);
        }
    }
}

// Stopped (Ctrl+Z, SIGTSTP) and continued with fg: the shell's screen while stopped, then the
// menu again whole, with its mouse reports, and a clean end.
TEST_F(TerminalRun, AStopAndContinueBringsTheMenuBack) {
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    const std::string recordPid =
        "bash -c 'echo $$ > " + runFile("pid").string() + "; exec \"$@\"' kestrel ";
    // One job for the shell: a stopped command inside a typed list would let the list go on.
    tree.write("run.sh", commandLine("xterm-256color", "", recordPid) + "\n");
    session.typeLine("bash " + runFile("run.sh").string());
    ASSERT_TRUE(session.waitForText("GAMMA")) << session.screen();
    const std::string menu = session.screen();
    const std::string menuModes = session.paneModes();
    const std::string pid = e2e::readFile(runFile("pid"));
    ASSERT_FALSE(pid.empty());

    // The whole job stops, as when the terminal's suspend key stops the foreground group.
    e2e::runCommand(
        {"bash", "-c",
         "kill -TSTP -- -$(ps -o pgid= -p " + pid.substr(0, pid.find('\n')) + " | tr -d ' ')"});
    // While stopped the shell has its terminal back.
    ASSERT_TRUE(e2e::waitUntil([&] { return session.paneModes() == e2e::ShellModes; }))
        << session.paneModes();
    EXPECT_EQ(session.screen().find(Title), std::string::npos) << session.screen();
    session.typeLine("fg");
    EXPECT_TRUE(e2e::waitUntil([&] { return session.screen() == menu; })) << session.screen();
    EXPECT_EQ(session.paneModes(), menuModes);

    session.press("Escape");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 1);
    EXPECT_EQ(standardError(), AbortMessage);
    expectTerminalRestored(session);
}

// What a resize or Ctrl+L shows again comes from the layer's own copy of the cells: rows cut
// off by a smaller terminal come back, and output that did not come from the program goes.
TEST_F(TerminalRun, ResizeAndCtrlLRedrawTheScreen) {
    TmuxSession session(80, 30, doomDirectory());
    ASSERT_TRUE(session.started());
    session.typeLine(commandLine("tmux-256color"));
    ASSERT_TRUE(session.waitForText(Title)) << session.screen();
    ASSERT_TRUE(session.waitForText("GAMMA"));
    const std::string menu = session.screen();

    session.resize(60, 12);
    EXPECT_TRUE(
        e2e::waitUntil([&] { return session.screen().find("GAMMA") == std::string::npos; }));
    session.resize(80, 30);
    EXPECT_TRUE(e2e::waitUntil([&] { return session.screen() == menu; })) << session.screen();

    // Text written to the pane's terminal behind the program's back.
    {
        std::ofstream terminal(session.paneTerminal());
        terminal << "\033[5;5HSTRAY OUTPUT" << std::flush;
    }
    EXPECT_TRUE(session.waitForText("STRAY OUTPUT")) << session.screen();
    session.press("C-l");
    EXPECT_TRUE(e2e::waitUntil([&] { return session.screen() == menu; })) << session.screen();

    session.press("Enter");
    ASSERT_TRUE(waitForExit()) << session.screen();
    EXPECT_EQ(exitCode(), 0);
    expectTerminalRestored(session);
}

// Without a terminal of 80 columns and 30 rows that can address the cursor and show colours
// there is no VGA: the message, one line that says what to change, and exit code 1.
TEST_F(TerminalRun, WithoutATerminalOf80By30TheProgramRefuses) {
    constexpr const char* NotATerminal =
        "(Kestrel needs its standard input and output to be a terminal, not a file or a pipe.)\n";
    const std::string typeHint =
        "(Kestrel needs a terminal type that can address the cursor and show 8 colours; ";
    struct Case {
        const char* name;
        int columns;
        int rows;
        std::string term; // empty: TERM unset
        std::string redirections;
        std::string hint;
    };
    const Case cases[] = {
        {"79 columns", 79, 30, "xterm-256color", "",
         "(Kestrel needs a terminal of at least 80x30 characters; this one is 79x30.)\n"},
        {"29 rows", 80, 29, "xterm-256color", "",
         "(Kestrel needs a terminal of at least 80x30 characters; this one is 80x29.)\n"},
        {"a standard 80x24", 80, 24, "xterm-256color", "",
         "(Kestrel needs a terminal of at least 80x30 characters; this one is 80x24.)\n"},
        {"output to a file", 80, 30, "xterm-256color", "> " + runFile("out.txt").string(),
         NotATerminal},
        {"output into a pipe", 80, 30, "xterm-256color", "| cat > " + runFile("out.txt").string(),
         NotATerminal},
        {"input from /dev/null", 80, 30, "xterm-256color", "< /dev/null", NotATerminal},
        {"TERM=dumb", 80, 30, "dumb", "", typeHint + "TERM=dumb is not one.)\n"},
        {"a type without colours", 80, 30, "vt220", "", typeHint + "TERM=vt220 is not one.)\n"},
        {"unknown terminal type", 80, 30, "kestrel-no-such-terminal", "",
         typeHint + "TERM=kestrel-no-such-terminal is not one.)\n"},
        {"TERM unset", 80, 30, "", "", typeHint + "TERM is not set.)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(runFile("done"));
        TmuxSession session(c.columns, c.rows, doomDirectory());
        ASSERT_TRUE(session.started());
        session.typeLine(commandLine(c.term, c.redirections));
        ASSERT_TRUE(waitForExit()) << session.screen();
        EXPECT_EQ(exitCode(), 1);
        EXPECT_EQ(standardError(), NoVgaMessage + c.hint);
        EXPECT_FALSE(launchFileExists());
        expectTerminalRestored(session);
    }
}

} // namespace
