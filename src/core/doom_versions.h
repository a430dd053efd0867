// Which DOOM version offers what: the rules that the configuration, the menu and the launch
// files share, each a named predicate over the DOOMVERSION number.
#pragma once

#include <cstdint>

namespace core {

// A DOOMVERSION number is the part after "1.": 0 for 1.0, 1, 2, 4, 5, 6, and 666 for 1.666.
using DoomVersion = std::int16_t;

// A rule of the form "offered from this version on".
using VersionRule = bool (*)(DoomVersion version);

// From 1.1: the IPX game (IPXSETUP) and its number of players.
bool offersIpxGame(DoomVersion version);

// From 1.2: the null-modem game (SERSETUP) and its COM port.
bool offersNullModemGame(DoomVersion version);

// From 1.2: skill 5, NIGHTMARE.
bool offersNightmare(DoomVersion version);

// From 1.2: -DEATHMATCH.
bool offersDeathmatch(DoomVersion version);

// From 1.2: -NOMONSTERS and -RESPAWN.
bool offersMonsterSwitches(DoomVersion version);

// From 1.5: -ALTDEATH, deathmatch 2.0.
bool offersAltDeath(DoomVersion version);

// From 1.5: -FAST.
bool offersFastMonsters(DoomVersion version);

// From 1.5: DOOM reads its parameters from a response file (START.OPT).
bool readsResponseFile(DoomVersion version);

} // namespace core
