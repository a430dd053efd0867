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

// How long keyReady waits for input before it answers that no key is there, so that the
// menu's poll loop leaves the processor idle.
constexpr int KeyWaitMs = 10;
// readKey waits in steps of this length; the screen is sent between them.
constexpr int ReadKeyStepMs = 100;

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
    bool keyReady() override {
        // A button change waits for one reading of the mouse; one that no reading takes (the
        // program does not use the mouse) must not hold up the keys behind it.
        if (!host::pointer.changeUnread) {
            host::pointer.pollsWithChangeUnread = 0;
        } else if (++host::pointer.pollsWithChangeUnread > 1) {
            host::pointer.changeUnread = false;
        }
        if (host::pendingKeys.empty()) {
            host::pumpInput(KeyWaitMs);
        }
        return !host::pendingKeys.empty();
    }

    // Mouse events that come while a key is awaited only move the pointer.
    std::uint16_t readKey() override {
        while (host::pendingKeys.empty()) {
            if (!host::session.active) {
                return 0;
            }
            host::pointer.changeUnread = false;
            host::pumpInput(ReadKeyStepMs);
        }
        const std::uint16_t key = host::pendingKeys.front();
        host::pendingKeys.pop_front();
        return key;
    }
};

struct TerminalMouse final : Mouse {
    std::uint16_t reset() override {
        host::pointer.showLevel = -1;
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
            host::pumpInput(0);
        }
        host::pointer.changeUnread = false;
        return MouseReading{host::pointer.column * 8, host::pointer.row * 16,
                            host::pointer.buttonBits};
    }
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
