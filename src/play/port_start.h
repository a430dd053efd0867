// A launch in a native port (Chocolate Doom, Crispy Doom): started in the host directory of
// DOOM's directory with the launch's arguments as written, each file by its host path, and
// -iwad.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "launch/launch_as_run.h"
#include "play/engine_command.h"

namespace play {

// The IWAD names DOS DOOM looks for, in this order (DOOM 1.9's own), then Freedoom's: the one
// DOOM loads in DOSBox. A port is given the IWAD that fits the launch instead (iwad_choice.h).
inline constexpr const char* IwadNames[] = {
    "DOOM2F.WAD", "DOOM2.WAD", "PLUTONIA.WAD",  "TNT.WAD",       "DOOMU.WAD",
    "DOOM.WAD",   "DOOM1.WAD", "FREEDOOM2.WAD", "FREEDOOM1.WAD", "FREEDM.WAD",
};

// The first of IwadNames that is a file of the directory, matched in any letter case; empty
// when none is there.
std::filesystem::path findIwad(const std::filesystem::path& directory);

// The host file a DOS path of the launch names, through the DOS layer as it stands when the
// program starts (aliases like LONGNA~1.WAD lead back to their host files). Ends the run
// (exit code 1) when it is not a file that is there.
std::string launchFileHostPath(const launch::LaunchAsRun& launch, const std::string& dosPath);

// Ends the run (exit code 1) when a file of the launch's -FILE list is not there.
void checkLaunchFiles(const launch::LaunchAsRun& launch);

// The port's command: program (as given) with "-iwad IWAD" and the launch's arguments, the
// -FILE words as host paths, in DOOM's directory. iwadOption is --iwad's host path, or empty
// for the IWAD that fits the launch (chooseIwad, from DOOM's directory on). An IWAD that is not
// there ends the run with its message. A network launch (IPXSETUP, SERSETUP) gets the same
// command, which portNetworkCommand (network_game.h) makes the node's own.
EngineCommand portCommand(const launch::LaunchAsRun& launch, const std::string& program,
                          const std::string& iwadOption);

} // namespace play
