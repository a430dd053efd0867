// START.BAT and START.OPT as DOS and DOOM run them, for kestrel-play: the line that starts the
// program, the arguments DOOM gets from it and from its response file, and the directory it
// starts in. Reads the launch files through the DOS layer and leaves it where the program
// starts; the rules it reads by are those of launch_rules.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace launch {

struct LaunchAsRun {
    std::string batchFile;               // START.BAT's DOS path: "C:\TOOLS\START.BAT"
    std::vector<std::string> batchLines; // its lines, without their line ends
    std::size_t programLine = 0;         // the index of the line that starts the program
    std::string program;                 // its name in upper case, no directory or extension
    std::string doomDirectory;           // where it starts, with drive: "D:\DOOM"
    std::string responseFile;            // the '@' word's DOS path; empty without one
    std::vector<std::string> arguments;  // DOOM's arguments once its response file is read
    std::vector<std::string> files;      // the words of the -FILE list, DOS paths as written
    int unknownLine = 0;                 // the first line before the program's that only a DOS
                                         // shell can run (1 = first line), 0 when none
};

// Reads START.BAT from the DOS layer's current directory and follows its lines up to the
// program's as a DOS shell would: its drive changes and CD lines go through the DOS layer,
// which is left with the current drive and directories that the program starts with. Then
// reads the response file the program line names. Ends the run (exit code 1, a message of
// launch_as_run_messages.h) when START.BAT or the response file is not there, when a drive or
// directory it changes to is not there, or when it starts no program.
LaunchAsRun readLaunchAsRun();

} // namespace launch
