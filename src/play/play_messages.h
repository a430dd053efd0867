// Every message of kestrel-play, in one table, but those of reading the launch files, which
// launch/launch_as_run_messages.h holds beside their reader. Each is one line on the standard
// error stream; all but Starting end the run with exit code 1.
#pragma once

namespace play::msg {

// Holds the texts of the program as printf-style formats, which callers hand to core::fatalError
// or core::formatText with the arguments. The conversions fix the number, order and type of those
// arguments, so a changed format needs the same change at its calls. Each text brings its own line
// end. Usage has two uses: the help output writes it whole, and refuse puts it inside other
// messages without its line end.
inline constexpr const char* Usage =
    "Usage: kestrel-play [--dosbox | --port PROGRAM] [--iwad FILE] "
    "[--host [PORT] | --join HOST[:PORT]] [--print] [--help] [-- KESTREL ARGUMENTS]\n";
// Takes the word as typed, then the usage line for the brackets, the pair that refuse passes.
// MissingValue, TwoEngines and TwoRoles have the same shape.
inline constexpr const char* BadOption = "kestrel-play: unknown option %s (%s)\n";
// The word named is the later of the two: --dosbox --port NAME is refused at --port.
inline constexpr const char* TwoEngines =
    "kestrel-play: %s: --dosbox and --port name two engines; give one (%s)\n";
// Used when an option is the last word, and also when --port is given an empty word.
inline constexpr const char* MissingValue = "kestrel-play: %s needs a value (%s)\n";
// Takes the directory of this executable, or the bare name kestrel-play when the executable's own
// path is unknown.
inline constexpr const char* KestrelNotFound =
    "kestrel-play: kestrel not found next to %s or on PATH\n";
// Serves both starts: kestrel as a child process, and the engine that takes the place of this one.
inline constexpr const char* CannotRun = "kestrel-play: cannot start %s\n";
// Has no conversions, so its caller prints it through "%s".
inline constexpr const char* NoStartDrive =
    "kestrel-play: the current directory is on no DOS drive: map one in "
    "~/.config/kestrel/drives\n";
// Takes the line number counted from 1, the batch file and the text of that line; the last two
// pass through core::shownText first.
inline constexpr const char* UnknownBatchLine =
    "kestrel-play: line %d of %s cannot be followed outside DOS: %s\n";
inline constexpr const char* WadMissing =
    "kestrel-play: %s, a file of the launch, is not there (looked from %s)\n";
inline constexpr const char* NoIwad =
    "kestrel-play: no IWAD in %s (looked for %s); name one with --iwad FILE\n";
inline constexpr const char* IwadMissing = "kestrel-play: the IWAD %s is not there\n";
// The second %s follows PATH without a space, so text put there must bring its own separator, and
// an empty string ends the line cleanly.
inline constexpr const char* EngineNotFound = "kestrel-play: %s not found on PATH%s\n";
inline constexpr const char* NoEngine =
    "kestrel-play: no engine found: looked for %s on PATH (Debian packages %s)\n";
inline constexpr const char* NoDosProgram =
    "kestrel-play: no engine for this launch: %s holds no %s for %s, and neither "
    "chocolate-doom nor crispy-doom is on PATH (Debian packages chocolate-doom, crispy-doom)\n";
inline constexpr const char* Unmountable =
    "kestrel-play: DOSBox cannot be given the host directory %s: it holds %s\n";
inline constexpr const char* BadDosPath =
    "kestrel-play: DOSBox cannot be sent to %s: it holds %s\n";
// The range stops at Y: because DOSBox keeps Z: for its own built-in programs.
inline constexpr const char* NoFreeLetter =
    "kestrel-play: every drive letter from A: to Y: is taken; DOSBox needs one for its own files\n";
inline constexpr const char* NoScratchHome =
    "kestrel-play: none of XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME is an absolute path: "
    "nowhere to keep DOSBox's files\n";
// Takes the program's name, then its path. It is chosen when the command has no IWAD set;
// otherwise StartingWithIwad adds that as a third argument.
inline constexpr const char* Starting = "kestrel-play: starting %s (%s)\n";

// ---- Before the menu, and the IWAD that fits the launch --------------------------------------
// The warning and the starting line go on (the menu, the engine); the help text goes to the
// standard output and ends the run with exit code 0.

inline constexpr const char* OnlyDoomTwoIwad =
    "kestrel-play: warning: the only IWAD found is DOOM II's (%s): a launch that starts on an "
    "episode's map will be refused; name an episode IWAD with --iwad FILE\n";
// Takes four strings: what needs the episodes, the names looked for, the place searched and what
// was found there.
inline constexpr const char* NoEpisodeIwad =
    "kestrel-play: %s needs an IWAD with DOOM's episodes: looked for %s in %s, and found only "
    "%s; name one with --iwad FILE\n";
inline constexpr const char* StartingWithIwad = "kestrel-play: starting %s (%s) with %s\n";
// Written as it stands, not used as a format, so a percent sign here would appear unchanged. The
// usage line and an empty line are put before it.
inline constexpr const char* HelpText =
    "kestrel-play - pick WAD files in the Kestrel menu, then play them in DOSBox or a native "
    "port\n"
    "\n"
    "kestrel-play runs kestrel(1) in the current directory: pick, press Enter, play. When the\n"
    "menu ends with exit code 0, kestrel-play reads the START.BAT (and the START.OPT it names)\n"
    "that kestrel has just written, and starts the game in place of itself, so that the\n"
    "terminal and the signals belong to the game.\n"
    "\n"
    "The rest: man kestrel-play\n";

// The scratch directory (scratch_run.cpp) and the drives DOSBox is given (dosbox_drives.cpp).
inline constexpr const char* ScratchNotOwned =
    "kestrel-play: %s belongs to another user: DOSBox's files are not kept below it\n";
inline constexpr const char* ScratchOpenToOthers =
    "kestrel-play: %s can be written by other users: DOSBox's files are not kept below it\n";
inline constexpr const char* ScratchNotDirectory =
    "kestrel-play: %s is not a directory: nowhere to keep DOSBox's files\n";
inline constexpr const char* ScratchCannotMake = "kestrel-play: cannot make %s (%s)\n";
// The two %zu need std::size_t arguments, first the length of the path and then the limit; an int
// passed there would be undefined behaviour.
inline constexpr const char* MountTooLong =
    "kestrel-play: DOSBox cannot be given the host directory %s: its %zu characters pass the "
    "%zu that %s takes\n";
// %c takes the bare drive letter, since the colon is in the text. The reason goes in the brackets,
// after the directory.
inline constexpr const char* DriveLeftOut =
    "kestrel-play: note: drive %c: is left out of DOSBox, which cannot be given its host "
    "directory %s (%s); the launch does not use it\n";

// ---- Network games (--host, --join): the refusals, then the lines printed before the start.
inline constexpr const char* TwoRoles =
    "kestrel-play: %s: --host and --join are two parts of a game; give one (%s)\n";
// Takes the option, then the port as a string, so that a word that is no number can be shown as
// typed.
inline constexpr const char* BadPort =
    "kestrel-play: %s: the port %s is not a number from 1 to 65535\n";
// Both %d stand for a port number: with DefaultGamePort the example ends in :31213.
inline constexpr const char* BadJoinAddress =
    "kestrel-play: --join %s: give the host's name or IPv4 address, and :PORT when it is not "
    "%d (--join 192.168.1.20:%d)\n";
inline constexpr const char* Ipv6Join =
    "kestrel-play: --join %s: an IPv6 address; DOSBox's IPX and null-modem links and the "
    "ports' network games reach IPv4 addresses and host names only\n";
inline constexpr const char* NetworkLaunchNeedsRole =
    "kestrel-play: %s starts %s, a network game: give --host [PORT] on one machine and "
    "--join HOST[:PORT] on the others\n";
// The first and the last %s both stand for the option, so its name has to be passed twice.
inline constexpr const char* RoleNeedsNetworkLaunch =
    "kestrel-play: %s is for a network game, and %s starts %s for one player: choose IPX or "
    "null modem in the menu (key T), or leave out %s\n";
inline constexpr const char* PortInUse =
    "kestrel-play: port %d (%s) is taken on this machine, by another program or because it "
    "needs root: host on another (--host PORT) and join with HOST:PORT\n";
// Ends in a colon because the JoinWith lines, indented below it, complete it.
inline constexpr const char* Hosting =
    "kestrel-play: hosting %s on port %d; the others join with:\n";
inline constexpr const char* JoinWith = "kestrel-play:   kestrel-play --join %s:%d\n";
// Takes the port alone; ADDRESS is literal text that the player has to replace.
inline constexpr const char* JoinWithoutAddress =
    "kestrel-play:   kestrel-play --join ADDRESS:%d (this machine has no network address but "
    "the loopback)\n";
inline constexpr const char* Joining = "kestrel-play: joining %s at %s:%d\n";
// Takes the short code first and the full description second, so that players compare the code
// before the details.
inline constexpr const char* Fingerprint =
    "kestrel-play: game fingerprint %s (the same on every machine for the same game): %s\n";

} // namespace play::msg
