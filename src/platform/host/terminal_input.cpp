// The input pump of the terminal: one stream of keys, mouse reports, resizes and Ctrl+L, decoded
// by ncurses and turned into BIOS key words and the mouse driver's state.
#include <cerrno>

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/host/terminal.h"
#include "platform/host/terminal_host.h"

namespace platform::host {

void (*idleHook)() = nullptr;

bool EscapeTail::take(char32_t byte) {
    switch (part_) {
    case Part::First:
        if (byte == U'[') {
            part_ = Part::Control;
            x10Left_ = 3;
            return true;
        }
        if (byte == U'O') {
            part_ = Part::Ss3;
            return true;
        }
        if (byte == U']' || byte == U'P' || byte == U'_' || byte == U'^' || byte == U'X') {
            part_ = Part::String;
            return true;
        }
        return false; // ESC and one character
    case Part::Control:
        // An X10 mouse report: ESC [ M and three bytes of button, column and row.
        if (byte == U'M' && x10Left_ == 3) {
            part_ = Part::X10;
            return true;
        }
        x10Left_ = 0;
        // Parameter and intermediate bytes go on; the final byte (or anything else) ends it.
        return byte >= 0x20 && byte <= 0x3F;
    case Part::X10:
        return --x10Left_ > 0;
    case Part::Ss3:
        return false;
    case Part::String:
        if (byte == 0x07) {
            return false;
        }
        if (byte == 0x1B) {
            part_ = Part::StringEscape;
        }
        return true;
    case Part::StringEscape:
        return false;
    }
    return false;
}

namespace {

constexpr wint_t CtrlL = 0x0C;
constexpr wint_t Escape = 0x1B;
constexpr std::uint16_t EscapeKey = 0x011B;

struct ButtonEvents {
    mmask_t pressed;
    mmask_t released;
    mmask_t clicked;
    int bit; // the driver's button bit
};

// ncurses numbers the buttons left, middle, right; the driver has bit 0 left, 1 right,
// 2 middle. Click events come only if ncurses combines a press and a release: the button is
// then down for one reading and up at the next.
constexpr ButtonEvents Buttons[] = {
    {BUTTON1_PRESSED, BUTTON1_RELEASED,
     BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED, 1},
    {BUTTON3_PRESSED, BUTTON3_RELEASED,
     BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED, 2},
    {BUTTON2_PRESSED, BUTTON2_RELEASED,
     BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED, 4},
};

int clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

void takeMouseEvent() {
    MEVENT event{};
    if (getmouse(&event) != OK) {
        return;
    }
    pointer.reportArrived = true;
    pointer.column = clamp(event.x, 0, ScreenColumns - 1);
    pointer.row = clamp(event.y, 0, ScreenRows - 1);
    const int before = pointer.buttonBits;
    for (const ButtonEvents& button : Buttons) {
        if ((event.bstate & (button.pressed | button.clicked)) != 0) {
            pointer.buttonBits |= button.bit;
        }
        if ((event.bstate & button.released) != 0) {
            pointer.buttonBits &= ~button.bit;
        }
        if ((event.bstate & button.clicked) != 0) {
            pointer.releaseAfterClick |= button.bit;
        }
    }
    // ncurses reports a wheel step as a press of button 4 (up) or 5 (down), with no release.
    const int wheelBefore = pointer.wheel;
    if ((event.bstate & BUTTON4_PRESSED) != 0) {
        --pointer.wheel;
    }
    if ((event.bstate & BUTTON5_PRESSED) != 0) {
        ++pointer.wheel;
    }
    if (pointer.buttonBits != before || pointer.wheel != wheelBefore) {
        pointer.changeUnread = true;
    }
}

// The release half of a click event, once its press has been read.
bool releaseClickedButtons() {
    if (pointer.releaseAfterClick == 0) {
        return false;
    }
    pointer.buttonBits &= ~pointer.releaseAfterClick;
    pointer.releaseAfterClick = 0;
    pointer.changeUnread = true;
    return true;
}

// Takes one event from ncurses without waiting: ERR when none is there.
int readNow(wint_t& input) {
    wtimeout(stdscr, 0);
    return wget_wch(stdscr, &input);
}

// The terminal has reached the end of its input: it is readable, yet holds nothing.
bool inputAtEnd() {
    pollfd poller{STDIN_FILENO, POLLIN, 0};
    int queued = 0;
    return poll(&poller, 1, 0) == 1 && ioctl(STDIN_FILENO, FIONREAD, &queued) == 0 && queued == 0;
}

enum class Waited : std::uint8_t { Input, Nothing, Lost };

// Sleeps in poll until the terminal has input, a signal comes or waitMs passes (WaitForInput:
// no limit). A hang-up or an error on the terminal is Lost.
Waited waitForTerminal(int waitMs) {
    if (waitMs == WaitForInput && idleHook != nullptr) {
        idleHook();
    }
    pollfd poller{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&poller, 1, waitMs);
    if (ready < 0) {
        return errno == EINTR ? Waited::Input : Waited::Lost;
    }
    if (ready == 0) {
        return Waited::Nothing;
    }
    return (poller.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 ? Waited::Lost : Waited::Input;
}

void markLost() {
    session.lost = true;
}

// An ESC that ncurses gave back as a character: with nothing behind it, the Esc key; with more
// bytes at once, a sequence that ncurses does not know, read to its end and dropped. Mouse
// reports and resizes met on the way are taken as usual.
std::uint16_t takeEscape() {
    wint_t input = 0;
    int kind = readNow(input);
    if (kind == ERR) {
        return EscapeKey;
    }
    EscapeTail tail;
    for (;;) {
        if (kind == KEY_CODE_YES) {
            if (input == KEY_MOUSE) {
                takeMouseEvent();
            } else if (input == KEY_RESIZE) {
                redrawScreen();
            }
            return 0;
        }
        if (!tail.take(static_cast<char32_t>(input))) {
            return 0;
        }
        // The rest of a sequence comes within the escape delay, as ncurses waits for it.
        wtimeout(stdscr, ESCDELAY);
        kind = wget_wch(stdscr, &input);
        if (kind == ERR) {
            return 0;
        }
    }
}

// One input event, waiting up to waitMs for it; false when none came or the event ended the
// pump (a key, a lost terminal).
bool takeEvent(int waitMs) {
    wint_t input = 0;
    int kind = readNow(input);
    if (kind == ERR) {
        if (waitMs == NoWait) {
            return false;
        }
        const Waited waited = waitForTerminal(waitMs);
        if (takeContinued()) {
            resumeScreen();
        }
        if (waited == Waited::Lost) {
            markLost();
            return false;
        }
        if (waited == Waited::Nothing) {
            return false;
        }
        kind = readNow(input);
        if (kind == ERR) {
            if (inputAtEnd()) {
                markLost();
            }
            return false;
        }
    }
    ++inputEventsTaken;
    std::uint16_t key = 0;
    if (kind == KEY_CODE_YES) {
        if (input == KEY_MOUSE) {
            takeMouseEvent();
            return true;
        }
        if (input == KEY_RESIZE) {
            redrawScreen();
            return true;
        }
        key = biosKeyOfCursesKey(static_cast<int>(input));
    } else {
        if (input == CtrlL) {
            redrawScreen();
            return true;
        }
        key = input == Escape ? takeEscape() : biosKeyOfCharacter(static_cast<char32_t>(input));
    }
    if (key == 0) {
        return true;
    }
    pendingKeys.push_back(key);
    return false;
}

} // namespace

void pumpInput(int waitMs) {
    if (!session.active || session.lost) {
        return;
    }
    if (takeContinued()) {
        resumeScreen();
    }
    if (pointer.changeUnread || releaseClickedButtons()) {
        return;
    }
    // An idle poll sends nothing and asks ncurses for nothing but the input.
    if (session.screenChanged) {
        sendScreen();
    }
    int wait = waitMs;
    while (!pointer.changeUnread && takeEvent(wait)) {
        wait = 0;
    }
}

} // namespace platform::host
