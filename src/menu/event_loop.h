// The menu's event loop: keys and mouse areas to their handlers, until start or abort.
// Reads and writes menuKept (the mouse turns on at its first report; the keyboard cursor),
// the launch settings and the catalogue's marks through the handlers; draws the status line.
// Ends the run on Esc, Ctrl+C or the right button, with the farewell message and exit code 1;
// a handler may end it as well (AUTO SELECT's read errors).
#pragma once

namespace menu {

// Returns when the player starts DOOM; an abort ends the run inside.
void runMenu();

} // namespace menu
