// Which drives of the drive table DOSBox is given: a drive whose host directory DOSBox cannot
// take (by its characters or its length) is refused when the launch uses it, and left out with
// a note when it does not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "launch/launch_as_run.h"

namespace play {

// The longest host directory DOSBox 0.74's MOUNT takes: it adds a '/' and copies
// "local directory " and the path into a 256-byte field, so from 239 characters on it aborts.
// DOSBox-X's MOUNT writes the same field.
inline constexpr std::size_t MaxMountPath = 238;

// The letters of the drives a launch uses: the start drive (startDirectory's), each drive that
// a line of START.BAT changes to, DOOM's directory's, and the drive of the response file and of
// each file of DOOM's file list (a path without a drive lies on DOOM's directory's).
std::string drivesOfLaunch(const launch::LaunchAsRun& launch, const std::string& startDirectory);

// Whether DOSBox can be given host as a MOUNT directory. When it cannot: for a used drive
// ends the run (exit code 1) with the path and the reason; for another, writes a note naming
// the drive, the path and the reason on the standard error stream and gives false. A path too
// long is named as too long for the DOSBox of the drive table (dosBoxOfDrives).
bool mountable(char letter, std::string_view host, bool used);

} // namespace play
