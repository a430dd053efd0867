// Every message of kestrel-play, in one table, but those of reading the launch files, which
// launch/launch_as_run_messages.h holds beside their reader. Each is one line on the standard
// error stream; all but Starting end the run with exit code 1.
#pragma once

namespace play::msg {

inline constexpr const char* Usage =
    "Usage: kestrel-play [--dosbox | --port PROGRAM] [--iwad FILE] "
    "[--host [PORT] | --join HOST[:PORT]] [--print] [-- KESTREL ARGUMENTS]\n";
inline constexpr const char* BadOption = "kestrel-play: unknown option %s (%s)\n";
inline constexpr const char* TwoEngines =
    "kestrel-play: %s: --dosbox and --port name two engines; give one (%s)\n";
inline constexpr const char* MissingValue = "kestrel-play: %s needs a value (%s)\n";
inline constexpr const char* KestrelNotFound =
    "kestrel-play: kestrel not found next to %s or on PATH\n";
inline constexpr const char* CannotRun = "kestrel-play: cannot start %s\n";
inline constexpr const char* NoStartDrive =
    "kestrel-play: the current directory is on no DOS drive: map one in "
    "~/.config/kestrel/drives\n";
inline constexpr const char* UnknownBatchLine =
    "kestrel-play: line %d of %s cannot be followed outside DOS: %s\n";
inline constexpr const char* WadMissing =
    "kestrel-play: %s, a file of the launch, is not there (looked from %s)\n";
inline constexpr const char* NoIwad =
    "kestrel-play: no IWAD in %s (looked for %s); name one with --iwad FILE\n";
inline constexpr const char* IwadMissing = "kestrel-play: the IWAD %s is not there\n";
inline constexpr const char* EngineNotFound = "kestrel-play: %s not found on PATH%s\n";
inline constexpr const char* NoEngine =
    "kestrel-play: no engine found: looked for %s on PATH (Debian packages %s)\n";
inline constexpr const char* NoDosProgram =
    "kestrel-play: no engine for this launch: %s holds no %s for dosbox, and neither "
    "chocolate-doom nor crispy-doom is on PATH (Debian packages chocolate-doom, crispy-doom)\n";
inline constexpr const char* Unmountable =
    "kestrel-play: DOSBox cannot be given the host directory %s: it holds %s\n";
inline constexpr const char* BadDosPath =
    "kestrel-play: DOSBox cannot be sent to %s: it holds %s\n";
inline constexpr const char* NoFreeLetter =
    "kestrel-play: every drive letter from A: to Y: is taken; DOSBox needs one for its own files\n";
inline constexpr const char* NoScratchHome =
    "kestrel-play: neither XDG_CACHE_HOME nor HOME is set: nowhere to keep DOSBox's files\n";
inline constexpr const char* ScratchFailed = "kestrel-play: cannot write %s\n";
inline constexpr const char* Starting = "kestrel-play: starting %s (%s)\n";

// ---- Network games (--host, --join): the refusals, then the lines printed before the start.
inline constexpr const char* TwoRoles =
    "kestrel-play: %s: --host and --join are two parts of a game; give one (%s)\n";
inline constexpr const char* BadPort =
    "kestrel-play: %s: the port %s is not a number from 1 to 65535\n";
inline constexpr const char* BadJoinAddress =
    "kestrel-play: --join %s: give the host's name or IPv4 address, and :PORT when it is not "
    "%d (--join 192.168.1.20:%d)\n";
inline constexpr const char* Ipv6Join =
    "kestrel-play: --join %s: an IPv6 address; DOSBox's IPX and null-modem links and the "
    "ports' network games reach IPv4 addresses and host names only\n";
inline constexpr const char* NetworkLaunchNeedsRole =
    "kestrel-play: %s starts %s, a network game: give --host [PORT] on one machine and "
    "--join HOST[:PORT] on the others\n";
inline constexpr const char* RoleNeedsNetworkLaunch =
    "kestrel-play: %s is for a network game, and %s starts %s for one player: choose IPX or "
    "null modem in the menu (key T), or leave out %s\n";
inline constexpr const char* PortInUse =
    "kestrel-play: port %d (%s) is taken on this machine, by another program or because it "
    "needs root: host on another (--host PORT) and join with HOST:PORT\n";
inline constexpr const char* Hosting =
    "kestrel-play: hosting %s on port %d; the others join with:\n";
inline constexpr const char* JoinWith = "kestrel-play:   kestrel-play --join %s:%d\n";
inline constexpr const char* JoinWithoutAddress =
    "kestrel-play:   kestrel-play --join ADDRESS:%d (this machine has no network address but "
    "the loopback)\n";
inline constexpr const char* Joining = "kestrel-play: joining %s at %s:%d\n";
inline constexpr const char* Fingerprint =
    "kestrel-play: game fingerprint %s (the same on every machine for the same game): %s\n";

} // namespace play::msg
