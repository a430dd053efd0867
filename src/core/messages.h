// Every message of the program, in one table. Each carries its own line end; all but the last
// two, the lines after a written launch, end the run with exit code 1.
#pragma once

namespace core::msg {

// The texts with a % conversion are printf formats, so a changed conversion needs its argument
// changed at the call too. Here takeCommandLine passes "/R" and '+', which gives "Usage: KESTREL
// [/R] [+config]".
inline constexpr const char* Usage = "Usage: KESTREL [%s] [%cconfig]\n";
inline constexpr const char* Aborted = "Program aborted - Thank you for using DOOM Kestrel\n";
inline constexpr const char* NoVga = "ERROR - You need a VGA videocard for this utility\n";
inline constexpr const char* InvalidConfig = "ERROR - Invalid configuration file\n";
inline constexpr const char* ConfigNotFound = "ERROR - configuration file not found\n";
inline constexpr const char* UnknownKeyword = "ERROR - Unknown keyword %s in configuration file\n";
inline constexpr const char* MissingDoomDir =
    "ERROR - Missing path for DOOMDIR in configuration file\n";
// %c takes one character, the drive letter itself, not a string such as "D:".
inline constexpr const char* NoDoomDirDrive = "ERROR - Drive %c in DOOMDIR does not exist\n";
inline constexpr const char* MissingWadDir =
    "ERROR - Missing path for WADDIR in configuration file\n";
inline constexpr const char* BadlyPlacedSwitch = "ERROR - Badly placed switch %s in WADDIR field\n";
inline constexpr const char* TooManyWadDirs = "ERROR - Too many WADDIR entries\n";
inline constexpr const char* MissingAutoInclude =
    "ERROR - Missing path for AUTOINCLUDE in configuration file\n";
inline constexpr const char* TooManyAutoIncludes = "ERROR - Too many AUTOINCLUDE entries\n";
inline constexpr const char* MissingPlayType = "ERROR - Missing playtype in configuration file\n";
inline constexpr const char* UnknownPlayType =
    "ERROR - Unknown playtype %s in configuration file\n";
// The skill, COM port, nodes and version messages take the value as text (%s), although
// LaunchSettings holds these as integers: the stored number passed here would be read as a
// pointer.
inline constexpr const char* InvalidSkill = "ERROR - Invalid skill %s in configuration file\n";
inline constexpr const char* InvalidComPort = "ERROR - Invalid COM port %s in configuration file\n";
inline constexpr const char* InvalidNodes =
    "ERROR - Invalid number of nodes %s in configuration file\n";
inline constexpr const char* InvalidVersion =
    "ERROR - Invalid DOOM version number %s in configuration file\n";
inline constexpr const char* NoSuchVersion =
    "ERROR - DOOM version number %s (in configuration file) does not exist!\n";
inline constexpr const char* UnknownSwitch =
    "ERROR - Unrecognised ADDSWITCHES %s in configuration file\n";
inline constexpr const char* MissingSortCriteria =
    "ERROR - Missing sort criteria after keyword SORTFILES\n";
inline constexpr const char* UnknownSortCriteria =
    "ERROR - Unknown sort criteria %s after keyword SORTFILES\n";
// From here to NodesNeedVersion the six texts are the messages of the VersionChoices table.
// firstUnofferedConfigChoice hands back the text alone, with no value beside it, so a conversion
// added here would have nothing to fill it. The versions are written in full, while doomVersion
// holds only the number after "1.", so 1.2 is 2 there.
inline constexpr const char* DeathmatchNeedsVersion =
    "ERROR - Switch DEATHMATCH needs DOOM version 1.2\n";
inline constexpr const char* Skill5NeedsVersion = "ERROR - Skill level 5 needs DOOM version 1.2\n";
inline constexpr const char* ComPortNeedsVersion =
    "ERROR - Switch SETCOMPORT needs DOOM version 1.2\n";
inline constexpr const char* NullNeedsVersion =
    "ERROR - Switch SETPLAYTYPE NULL needs DOOM version 1.2\n";
inline constexpr const char* IpxNeedsVersion =
    "ERROR - Switch SETPLAYTYPE IPX needs DOOM version 1.1\n";
inline constexpr const char* NodesNeedVersion = "ERROR - Switch SETNODES needs DOOM version 1.1\n";
inline constexpr const char* InvalidDriveName = "ERROR - Invalid drivename %s\n";
// The leading line end puts the message on a line of its own when the cursor stands behind other
// output.
inline constexpr const char* InvalidName = "\nERROR - Invalid name %s\n";
// Must stay free of conversions: the handler of a failed allocation writes it as it is, without
// formatting, so that nothing needs to be allocated, while kestrelMain passes it as the argument
// of "%s".
inline constexpr const char* OutOfMemory = "FATAL ERROR - Out of memory\n";
inline constexpr const char* NoWadDirDrive = "ERROR - Drive of WADDIR does not exist\n";
inline constexpr const char* NoWadDirDirectory = "ERROR - Directory of WADDIR does not exist\n";
// Unlike TooManyWadDirs, this one names the limit and needs an int for %d.
inline constexpr const char* TooManyWadDirsMax = "ERROR - Too many WADDIR entries, max is %d\n";
inline constexpr const char* NoWadFiles = "No WAD files found!\n";
inline constexpr const char* ErrorOpening = "ERROR - Error opening file %s\n";
inline constexpr const char* ErrorReading = "ERROR - Error reading file %s\n";
inline constexpr const char* NotAWad = "ERROR - File %s is not a WAD file\n";
inline constexpr const char* CannotWriteInfo = "ERROR - Cannot write WAD info file\n";
inline constexpr const char* DriveReadError = "ERROR - Drive read error\n";
inline constexpr const char* StartOnNoDrive =
    "ERROR - The start directory is on no DOS drive: map one in ~/.config/kestrel/drives\n";
inline constexpr const char* DiskFull = "ERROR - Cannot create file, disk full ?\n";

// After START.BAT is written: where it is (the start directory, "S:" at a root), then what to
// do with it, left out when kestrel-play started this run and plays it itself. Each line fits
// in the 80 columns that the menu needs.
inline constexpr const char* LaunchWritten = "Launch written to %s\\START.BAT\n";
// Written without formatText, so a % here would be shown as it stands. The text is 74 characters
// long, which leaves 6 of the 80 columns.
inline constexpr const char* PlayTheLaunch =
    "Play it: kestrel-play (any DOSBox or a port), or START in DOS or DOSBox-X.\n";

} // namespace core::msg
