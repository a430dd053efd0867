// The terminal devices: the display over the layer's copy of the cells, the BIOS keyboard and
// the mouse driver over the input pump, and their installation.
#include "platform/host/terminal.h"

#include <cstdlib>

#include "platform/devices.h"
#include "platform/host/terminal_host.h"
#include "platform/process.h"

namespace platform {
namespace {

using host::ScreenColumns;
using host::screenCopy;
using host::ScreenRows;

// What a lost terminal gives for every key asked for: Esc, the player's way out, which a dialog
// takes as "no".
constexpr std::uint16_t EscapeKey = 0x011B;

bool mouseFromFirstReport = true;

void clearCopy() {
    for (auto& row : screenCopy.cells) {
        row.fill(host::ScreenCell{});
    }
    screenCopy.row = 1;
    screenCopy.column = 1;
}

struct TerminalDisplay final : Display {
    // Setting the mode clears the screen, as the VGA mode set does.
    bool setMode() override {
        if (!host::enterTerminal()) {
            return false;
        }
        clearCopy();
        host::redrawScreen();
        return true;
    }

    void restoreMode() override { host::leaveTerminal(); }

    std::string failureHint() override {
        return host::refusalHint(host::refusal.cause, std::getenv("TERM"), host::refusal.width,
                                 host::refusal.height);
    }

    void clear() override {
        clearCopy();
        host::redrawScreen();
    }

    void setTextPosition(int row, int column) override {
        screenCopy.row = row;
        screenCopy.column = column;
    }

    void setTextColour(int colour) override {
        screenCopy.colour = static_cast<std::uint8_t>(colour & 0x0F);
    }

    // Whole cells are replaced; the position runs on along the row and wraps to the next, as
    // the BIOS teletype output does. Nothing is sent until input is polled.
    void writeText(std::string_view cp437) override {
        for (const char byte : cp437) {
            const int row = screenCopy.row;
            const int column = screenCopy.column;
            if (row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns) {
                screenCopy.cells[static_cast<std::size_t>(row - 1)]
                                [static_cast<std::size_t>(column - 1)] =
                    host::ScreenCell{static_cast<unsigned char>(byte), screenCopy.colour};
                host::drawCell(row, column);
            }
            if (++screenCopy.column > ScreenColumns) {
                screenCopy.column = 1;
                ++screenCopy.row;
            }
        }
    }
};

struct TerminalKeyboard final : Keyboard {
    // Sleeps until input comes when nothing is left for the program to act on; a reading of
    // the mouse that told something new lets one poll answer at once, so that the program's
    // loop acts on it first.
    bool keyReady() override {
        // A button change waits for one reading of the mouse; one that no reading takes (the
        // program does not use the mouse) must not hold up the keys behind it.
        if (!host::pointer.changeUnread) {
            host::pointer.pollsWithChangeUnread = 0;
        } else if (++host::pointer.pollsWithChangeUnread > 1) {
            host::pointer.changeUnread = false;
        }
        if (host::pendingKeys.empty()) {
            const bool mayWait = !host::pointer.readingNew;
            host::pointer.readingNew = false;
            host::pumpInput(mayWait ? host::WaitForInput : host::NoWait);
        }
        return !host::pendingKeys.empty() || host::session.lost;
    }

    // Mouse events that come while a key is awaited only move the pointer.
    std::uint16_t readKey() override {
        while (host::pendingKeys.empty()) {
            if (host::session.lost) {
                return EscapeKey;
            }
            if (!host::session.active) {
                return 0;
            }
            host::pointer.changeUnread = false;
            host::pumpInput(host::WaitForInput);
        }
        const std::uint16_t key = host::pendingKeys.front();
        host::pendingKeys.pop_front();
        return key;
    }
};

struct TerminalMouse final : Mouse {
    std::uint16_t reset() override {
        host::pointer.showLevel = -1;
        host::pointer.nextReadingNew = true;
        if (mouseFromFirstReport) {
            return 0;
        }
        return host::terminalHasMouse() ? 0xFFFF : 0;
    }

    // The terminal draws its own pointer; the driver's counter is kept all the same.
    void show() override {
        if (host::pointer.showLevel < 0) {
            ++host::pointer.showLevel;
        }
    }

    void hide() override { --host::pointer.showLevel; }

    // A button change that the input pump took is reported before any later input is taken.
    MouseReading read() override {
        if (!host::pointer.changeUnread) {
            host::pumpInput(host::NoWait);
        }
        host::PointerState& p = host::pointer;
        p.changeUnread = false;
        p.readingNew = p.nextReadingNew || p.column != p.readColumn || p.row != p.readRow ||
                       p.buttonBits != p.readButtons || p.wheel != 0;
        p.nextReadingNew = false;
        p.readColumn = p.column;
        p.readRow = p.row;
        p.readButtons = p.buttonBits;
        const int wheel = p.wheel;
        p.wheel = 0;
        return MouseReading{p.column * 8, p.row * 16, p.buttonBits, wheel};
    }

    bool reportArrived() override { return host::pointer.reportArrived; }
};

TerminalDisplay theDisplay;
TerminalKeyboard theKeyboard;
TerminalMouse theMouse;

void restoreAtExit() {
    restoreTerminal();
}

} // namespace

Display& terminalDisplay() {
    return theDisplay;
}
Keyboard& terminalKeyboard() {
    return theKeyboard;
}
Mouse& terminalMouse() {
    return theMouse;
}
long terminalInputEvents() {
    return host::inputEventsTaken;
}

void restoreTerminal() {
    host::leaveTerminal();
}

void setMouseFromFirstReport(bool enabled) {
    mouseFromFirstReport = enabled;
}

void setTerminalIdleHook(void (*hook)()) {
    host::idleHook = hook;
}

void installTerminalDevices() {
    static bool exitHandlersAdded = false;
    if (!exitHandlersAdded) {
        addExitHook(restoreTerminal);
        std::atexit(restoreAtExit);
        exitHandlersAdded = true;
    }
    installDevices(&theDisplay, &theKeyboard, &theMouse);
}

} // namespace platform
