// Placeholder until this stage is built.
#include "menu/event_loop.h"

namespace menu {
void runMenu() {}
}
