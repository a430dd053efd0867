// The three buttons of the menu: START DOOM, AUTO SELECT (in auto_select.h) and READ PREVIOUS.
// Each highlights its button when the pointer passes over it and acts on a click or its key.
// START DOOM writes highlightedField and, when the launch breaks a limit of DOOM or DOS, shows
// the limits dialog instead of ending the menu; READ PREVIOUS writes the launch settings and
// the catalogue's marks from the previous launch files. Neither ends the run.
#pragma once

#include "menu/input.h"

namespace menu {

// START DOOM and Enter. Reads the highlight state; 0 ends the menu (a click or the key, the
// launch within the limits), 1 goes on (the pointer only passed over the button, or a limit
// was broken and its dialog shown).
int onStart(Trigger trigger);

// READ PREVIOUS and R: the launch settings and marks back from START.BAT and START.OPT, then the
// choices and the file list repainted. Never ends the run.
void onReadPrevious(Trigger trigger);

} // namespace menu
