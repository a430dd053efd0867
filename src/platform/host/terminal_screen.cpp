// The terminal session with ncurses: entering and leaving the terminal mode, the colours, the
// mouse reports, and drawing the layer's copy of the 80x30 cells.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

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
OutputStrings outputStrings;
OutputState outputState;
SentCells sentCells;

// Any-motion tracking, so the pointer's cell is known without a button held.
constexpr const char* AnyMotionOn = "\033[?1003h";
constexpr const char* AnyMotionOff = "\033[?1003l";
// Report encodings that ncurses does not decode under an X10-form kmous; an earlier program may
// have left one of them on in the terminal.
constexpr const char* ExtendedEncodingsOff = "\033[?1006l\033[?1015l\033[?1005l";
constexpr const char* SgrKmous = "\033[<";

// The layer's own output goes straight to the terminal, after ncurses' output.
void writeToTerminal(std::string_view bytes) {
    const char* next = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, next, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        next += written;
        length -= static_cast<std::size_t>(written);
    }
}

bool standardStreamsAreTerminals() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

// ncurses reports a failed allocation as it reports a terminal type it does not know: errno,
// cleared before the call, tells them apart, and a run out of memory ends as any other does.
void failOnWantOfMemory() {
    if (errno == ENOMEM) {
        throw std::bad_alloc();
    }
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
    errno = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        failOnWantOfMemory();
        return refuse(RefusalCause::TerminalType);
    }
    const bool usable =
        capability("cup") != nullptr && tigetnum("colors") >= 8 && capability("setaf") != nullptr;
    del_curterm(cur_term);
    return usable || refuse(RefusalCause::TerminalType);
}

bool kmousIsSgr() {
    const char* kmous = capability("kmous");
    return kmous != nullptr && std::strcmp(kmous, SgrKmous) == 0;
}

std::string parameterised(const char* capabilityName, int first, int second = 0) {
    const char* value = capability(capabilityName);
    if (value == nullptr) {
        return {};
    }
    const char* expanded = tiparm(value, first, second);
    return expanded == nullptr ? std::string() : std::string(expanded);
}

std::string plain(const char* capabilityName) {
    const char* value = capability(capabilityName);
    return value == nullptr ? std::string() : std::string(value);
}

// ASCII stand-ins for the ACS letters that the terminal's set lacks or would send as a byte
// from 0x80 to 0x9F.
char asciiOfLineDrawing(char letter) {
    switch (letter) {
    case 'q':
        return '-';
    case 'x':
        return '|';
    case 'a':
        return ':';
    case 'h':
    case '0':
        return '#';
    default:
        return '+';
    }
}

// The strings of the terminal description in use, for the layer's own output of the cells.
void takeOutputStrings() {
    OutputStrings strings;
    strings.utf8 = session.utf8;
    const int colours = tigetnum("colors");
    strings.colours = colours >= 8 && capability("setaf") != nullptr;
    strings.brightByBold = colours < 16;
    strings.lastCellScrolls = tigetflag("am") == 1 && tigetflag("xenl") != 1;
    strings.resetAttributes = plain("sgr0");
    strings.bold = plain("bold");
    // With 256 colours each palette index is drawn in the xterm-256 colour nearest to the VGA's
    // own, on the VGA's black, so the screen does not take the terminal's theme; with 8 or 16
    // the terminal's own colours are all there is. The terminal's palette is never redefined.
    const bool vgaColours = colours >= 256;
    if (strings.colours) {
        strings.blackBackground =
            parameterised("setab", vgaColours ? xterm256ColourOf(0) : COLOR_BLACK);
        for (int index = 0; index < 16; ++index) {
            const int colour = vgaColours ? xterm256ColourOf(index) : terminalColourOf(index);
            strings.foreground[static_cast<std::size_t>(index)] =
                parameterised("setaf", strings.brightByBold ? (colour & 7) : colour);
        }
    }
    strings.lineDrawingOn = plain("smacs");
    strings.lineDrawingOff = plain("rmacs");
    for (const char letter : std::string_view("lkmjtuvwqxnah0")) {
        const auto index = static_cast<std::size_t>(letter);
        const chtype shown = NCURSES_ACS(letter);
        const auto byte = static_cast<unsigned char>(shown & A_CHARTEXT);
        const bool inSet = (shown & A_ALTCHARSET) != 0 && !strings.lineDrawingOn.empty();
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
            strings.lineDrawingBytes[index] = asciiOfLineDrawing(letter);
            strings.lineDrawingInSet[index] = false;
        } else {
            strings.lineDrawingBytes[index] = static_cast<char>(byte);
            strings.lineDrawingInSet[index] = inSet;
        }
    }
    strings.cursorAddress = [](int row, int column) { return parameterised("cup", row, column); };
    if (capability("hpa") != nullptr) {
        strings.columnAddress = [](int column) { return parameterised("hpa", column); };
    }
    outputStrings = std::move(strings);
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
    errno = 0;
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        removeSignalHandlers();
        failOnWantOfMemory();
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
    takeOutputStrings();
    // ncurses sends its start (the alternate screen, keypad, cursor) and clears; from here on
    // the layer alone draws, and ncurses' own screen stays blank and untouched.
    wrefresh(stdscr);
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
    std::string normal;
    appendNormalAttributes(outputState, outputStrings, normal);
    writeToTerminal(normal);
    endSession();
    if (session.mouseEnabled) {
        writeToTerminal(AnyMotionOff);
    }
    restoreTerminalModes();
    // A signal that came meanwhile is delivered after this, with its own default action.
    removeSignalHandlers();
    holdEndingSignals(false);
}

void drawCell(int, int) {
    if (session.active) {
        session.screenChanged = true;
    }
}

void resumeScreen() {
    if (!session.active || session.lost) {
        return;
    }
    if (session.mouseEnabled) {
        if (!kmousIsSgr()) {
            writeToTerminal(ExtendedEncodingsOff);
        }
        writeToTerminal(AnyMotionOn);
    }
    redrawScreen();
}

void sendScreen() {
    if (!session.active || session.lost) {
        return;
    }
    std::string out;
    appendScreenChanges(screenCopy, sentCells, outputState, outputStrings, LINES, COLS, out);
    writeToTerminal(out);
    session.screenChanged = false;
}

void redrawScreen() {
    if (!session.active || session.lost) {
        return;
    }
    // After a resize ncurses has its own blank screen to send first.
    wrefresh(stdscr);
    std::string out;
    appendNormalAttributes(outputState, outputStrings, out);
    out += plain("clear");
    outputState = OutputState{};
    sentCells = SentCells{};
    appendScreenChanges(screenCopy, sentCells, outputState, outputStrings, LINES, COLS, out);
    writeToTerminal(out);
    session.screenChanged = false;
}

} // namespace platform::host
