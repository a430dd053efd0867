// AUTO SELECT: the start map from the marked WAD files.
#pragma once

#include "menu/input.h"

namespace menu {

void onAutoSelect(Trigger trigger);

} // namespace menu
