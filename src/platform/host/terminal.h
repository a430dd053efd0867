// The terminal implementation of the display, the BIOS keyboard and the mouse driver.
#pragma once

namespace platform {

// Installs the terminal display, keyboard and mouse as the program's devices. Nothing touches
// the terminal until the display mode is set.
void installTerminalDevices();

} // namespace platform
