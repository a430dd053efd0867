// The menu's event loop: keys and mouse areas to their handlers, until start or abort.
#pragma once

namespace menu {

// Returns when the player starts DOOM; an abort ends the run inside.
void runMenu();

} // namespace menu
