// Where a DOSBox run keeps its files: the scratch root that the environment names (only an
// absolute path counts: a relative one would put DOSBox's files in the directory it mounts),
// the run's own private directory in it, and its files.
#pragma once

#include <string>

#include "play/engine_command.h"

namespace play {

struct ScratchPlace {
    std::string base;  // an absolute directory of the environment; empty: none is set
    std::string below; // kestrel-play's root in it, a relative path
};

// $XDG_RUNTIME_DIR/kestrel-play, else $XDG_CACHE_HOME/kestrel/play, else
// $HOME/.cache/kestrel/play, each taken only when it is an absolute path; null pointers are
// unset variables.
ScratchPlace scratchPlace(const char* runtimeDirectory, const char* cacheHome, const char* home);

// scratchPlace of this process's environment.
ScratchPlace scratchPlaceOfEnvironment();

// The run's directory as --print names it, which makes nothing: the root, this run's prefix
// and mkdtemp's XXXXXX. Ends the run (exit code 1) when the place has no base.
std::string printedScratchDirectory(const ScratchPlace& place);

// Makes this run's private directory (see platform::makeScratchDirectory) and returns it. Ends
// the run with one line and exit code 1 when the place has no base, or a directory on the way
// belongs to another user, can be written by others, is no directory or cannot be made.
std::string makeScratchDirectoryOfRun(const ScratchPlace& place);

// Writes the command's files into its scratch directory, each created exclusively, 0600. Ends
// the run with one line and exit code 1 when one cannot be written.
void writeScratchFiles(const EngineCommand& command);

} // namespace play
