// Mouse and keyboard input over the mouse driver and the BIOS keyboard service.
#include "menu/input.h"

#include "core/dos_text.h"
#include "core/launch_settings.h"
#include "platform/devices.h"

namespace menu {

MouseState mouseState;

std::uint16_t resetMouse() {
    return platform::mouseReset();
}

void showPointer() {
    if (core::menuKept.mousePresent) {
        platform::mouseShow();
    }
}

void hidePointer() {
    if (core::menuKept.mousePresent) {
        platform::mouseHide();
    }
}

void readMouse() {
    MouseState& m = mouseState;
    // The previous reading's button state is kept before the new one overwrites it, so a press
    // gives leftDown 1 with leftHeld 0 for one reading, then 1 with 1 while the button stays down.
    m.leftHeld = m.leftDown;
    const platform::MouseReading reading = platform::mouseRead();
    m.leftDown = (reading.buttons & 1) != 0 ? 1 : 0;
    m.rightDown = (reading.buttons & 2) != 0 ? 2 : 0;
    // Pixels become cells counted from 0: x 639 gives column 79, y 479 gives row 29. The layout's
    // places count from 1, so callers add 1.
    m.column = static_cast<std::int16_t>(reading.x / 8);
    m.row = static_cast<std::int16_t>(reading.y / 16);
    m.wheel = reading.wheel;
    // The comparison is with the cell last handled, not the one last read: lastColumn and lastRow
    // are left to the event loop.
    m.moved = (m.column != m.lastColumn || m.row != m.lastRow) ? 1 : 0;
    if (m.leftDown == 0) {
        m.leftHeld = 0;
    }
}

bool mouseReportArrived() {
    return platform::mouseReportArrived();
}

bool freshClick() {
    return mouseState.leftDown != 0 && mouseState.leftHeld == 0;
}

bool keyReady() {
    return platform::keyboardKeyReady();
}

std::uint16_t readKey() {
    return platform::keyboardReadKey();
}

std::uint8_t upperCaseKey(std::uint16_t key) {
    const auto character = static_cast<std::uint8_t>(key & 0xFF);
    return static_cast<std::uint8_t>(core::upperAscii(static_cast<char>(character)));
}

void resetInputState() {
    mouseState = MouseState{};
}

} // namespace menu
