// The fixed places of the machine where kestrel-play looks for engines and IWADs, such as
// /usr/games: below a system root that tests can move.
#pragma once

#include <filesystem>

namespace play {

// The directory that stands for / in the fixed places: $KESTREL_PLAY_SYSTEM_ROOT when it is
// set and not empty, else "/". Tests give a tree of their own there, since the machine's
// /usr/games may hold the very engines a test must not find.
std::filesystem::path systemRoot();

// A fixed place (an absolute path such as "/usr/games") below the system root.
std::filesystem::path systemPlace(const char* place);

} // namespace play
