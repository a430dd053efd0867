// What kestrel-play checks before it runs the menu, so that a player learns of a missing engine
// or IWAD before choosing anything: the start directory lies on a DOS drive, the engine is
// found and, for a port, an IWAD. The launch is not written yet, so the engine is chosen for
// the DOOM program in the DOOM directory that kestrel's configuration names.
#pragma once

#include <string>
#include <vector>

#include "play/play_options.h"

namespace play {

// The DOOM directory kestrel will take from its configuration file (KESTREL.CFG in the DOS
// layer's current directory, or the file of the last "+FILE" among kestrel's arguments): the
// last DOOMDIR path, in upper case as kestrel takes it; "." (the start directory) when the file
// names none or is not there. A file that kestrel will refuse is kestrel's to report.
std::string configuredDoomDirectory(const std::vector<std::string>& kestrelArguments);

// Installs the user's drive table and the working directory as the start in the DOS layer,
// then checks. Ends the run (exit code 1, one line) when the working directory lies on no
// drive, no engine is found, or a port would have no IWAD (or --iwad's file is not there).
// When the only IWADs found are DOOM II's, writes a warning line and returns.
void checkBeforeMenu(const PlayOptions& options);

} // namespace play
