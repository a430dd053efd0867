// The kestrel-play executable: kestrel's menu, then the game.
#include "play/play_flow.h"

int main(int argc, char** argv) {
    play::playMain(argc, argv);
}
