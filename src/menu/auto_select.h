// AUTO SELECT: the start map from the marked WAD files.
#pragma once

namespace menu {

void onAutoSelect(int byKey);

} // namespace menu
