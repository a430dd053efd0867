// Mouse and keyboard input: the pointer, the mouse state with its click memory, and keys.
#pragma once

#include <cstdint>

namespace menu {

struct MouseState {
    std::int16_t column = 0;     // cell under the pointer, from 0: x / 8
    std::int16_t row = 0;        // y / 16
    std::int16_t lastColumn = 0; // cell at which the event loop last handled a mouse event
    std::int16_t lastRow = 0;
    std::uint8_t moved = 0;      // the cell differs from (lastColumn, lastRow)
    std::uint8_t leftDown = 0;   // 1 or 0
    std::uint8_t rightDown = 0;  // 2 or 0
    std::uint8_t middleDown = 0; // 4 or 0
    std::uint8_t leftHeld = 0;   // down at the reading before and still down
};

extern MouseState mouseState;

// Mouse driver reset; 0xFFFF when a driver is there, else 0.
std::uint16_t resetMouse();
void showPointer();
void hidePointer();
void readMouse();

// The left button went down since the previous reading.
bool freshClick();

bool keyReady();
std::uint16_t readKey();

// The character code of a key word, a-z taken as A-Z.
std::uint8_t upperCaseKey(std::uint16_t key);

void resetInputState();

} // namespace menu
