// What DOS, DOSBox and DOOM can take of a launch, checked before anything is written. Reads the
// launch settings, the catalogue and the marked files' directories; changes no choice and
// writes no file. Never ends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace launch {

// DOOM's table of WAD files holds 20 with the IWAD.
constexpr int MaxMarkedFiles = 19;
// MS-DOS opens no path longer than this (drive, directories, name).
constexpr std::size_t MaxDosPathLength = 79;
// MS-DOS keeps no current directory longer than this after its root backslash.
constexpr std::size_t MaxCurrentDirectoryLength = 63;
// MS-DOS reads a batch line into a 128-byte buffer: the line without its CR LF.
constexpr std::size_t MaxBatchLineLength = 127;

// The limits in the order in which they are checked.
enum class LaunchLimit : std::uint8_t {
    None,
    MarkedFiles,     // figure: the files marked
    FileGone,        // subject: the file's DOS path
    SharedDosName,   // subject: the file's DOS path
    PathLength,      // figure: the path's length; subject: the path
    StartDirectory,  // figure: characters after the root backslash; subject: the directory
    DoomDirectory,   // likewise
    BatchLineLength, // figure: the line's length; subject: the line
};

struct LimitBreach {
    LaunchLimit limit = LaunchLimit::None;
    std::size_t figure = 0;
    std::string subject;
};

// The first limit that a launch of the current choices would pass; LaunchLimit::None when the
// launch can be written as it stands.
LimitBreach firstLimitBreach();

} // namespace launch
