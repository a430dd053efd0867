// Placeholder until this stage is built.
#include "menu/wad_deletion.h"

namespace menu {
void onDelete() {}
bool confirmDelete(int) { return false; }
}
