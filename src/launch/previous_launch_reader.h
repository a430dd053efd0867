// READ PREVIOUS: the launch settings and marked files back from START.BAT and START.OPT.
#pragma once

namespace launch {

// Reads START.BAT of the current directory (and the START.OPT it names) back into
// core::settings, core::extraSwitches and the catalogue entries' marks, keeping what the DOOM
// version offers consistent. Without a START.BAT nothing changes and the answer is false; a
// file that cannot be read to its end keeps what was read so far. Never ends the run.
bool readPreviousLaunch();

} // namespace launch
