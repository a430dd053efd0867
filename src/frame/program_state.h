// The reset of all program-wide state, so that a test can run the program again in process.
#pragma once

namespace frame {

// Registers each stage's release with core::releaseAll (the catalogue's records).
void installReleaseHooks();

// Closes every file, frees the catalogue and puts every program-wide record back to its initial
// values, with the release hooks installed.
void resetProgramState();

} // namespace frame
