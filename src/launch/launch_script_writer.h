// START.BAT and START.OPT from the launch settings and the marked WAD files.
#pragma once

namespace launch {

// Restores the display, writes the launch files, releases everything and ends with exit code 0
// (or 1 when a file cannot be written).
[[noreturn]] void writeLaunchScript();

} // namespace launch
