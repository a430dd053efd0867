// What starting an engine takes: its program and arguments, the directory it starts in, and the
// files it needs written first. Shown by --print, run otherwise.
#pragma once

#include <string>
#include <vector>

namespace play {

struct ScratchFile {
    std::string name;  // in the scratch directory
    std::string bytes; // exactly as written
};

struct EngineCommand {
    std::string program;                // as the user knows it: "dosbox", "chocolate-doom"
    std::string programPath;            // the file that is run; empty when not looked for
    std::vector<std::string> arguments; // after the program name
    std::string iwad;                   // the IWAD a port is given; empty for DOSBox
    std::string directory;              // host directory to start in; empty: the current one
    std::string scratchDirectory;       // host directory of the files; empty: no files
    std::vector<ScratchFile> files;
};

// The command as a shell line ("cd DIR && PROGRAM ARGS..."), each word quoted where a shell
// would read it otherwise, then for each file a "==> PATH <==" line and its text (CR LF shown
// as line ends).
std::string printedCommand(const EngineCommand& command);

// A word as a POSIX shell reads it back: as it is when it holds only safe bytes, otherwise in
// single quotes.
std::string shellWord(const std::string& word);

} // namespace play
