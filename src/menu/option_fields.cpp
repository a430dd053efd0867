// Placeholder until this stage is built.
#include "menu/option_fields.h"

namespace menu {
void onEpisode(int) {}
void onSkill(int) {}
void onPlayType(int, std::uint8_t) {}
void onLevel(int) {}
void onDeathmatch(int) {}
void onAltDeath(int) {}
void onRespawn(int) {}
void onNoMonsters(int) {}
void onFastMonsters(int) {}
int onStart(int) { return 0; }
}
