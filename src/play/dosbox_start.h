// A launch in DOSBox: a configuration added to the user's own that mounts the drive table and
// a scratch drive, and a copy of START.BAT there in which each pipe is input from a file.
// Runs in DOSBox 0.74 (whose shell has no pipes), every DOSBox Staging and DOSBox-X alike; the
// DOSBox started is the one the drive table's names are for (platform::dosBoxOfDrives).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launch/launch_as_run.h"
#include "launch/launch_words.h"
#include "platform/dos.h"
#include "play/engine_command.h"

namespace play {

// What differs between the DOSBoxes that run a launch, in what kestrel-play writes and says.
// The rest of our configuration (-userconf -conf, [ipx] ipx=true, [serial] serialN=nullmodem
// with port: and server:, the mount lines, IPXNET STARTSERVER and CONNECT, CALL and EXIT) is
// read by DOSBox-X as by DOSBox 0.74.
struct DosBoxProgram {
    platform::DosBoxKind kind = platform::DosBoxKind::DosBox;
    const char* program = "";      // the executable, looked for as every engine is
    const char* title = "";        // as a message names it
    const char* notFoundNote = ""; // after "PROGRAM not found on PATH"
    const char* package = "";      // its Debian package; empty when Debian has none
    // IPXNET.COM's DOS path in a DOSBox with IPX switched on: DOSBox-X keeps its own programs
    // in Z:\SYSTEM (on its PATH), DOSBox 0.74 in Z:'s root.
    const char* ipxNet = "";
};

inline constexpr DosBoxProgram DosBoxPrograms[] = {
    {platform::DosBoxKind::DosBox, "dosbox", "DOSBox 0.74", " (Debian package dosbox)", "dosbox",
     "Z:\\IPXNET.COM"},
    {platform::DosBoxKind::DosBoxX, "dosbox-x", "DOSBox-X",
     " (DOSBox-X 2024.07.01 or later, for the drive table's NAMES DOSBOX-X)", "",
     "Z:\\SYSTEM\\IPXNET.COM"},
};

// The DOSBox that the drive table's names are for, which runs its launches.
const DosBoxProgram& dosBoxOfDrives();

struct DriveMount {
    char letter = 0;  // 'A'-'Z'
    std::string host; // the host directory
};

// What a network game adds to our configuration: sections before the autoexec ("[ipx]\n
// ipx=true\n"), and autoexec lines run before the launch is CALLed.
struct DosBoxAdditions {
    std::string sections;
    std::vector<std::string> beforeLaunch;
};

// The scratch drive's files; its copy of START.BAT keeps the name.
inline constexpr const char* ScratchConfig = "kestrel-play.conf";
inline constexpr std::string_view ScratchBatch = launch::words::BatchFileName;
inline constexpr const char* ScratchEnter = "ENTER.TXT";

// The drives of the DOS layer whose host directory is there, A: to Z:.
std::vector<DriveMount> mappedDrives();

// The last letter from Y: down that no drive takes (Z: is DOSBox's own); 0 when none is free.
char scratchLetter(const std::vector<DriveMount>& drives);

// Why DOSBox's shell cannot be given the text inside double quotes: "a double quote", "a '|'"
// (also '<' and '>': some DOSBox shells take them for redirections even inside quotes) or "a
// control character"; empty when it can.
std::string unquotableReason(std::string_view text);

// START.BAT's lines for the scratch drive: each "ECHO.| X" becomes "X < L:\ENTER.TXT", the Enter
// the pipe gave DOOM's prompt; every other line stays as it is. Lines end in CR LF.
std::string scratchBatch(const launch::LaunchAsRun& launch, char letter);

// The whole command: "dosbox -userconf -conf CONFIG" (the program of dosBoxOfDrives), the
// configuration (an autoexec that mounts the drives DOSBox can take (see dosbox_drives.h) and the
// scratch drive, selects the start drive and directory, CALLs the scratch batch and exits), the
// batch and ENTER.TXT. startDirectory is the DOS path, with drive, that kestrel was started in;
// additions are a network game's. Ends the run (exit code 1) on a path DOSBox cannot be given that
// the launch needs.
EngineCommand dosBoxCommand(const launch::LaunchAsRun& launch, const std::string& startDirectory,
                            const std::string& scratchDirectory,
                            const DosBoxAdditions& additions = {});

} // namespace play
