// The display, BIOS keyboard and mouse driver: interfaces and the free functions that reach the
// installed implementations (terminal on the host, memory display and scripted input in tests).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The VGA 640x480 16-colour screen used as 80x30 character cells.
struct Display {
    virtual ~Display() = default;
    virtual bool setMode() = 0;     // false = no VGA
    virtual void restoreMode() = 0; // back to the start-up mode
    virtual void clear() = 0;
    virtual void setTextPosition(int row, int column) = 0; // row 1-30, column 1-80
    virtual void setTextColour(int colour) = 0;            // palette index 0-15
    virtual void writeText(std::string_view cp437) = 0;    // advances the position
    // After setMode failed: one line for a person, newline included, saying what to change
    // (the terminal's size, type, or the redirection); empty when there is nothing to say.
    virtual std::string failureHint() { return {}; }
};

// BIOS keyboard service: key words with the scan code in the high byte.
struct Keyboard {
    virtual ~Keyboard() = default;
    virtual bool keyReady() = 0;
    virtual std::uint16_t readKey() = 0; // waits for a key
};

struct MouseReading {
    int x = 0;       // pixels, 0-639
    int y = 0;       // pixels, 0-479
    int buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
    // Wheel steps since the last reading, as the wheel drivers of DOS count them: negative
    // turned up (away from the user), positive down.
    int wheel = 0;
};

// Mouse driver (INT 33h functions 0-3).
struct Mouse {
    virtual ~Mouse() = default;
    virtual std::uint16_t reset() = 0; // 0xFFFF when a mouse is there, else 0
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual MouseReading read() = 0;
    // Whether a report has come from the mouse since the program started: a terminal's mouse is
    // known to be there only once it is used. Stays true.
    virtual bool reportArrived() { return false; }
};

// Installs the implementations that the free functions below reach. nullptr installs a device
// that is not there: a display whose mode cannot be set, no keys, no mouse.
void installDevices(Display* display, Keyboard* keyboard, Mouse* mouse);

bool displaySetMode();
void displayRestoreMode();
void displayClear();
void displaySetTextPosition(int row, int column);
void displaySetTextColour(int colour);
void displayWriteText(std::string_view cp437);
std::string displayFailureHint();

bool keyboardKeyReady();
std::uint16_t keyboardReadKey();

std::uint16_t mouseReset();
void mouseShow();
void mouseHide();
MouseReading mouseRead();
bool mouseReportArrived();

} // namespace platform
