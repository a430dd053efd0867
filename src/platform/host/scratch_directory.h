// kestrel-play's private scratch directories, where DOSBox's configuration and batch wait for
// DOSBox: each run's own, made fresh with mkdtemp, below a root that no other user can change,
// and files in it created exclusively, never through a link.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class ScratchFault : std::uint8_t {
    None,
    NotADirectory, // something on the way is not a directory
    NotOwned,      // a directory on the way belongs to another user
    OpenToOthers,  // group or others may write a directory on the way
    CannotMake,    // a directory or file could not be made (reason: the system's words)
};

struct ScratchResult {
    ScratchFault fault = ScratchFault::None;
    std::string path;   // the run's directory or file; with a fault, the one at fault
    std::string reason; // the system's words for CannotMake
};

// The start of this run's directory name: this process's id and a '-' (the engine that replaces
// the process keeps the id, so a run has ended when no process has it). mkdtemp fills in the rest.
std::string scratchRunPrefix();

// Makes this run's directory below base/below (base: an absolute directory named by the
// environment, such as XDG_RUNTIME_DIR; below: the relative path of kestrel-play's root in it).
// Every directory of the way down is checked on an open descriptor: above base each belongs to
// this user or root and is writable by group or others only when sticky; base and below it
// each belongs to this user and is not writable by group or others. Those missing are made
// 0700 whatever the umask. In the root, the directories of runs whose process has ended are
// removed; then the run's own is made with mkdtemp, 0700.
ScratchResult makeScratchDirectory(const std::string& base, const std::string& below);

// Writes a new file name in a directory that makeScratchDirectory made: created exclusively
// (O_CREAT|O_EXCL|O_NOFOLLOW, so never through a link, never over another file), mode 0600
// whatever the umask, all bytes written and closed. The directory must still be this user's
// and private.
ScratchResult writeScratchFile(const std::string& directory, const std::string& name,
                               std::string_view bytes);

} // namespace platform
