// Placeholder until this stage is built.
#include "catalogue/wad_search.h"

namespace catalogue {
void searchWadDirectories() {}
}
