// Mouse and keyboard input: the pointer, the mouse state with its click memory, and keys.
// Reads menuKept.mousePresent (the pointer is shown and hidden only with a mouse); writes
// mouseState alone. Never ends the run.
#pragma once

#include <cstdint>

namespace menu {

// What a handler was called for: the pointer on its field (a click there acts), or its key.
enum class Trigger : std::uint8_t { Pointer, Key };

struct MouseState {
    std::int16_t column = 0;     // cell under the pointer, from 0: x / 8
    std::int16_t row = 0;        // y / 16
    std::int16_t lastColumn = 0; // cell at which the event loop last handled a mouse event
    std::int16_t lastRow = 0;
    std::uint8_t moved = 0;     // the cell differs from (lastColumn, lastRow)
    std::uint8_t leftDown = 0;  // 1 or 0
    std::uint8_t rightDown = 0; // 2 or 0
    std::uint8_t leftHeld = 0;  // down at the reading before and still down
    int wheel = 0;              // wheel steps of the reading not yet acted on: negative up
};

extern MouseState mouseState;

// Mouse driver reset; 0xFFFF when a driver is there, else 0.
std::uint16_t resetMouse();
void showPointer();
void hidePointer();
void readMouse();

// Whether a report has come from the mouse since the program started (a terminal's mouse is
// known to be there only once it is used).
bool mouseReportArrived();

// The left button went down since the previous reading.
bool freshClick();

bool keyReady();
std::uint16_t readKey();

// The character code of a key word, a-z taken as A-Z.
std::uint8_t upperCaseKey(std::uint16_t key);

void resetInputState();

} // namespace menu
