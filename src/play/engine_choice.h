// Which engine starts a launch: the one asked for, or the one the DOOM directory and PATH make
// the player's evident choice.
#pragma once

#include <string>
#include <string_view>

#include "launch/launch_as_run.h"
#include "play/play_options.h"

namespace play {

struct EngineChoice {
    Engine engine = Engine::DosBox;
    std::string program; // "dosbox", "dosbox-x", "chocolate-doom", or --port's word
    std::string path;    // the file found; empty when it was not looked for (--print)
};

// The ports looked for, in this order: Chocolate Doom plays as DOS DOOM does, the launch's
// own game; Crispy Doom after it.
inline constexpr const char* PortNames[] = {"chocolate-doom", "crispy-doom"};

// The executable a program name stands for: a name with a '/' is that file; any other is
// looked for in PATH's directories (an empty entry is the current directory). Empty when none
// is found.
std::string findProgram(std::string_view name);

// Where Debian and a local install put the ports and DOSBox's kin, looked in after PATH (root's
// PATH lacks them), below the system root (system_places.h).
inline constexpr const char* GamesDirectories[] = {"/usr/games", "/usr/local/games"};

// An engine's executable: findProgram's, else for a bare name the first in GamesDirectories.
std::string findEngine(std::string_view name);

// Whether DOOM's directory holds the launch's DOS program (PROGRAM.COM, .EXE or .BAT).
bool dosProgramPresent(const launch::LaunchAsRun& launch);

// The engine for the launch. --dosbox and --port name it; with --print it is not looked for.
// Otherwise: DOSBox when the DOS program is in DOOM's directory and DOSBox is found, else the
// first port of PortNames found. DOSBox is the program of the drive table's DOSBox
// (dosBoxOfDrives: dosbox, or dosbox-x). Engines are looked for with findEngine. Ends the run
// (exit code 1) when no engine is found, naming what was looked for and its Debian package.
EngineChoice chooseEngine(const PlayOptions& options, const launch::LaunchAsRun& launch);

} // namespace play
