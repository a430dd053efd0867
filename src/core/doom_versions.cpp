// The DOOM version rules.
#include "core/doom_versions.h"

namespace core {
namespace {

// Turns a DOOMVERSION number into a yes or no for each feature by comparing it with the first
// version that has the feature; 0, also the value when no version is configured, passes none, and
// 666 passes all.
constexpr DoomVersion Version1_1 = 1;
constexpr DoomVersion Version1_2 = 2;
constexpr DoomVersion Version1_5 = 5;

} // namespace

bool offersIpxGame(DoomVersion version) {
    return version >= Version1_1;
}
bool offersNullModemGame(DoomVersion version) {
    return version >= Version1_2;
}
bool offersNightmare(DoomVersion version) {
    return version >= Version1_2;
}
bool offersDeathmatch(DoomVersion version) {
    return version >= Version1_2;
}
bool offersMonsterSwitches(DoomVersion version) {
    return version >= Version1_2;
}
bool offersAltDeath(DoomVersion version) {
    return version >= Version1_5;
}
bool offersFastMonsters(DoomVersion version) {
    return version >= Version1_5;
}
// 4 gives false; 5, 6 and 666 give true.
bool readsResponseFile(DoomVersion version) {
    return version >= Version1_5;
}

} // namespace core
