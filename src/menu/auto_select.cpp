// Placeholder until this stage is built.
#include "menu/auto_select.h"

namespace menu {
void onAutoSelect(int) {}
}
