// The words of START.BAT and START.OPT, in one table that the writer and the reader both use:
// the file names, the batch words around the program, the programs by play type and DOOM's
// switches.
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

// The play type whose program the word names, in any letter case; nullopt for none.
std::optional<core::PlayType> playTypeOfProgram(std::string_view word);

} // namespace launch::words
