// AUTO SELECT: the start map from the marked WAD files.
#pragma once

#include "menu/input.h"

namespace menu {

// AUTO SELECT and A: each marked file analysed again where the search found it, then episode
// and level set to the first map they replace (E1M1 without one). A marked file that cannot be
// opened there, or read, or is no WAD ends the run with its message.
void onAutoSelect(Trigger trigger);

} // namespace menu
