// The input pump of the terminal: one stream of keys, mouse reports, resizes and Ctrl+L, decoded
// by ncurses and turned into BIOS key words and the mouse driver's state.
#include <curses.h>

#include "platform/host/terminal.h"
#include "platform/host/terminal_host.h"

namespace platform::host {
namespace {

constexpr wint_t CtrlL = 0x0C;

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
    if (pointer.buttonBits != before) {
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

// One input event; false when none came within the wait or the event ended the pump.
bool takeEvent(int waitMs) {
    wtimeout(stdscr, waitMs);
    wint_t input = 0;
    const int kind = wget_wch(stdscr, &input);
    if (kind == ERR) {
        return false;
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
        key = biosKeyOfCharacter(static_cast<char32_t>(input));
    }
    if (key == 0) {
        return true;
    }
    pendingKeys.push_back(key);
    return false;
}

} // namespace

void pumpInput(int waitMs) {
    if (!session.active || pointer.changeUnread || releaseClickedButtons()) {
        return;
    }
    // An idle poll sends nothing and asks ncurses for nothing but the input.
    if (session.screenChanged) {
        wnoutrefresh(stdscr);
        doupdate();
        session.screenChanged = false;
    }
    int wait = waitMs;
    while (!pointer.changeUnread && takeEvent(wait)) {
        wait = 0;
    }
}

} // namespace platform::host
