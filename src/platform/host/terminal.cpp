// Terminal devices; until the terminal display exists the mode can never be set.
#include "platform/host/terminal.h"

#include "platform/devices.h"

namespace platform {

void installTerminalDevices() { installDevices(nullptr, nullptr, nullptr); }

} // namespace platform
