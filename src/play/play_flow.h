// kestrel-play from its command line to the engine: kestrel's menu, then its launch started in
// DOSBox or a native port.
#pragma once

#include <string>

#include "play/play_options.h"
#include "play/scratch_run.h"

namespace play {

// Checks what it can before the menu (checkBeforeMenu: the start drive, the engine, a port's
// IWAD), then runs kestrel (the one next to this executable, else the one on PATH) in the
// current directory with the arguments after "--". When it ends with a code other than 0, ends with
// that code and adds nothing. Otherwise installs the host drives and starts the launch.
[[noreturn]] void playMain(int argc, char** argv);

// Reads the launch of the DOS layer's current directory (START.BAT and START.OPT), chooses the
// engine and starts it in place of this process; for DOSBox its files go into a private
// directory made for this run in scratch (a port needs none). With --print writes the command
// (and for DOSBox its files, named in the directory that would be made) on the standard output
// instead, makes nothing and ends with exit code 0. Every failure ends the run with one line
// and exit code 1.
[[noreturn]] void startLaunch(const PlayOptions& options, const ScratchPlace& scratch);

} // namespace play
