// Handlers of the option fields: episode, skill, play type, level, the five check boxes.
// Read the DOOM version and the pointer; write the launch settings and highlightedField.
// Never end the run.
#pragma once

#include <cstdint>

#include "menu/input.h"
#include "menu/layout.h"

namespace menu {

void onEpisode(Trigger trigger);
void onSkill(Trigger trigger);
// letter: with Trigger::Key, the key that called it: 'T' the play type, 'N' the players of an
// IPX game, 'C' the COM port of a null-modem game.
void onPlayType(Trigger trigger, std::uint8_t letter);
void onLevel(Trigger trigger);

// The check box of a field (see checkBoxOf in the layout): toggled by its key or a click where
// the version offers it; setting it clears the boxes that exclude it.
void onCheckBox(Trigger trigger, MenuField field);

} // namespace menu
