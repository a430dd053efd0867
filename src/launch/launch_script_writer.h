// START.BAT and START.OPT from the launch settings and the marked WAD files.
#pragma once

namespace launch {

// Writes START.BAT (and from DOOM 1.5 on START.OPT) in the start directory from core::settings,
// core::extraSwitches, core::setup's DOOM drive and directory and the marked catalogue entries.
// A file that cannot be written ends the run with the disk-full message (the old files stay).
void writeLaunchScript();

} // namespace launch
