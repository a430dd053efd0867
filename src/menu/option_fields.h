// Handlers of the option fields: episode, skill, play type, level, the five check boxes.
#pragma once

#include <cstdint>

namespace menu {

void onEpisode(int byKey);
void onSkill(int byKey);
void onPlayType(int byKey, std::uint8_t letter);
void onLevel(int byKey);
void onDeathmatch(int byKey);
void onAltDeath(int byKey);
void onRespawn(int byKey);
void onNoMonsters(int byKey);
void onFastMonsters(int byKey);

} // namespace menu
