// Placeholder until this stage is built.
#include "catalogue/wad_analysis.h"

namespace catalogue {
void analyseWad(std::int16_t, bool) {}
}
