// The kestrel-play executable: kestrel's menu, then the game.
#include <new>

#include "core/fatal_error.h"
#include "core/messages.h"
#include "play/play_flow.h"

int main(int argc, char** argv) {
    core::installOutOfMemoryHandler();
    try {
        play::playMain(argc, argv);
    } catch (const std::bad_alloc&) {
        core::fatalError(1, "%s", core::msg::OutOfMemory);
    }
}
