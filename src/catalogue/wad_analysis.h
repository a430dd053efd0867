// Analysis of one catalogue entry's WAD file: maps replaced and kinds of resources.
#pragma once

#include <cstdint>

namespace catalogue {

// Analyses entries[index]. With changeDirectory the entry's drive and directory are made current
// for the analysis and left again afterwards.
void analyseWad(std::int16_t index, bool changeDirectory);

} // namespace catalogue
