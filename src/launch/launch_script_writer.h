// START.BAT and START.OPT from the launch settings and the marked WAD files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace launch {

// The launch files as the current choices make them, byte for byte but for the line ends.
struct LaunchText {
    std::vector<std::string> batchLines; // START.BAT's lines as written, without their CR LF
    std::size_t programLine = 0;         // the index of the line that starts the program
    bool withResponseFile = false;       // from DOOM 1.5 on START.OPT is written too
    std::string responseFile;            // START.OPT's text, "\n" standing for each CR LF
};

// Composes START.BAT (and START.OPT) from core::settings, core::extraSwitches, core::start's
// start drive and directory, core::setup's DOOM drive and directory and the marked catalogue
// entries. Reads nothing from disk and changes nothing. The writer writes exactly this, and the
// start command's limits check measures it.
LaunchText composeLaunch();

// Writes composeLaunch() as START.BAT (and START.OPT) in the current directory, the start
// directory. A file that cannot be written ends the run with the disk-full message; the old
// files then stay as they were.
void writeLaunchScript();

} // namespace launch
