// The words of START.BAT and START.OPT, in one table that the writers and the readers all use:
// the file names, the batch words around the program, the programs a launch starts and DOOM's
// switches. The rules by which DOS and DOOM read these words are in launch_rules.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/launch_settings.h"

namespace launch::words {

inline constexpr std::string_view BatchFileName = "START.BAT";
inline constexpr std::string_view ResponseFileName = "START.OPT";

// START.BAT's own words: the head line, the change of directory, the pipe that answers the
// program's prompt with a line end.
inline constexpr std::string_view EchoOff = "@ECHO OFF";
inline constexpr std::string_view ChangeDirectory = "CD";
inline constexpr std::string_view EchoPipe = "ECHO.|";

// Batch words the menu does not write but a START.BAT edited by hand may hold, which a reader
// that follows START.BAT as DOS runs it takes in their meaning.
inline constexpr std::string_view ChangeDirectoryLong = "CHDIR";
inline constexpr std::string_view Remark = "REM";
inline constexpr std::string_view Label = "::"; // a label no GOTO names: a note
inline constexpr std::string_view Echo = "ECHO";
// Before a batch command: the command is not shown as it runs.
inline constexpr char NoEchoMark = '@';

// The first byte of the word that names a response file.
inline constexpr char ResponseFileMark = '@';
// Written before a bare file name that DOOM would take for a switch or a response file.
inline constexpr std::string_view CurrentDirectoryPrefix = ".\\";

// DOOM's switches, as the launch files write them.
inline constexpr std::string_view Nodes = "-NODES";
inline constexpr std::string_view ComPort = "-COM"; // the port's digit follows directly
inline constexpr std::string_view Skill = "-SKILL";
inline constexpr std::string_view Deathmatch = "-DEATHMATCH";
inline constexpr std::string_view AltDeath = "-ALTDEATH";
inline constexpr std::string_view DevParm = "-DEVPARM";
inline constexpr std::string_view NoMonsters = "-NOMONSTERS";
inline constexpr std::string_view Respawn = "-RESPAWN";
inline constexpr std::string_view FastMonsters = "-FAST";
inline constexpr std::string_view Warp = "-WARP";
inline constexpr std::string_view Episode = "-EPISODE";
inline constexpr std::string_view File = "-FILE";
// Switches a START.BAT edited by hand may add, which change the game on the node that has them.
inline constexpr std::string_view Turbo = "-TURBO"; // a speed follows
inline constexpr std::string_view Timer = "-TIMER"; // minutes follow
inline constexpr std::string_view Average = "-AVG";

// A switch that stands for one flag of the launch settings.
struct FlagSwitch {
    bool core::LaunchSettings::*flag;
    std::string_view word;
};

// The flags that DOOM takes only after -DEVPARM, in the order the launch files write them. The
// writer writes each set flag's word; the reader sets the flag of each word it reads.
inline constexpr FlagSwitch DevParmSwitches[] = {
    {&core::LaunchSettings::noMonsters, NoMonsters},
    {&core::LaunchSettings::respawn, Respawn},
    {&core::LaunchSettings::fastMonsters, FastMonsters},
};

// The program that a play type starts: DOOM, IPXSETUP or SERSETUP.
std::string_view programName(core::PlayType playType);

// The play type of the program the word names, in any letter case, among the three the menu
// writes; nullopt for any other word, DOOM2 too.
std::optional<core::PlayType> playTypeOfProgram(std::string_view word);

// Whether the word names a program that a launch may start, in any letter case: the menu's
// three and DOOM2, which a START.BAT edited by hand may run in DOOM's place.
bool isLaunchProgram(std::string_view word);

} // namespace launch::words
