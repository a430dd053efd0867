// Dispatch of the display, keyboard and mouse services to the installed implementations.
#include "platform/devices.h"

namespace platform {
namespace {

// The devices in force when nothing is installed: no VGA, no keys, no mouse.
struct AbsentDisplay final : Display {
    // Setting the mode fails here with no explanation: failureHint is not overridden, so
    // displayFailureHint gives the base's empty string.
    bool setMode() override { return false; }
    void restoreMode() override {}
    void clear() override {}
    void setTextPosition(int, int) override {}
    void setTextColour(int) override {}
    void writeText(std::string_view) override {}
};

struct AbsentKeyboard final : Keyboard {
    bool keyReady() override { return false; }
    // Returns the key word 0 at once instead of waiting, since no key could ever end the wait.
    std::uint16_t readKey() override { return 0; }
};

struct AbsentMouse final : Mouse {
    std::uint16_t reset() override { return 0; }
    void show() override {}
    void hide() override {}
    // A zeroed reading: position 0,0, no buttons, no wheel steps.
    MouseReading read() override { return {}; }
};

AbsentDisplay absentDisplay;
AbsentKeyboard absentKeyboard;
AbsentMouse absentMouse;

// These pointers are never null, which is why the functions below call through them without a
// check.
Display* display = &absentDisplay;
Keyboard* keyboard = &absentKeyboard;
Mouse* mouse = &absentMouse;

} // namespace

// The caller keeps ownership: a device must outlive its use here, and the one it replaces is not
// deleted.
void installDevices(Display* newDisplay, Keyboard* newKeyboard, Mouse* newMouse) {
    // Each argument is settled separately, and nullptr does not keep the earlier device: (&d,
    // nullptr, nullptr) installs d and drops any keyboard and mouse installed before.
    display = newDisplay != nullptr ? newDisplay : &absentDisplay;
    keyboard = newKeyboard != nullptr ? newKeyboard : &absentKeyboard;
    mouse = newMouse != nullptr ? newMouse : &absentMouse;
}

bool displaySetMode() {
    return display->setMode();
}
void displayRestoreMode() {
    display->restoreMode();
}
void displayClear() {
    display->clear();
}
void displaySetTextPosition(int row, int column) {
    display->setTextPosition(row, column);
}
void displaySetTextColour(int colour) {
    display->setTextColour(colour);
}
void displayWriteText(std::string_view cp437) {
    display->writeText(cp437);
}
std::string displayFailureHint() {
    return display->failureHint();
}

bool keyboardKeyReady() {
    return keyboard->keyReady();
}
std::uint16_t keyboardReadKey() {
    return keyboard->readKey();
}

std::uint16_t mouseReset() {
    return mouse->reset();
}
void mouseShow() {
    mouse->show();
}
void mouseHide() {
    mouse->hide();
}
MouseReading mouseRead() {
    return mouse->read();
}
// Stays false for a mouse that does not override reportArrived, as with the absent one.
bool mouseReportArrived() {
    return mouse->reportArrived();
}

} // namespace platform
