// The terminal session with ncurses: entering and leaving the terminal mode, the colours, the
// mouse reports, and drawing the layer's copy of the 80x30 cells.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include "platform/host/terminal.h"
#include "platform/host/terminal_host.h"

namespace platform::host {

ScreenCopy screenCopy;
PointerState pointer;
TerminalSession session;
std::deque<std::uint16_t> pendingKeys;
long inputEventsTaken = 0;
Refusal refusal;

namespace {

SCREEN* screen = nullptr;

// Any-motion tracking, so the pointer's cell is known without a button held.
constexpr const char* AnyMotionOn = "\033[?1003h";
constexpr const char* AnyMotionOff = "\033[?1003l";
// Report encodings that ncurses does not decode under an X10-form kmous; an earlier program may
// have left one of them on in the terminal.
constexpr const char* ExtendedEncodingsOff = "\033[?1006l\033[?1015l\033[?1005l";
constexpr const char* SgrKmous = "\033[<";

// Sequences that ncurses has no call for go straight to the terminal, after ncurses' output.
void writeToTerminal(const char* sequence) {
    std::size_t length = std::strlen(sequence);
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, sequence, length);
        if (written <= 0) {
            return;
        }
        sequence += written;
        length -= static_cast<std::size_t>(written);
    }
}

bool standardStreamsAreTerminals() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

bool refuse(RefusalCause cause, int width = 0, int height = 0) {
    refusal = Refusal{cause, width, height};
    return false;
}

// Records the size when it is below 80x30.
bool terminalIsLargeEnough() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return refuse(RefusalCause::NotATerminal);
    }
    if (size.ws_col < ScreenColumns || size.ws_row < ScreenRows) {
        return refuse(RefusalCause::TooSmall, size.ws_col, size.ws_row);
    }
    return true;
}

// The terminal's own character set follows the locale: Unicode under UTF-8, and otherwise the
// line-drawing set and ASCII, so that no byte of a UTF-8 sequence reaches a terminal that would
// take it for a control.
void chooseCharacterSet() {
    std::setlocale(LC_CTYPE, "");
    session.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

const char* capability(const char* name) {
    char* value = tigetstr(name);
    return (value == nullptr || value == reinterpret_cast<char*>(-1)) ? nullptr : value;
}

// The description of TERM can address the cursor and show 8 colours; looked up without entering
// the terminal mode.
bool terminalTypeIsUsable() {
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        return refuse(RefusalCause::TerminalType);
    }
    const bool usable = capability("cup") != nullptr && tigetnum("colors") >= 8 &&
                        capability("setaf") != nullptr;
    del_curterm(cur_term);
    return usable || refuse(RefusalCause::TerminalType);
}

bool kmousIsSgr() {
    const char* kmous = capability("kmous");
    return kmous != nullptr && std::strcmp(kmous, SgrKmous) == 0;
}

void setUpColours() {
    if (!has_colors() || start_color() == ERR) {
        return;
    }
    // Pair 0 is left to the terminal's own colours: ncurses then ends each update with the
    // attribute reset alone, without setting white on black again.
    assume_default_colors(-1, -1);
    session.brightByBold = COLORS < 16;
    for (int index = 0; index < 16; ++index) {
        int colour = terminalColourOf(index);
        if (session.brightByBold) {
            colour &= 7;
        }
        init_pair(static_cast<short>(index + 1), static_cast<short>(colour), COLOR_BLACK);
    }
    session.pairsReady = true;
}

// ncurses requests the report encoding that the description's kmous names (SGR for
// "\E[<", X10 otherwise); the layer adds any-motion tracking and, under X10, switches off the
// encodings that would reach the program as keys.
void enableMouse() {
    const char* kmous = capability("kmous");
    mouseinterval(0);
    const mmask_t granted = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    session.mouseEnabled = kmous != nullptr && *kmous != '\0' && granted != 0 && has_mouse();
    if (!session.mouseEnabled) {
        return;
    }
    // ncurses' own output goes first: its request for reports switches any-motion tracking
    // off again in terminals that keep one tracking mode at a time.
    doupdate();
    if (!kmousIsSgr()) {
        writeToTerminal(ExtendedEncodingsOff);
    }
    writeToTerminal(AnyMotionOn);
}

void setUpScreenModes() {
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    curs_set(0);
    set_escdelay(25);
    // The screen is sent whole at each poll of the input; ncurses need not look for typed-ahead
    // input while it sends.
    typeahead(-1);
}

void endSession() {
    endwin();
    delscreen(screen);
    screen = nullptr;
}

} // namespace

std::string refusalHint(RefusalCause cause, const char* term, int width, int height) {
    switch (cause) {
    case RefusalCause::None:
        return {};
    case RefusalCause::NotATerminal:
        return "(Kestrel needs its standard input and output to be a terminal, not a file or a "
               "pipe.)\n";
    case RefusalCause::TooSmall: {
        char line[128];
        std::snprintf(line, sizeof line,
                      "(Kestrel needs a terminal of at least %dx%d characters; this one is "
                      "%dx%d.)\n",
                      ScreenColumns, ScreenRows, width, height);
        return line;
    }
    case RefusalCause::TerminalType:
        break;
    }
    std::string hint = "(Kestrel needs a terminal type that can address the cursor and show 8 "
                       "colours; ";
    if (term == nullptr || *term == '\0') {
        return hint + "TERM is not set.)\n";
    }
    // The name as typed, cut and with anything unprintable shown as '?'.
    std::string name;
    for (const char* c = term; *c != '\0' && name.size() < 40; ++c) {
        name += (*c >= 0x20 && *c <= 0x7E) ? *c : '?';
    }
    return hint + "TERM=" + name + " is not one.)\n";
}

bool terminalHasMouse() {
    if (session.active) {
        return session.mouseEnabled;
    }
    if (!standardStreamsAreTerminals()) {
        return false;
    }
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        return false;
    }
    const char* kmous = capability("kmous");
    const bool present = kmous != nullptr && *kmous != '\0';
    del_curterm(cur_term);
    return present;
}

bool enterTerminal() {
    if (session.active) {
        return true;
    }
    refusal = Refusal{};
    if (!standardStreamsAreTerminals()) {
        return refuse(RefusalCause::NotATerminal);
    }
    if (!terminalTypeIsUsable() || !terminalIsLargeEnough()) {
        return false;
    }
    saveTerminalModes();
    chooseCharacterSet();
    // Before ncurses starts, so that it leaves these signals to the layer.
    installSignalHandlers();
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        removeSignalHandlers();
        return refuse(RefusalCause::TerminalType);
    }
    set_term(screen);
    recordEmergencyRestore();
    if (LINES < ScreenRows || COLS < ScreenColumns) {
        const int width = COLS;
        const int height = LINES;
        endSession();
        restoreTerminalModes();
        removeSignalHandlers();
        return refuse(RefusalCause::TooSmall, width, height);
    }
    session.lost = false;
    setUpScreenModes();
    setUpColours();
    enableMouse();
    session.active = true;
    // Again, now with the mouse tracking to switch off.
    recordEmergencyRestore();
    return true;
}

void leaveTerminal() {
    if (!session.active) {
        return;
    }
    holdEndingSignals(true);
    session.active = false;
    endSession();
    if (session.mouseEnabled) {
        writeToTerminal(AnyMotionOff);
    }
    restoreTerminalModes();
    // A signal that came meanwhile is delivered after this, with its own default action.
    removeSignalHandlers();
    holdEndingSignals(false);
}

void drawCell(int row, int column) {
    if (!session.active) {
        return;
    }
    const ScreenCell& cell =
        screenCopy.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    const attr_t attributes = (session.brightByBold && cell.colour >= 8) ? A_BOLD : A_NORMAL;
    const short pair = session.pairsReady ? static_cast<short>(cell.colour + 1) : 0;
    // The bottom right cell of an 80x30 terminal is written, though ncurses answers ERR for it.
    if (session.utf8) {
        const wchar_t glyph[2] = {static_cast<wchar_t>(unicodeOfCp437(cell.character)), L'\0'};
        cchar_t drawn{};
        setcchar(&drawn, glyph, attributes, pair, nullptr);
        mvwadd_wch(stdscr, row - 1, column - 1, &drawn);
    } else {
        const NarrowGlyph glyph = narrowGlyphOfCp437(cell.character);
        const chtype character = glyph.lineDrawing
                                     ? NCURSES_ACS(glyph.character)
                                     : static_cast<chtype>(static_cast<unsigned char>(glyph.character));
        mvwaddch(stdscr, row - 1, column - 1, character | attributes | COLOR_PAIR(pair));
    }
    session.screenChanged = true;
}

void redrawScreen() {
    if (!session.active) {
        return;
    }
    werase(stdscr);
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int column = 1; column <= ScreenColumns; ++column) {
            drawCell(row, column);
        }
    }
    clearok(curscr, TRUE);
    wrefresh(stdscr);
    session.screenChanged = false;
}

} // namespace platform::host
