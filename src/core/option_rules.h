// The rules between the launch options, stated once for the menu, the reader of the previous
// launch and the configuration reader: which flag clears which, and what a DOOM version takes
// away. Reads and changes only the launch settings given.
#pragma once

#include <array>

#include "core/doom_versions.h"
#include "core/launch_settings.h"

namespace core {

using LaunchFlag = bool LaunchSettings::*;

// A flag and the flags that setting it clears (nullptr where there is none).
struct FlagRule {
    LaunchFlag flag;
    std::array<LaunchFlag, 2> clears;
};

// Deathmatch and deathmatch 2.0 exclude each other, and no monsters excludes respawning and
// fast monsters. The rows that win when settings hold both of a pair come first: deathmatch 2.0
// and no monsters (a hand-made launch that names both keeps these).
inline constexpr FlagRule FlagRules[] = {
    {&LaunchSettings::altDeath, {&LaunchSettings::deathmatch, nullptr}},
    {&LaunchSettings::noMonsters, {&LaunchSettings::respawn, &LaunchSettings::fastMonsters}},
    {&LaunchSettings::deathmatch, {&LaunchSettings::altDeath, nullptr}},
    {&LaunchSettings::respawn, {&LaunchSettings::noMonsters, nullptr}},
    {&LaunchSettings::fastMonsters, {&LaunchSettings::noMonsters, nullptr}},
};

// The flags that setting this flag clears; none for a flag without a rule.
std::array<LaunchFlag, 2> flagsClearedBy(LaunchFlag flag);

// Turns a flag over; turning it on clears the flags it excludes.
void toggleFlag(LaunchSettings& settings, LaunchFlag flag);

// Settings that hold both flags of an excluding pair keep the one of the earlier rule.
void keepFlagsApart(LaunchSettings& settings);

// A choice that a DOOM version may lack: the versions that offer it, whether the settings
// make it, how it goes back to its initial value (nullptr for one that stays, unused), and the
// configuration reader's message for it (nullptr for a choice no configuration keyword makes).
struct VersionChoice {
    VersionRule offered;
    bool (*chosen)(const LaunchSettings& settings);
    void (*takeAway)(LaunchSettings& settings);
    const char* configMessage;
};

// The first choice of the settings that their DOOM version lacks and that a configuration
// keyword makes: its message, in the configuration reader's order; nullptr when none.
const char* firstUnofferedConfigChoice(const LaunchSettings& settings);

// Every choice of the settings that their DOOM version lacks goes back to its initial value.
void takeAwayUnoffered(LaunchSettings& settings);

} // namespace core
