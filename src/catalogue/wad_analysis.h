// Analysis of one catalogue entry's WAD file: maps replaced and kinds of resources.
#pragma once

#include <cstdint>

#include "platform/dos.h"

namespace catalogue {

// Analyses entries[index]. With changeDirectory the entry's drive and directory are made current
// for the analysis and left again afterwards.
void analyseWad(std::int16_t index, bool changeDirectory);

// Analyses entries[index] from its file, open already in the current directory; the file is
// closed afterwards, also when the analysis ends the run. False when a file that the search
// opened on its listed type alone (its size unknown) turns out to be no file the search takes:
// no longer a regular file, or under 12 bytes; the entry is then to be dropped.
bool analyseOpenedWad(std::int16_t index, platform::BlockFile& file);

} // namespace catalogue
