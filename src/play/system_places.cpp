// The fixed places of the machine, below the system root.
#include "play/system_places.h"

#include <cstdlib>

namespace play {

std::filesystem::path systemRoot() {
    const char* root = std::getenv("KESTREL_PLAY_SYSTEM_ROOT");
    return root != nullptr && root[0] != '\0' ? std::filesystem::path(root)
                                              : std::filesystem::path("/");
}

std::filesystem::path systemPlace(const char* place) {
    return systemRoot() / std::filesystem::path(place).relative_path();
}

} // namespace play
