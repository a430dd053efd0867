// The tree of the menu's whole runs: C:\GAMES with KESTREL.CFG, DOOM in C:\DOOM, and three WAD
// files in C:\DOOM\WADS (A1 replaces E2M3, B2 E1M7, C3 E1M2). The start is C:\GAMES.
#pragma once

#include <string>

#include "support/dos_tree.h"
#include "support/wad_builder.h"

namespace menutest {

inline void writeGameTree(const testsupport::DosTree& tree, const char* version = "1.666") {
    tree.write("c/GAMES/KESTREL.CFG", std::string("DOOMDIR C:\\DOOM\nDOOMVERSION ") + version +
                                          "\nWADDIR C:\\DOOM\\WADS\n");
    tree.write("c/DOOM/DOOM.EXE", "MZ");
    testsupport::writeWad(tree.path("c/DOOM/WADS/A1.WAD"), "E2M3 THINGS LINEDEFS");
    testsupport::writeWad(tree.path("c/DOOM/WADS/B2.WAD"), "E1M7 THINGS LINEDEFS");
    testsupport::writeWad(tree.path("c/DOOM/WADS/C3.WAD"), "E1M2 THINGS LINEDEFS");
    tree.startIn("c/GAMES");
}

} // namespace menutest
