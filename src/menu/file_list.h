// The file-list panel: marking WAD files with mouse or cursor keys, and turning pages.
// Reads menuKept.mousePresent and the catalogue; writes the entries' marks, listPage,
// menuKept.listCursor and highlightedField. Never ends the run; a page turn past either end
// rings the bell on standard output.
#pragma once

#include <cstdint>

#include "menu/input.h"

namespace menu {

// key: 0 for the mouse, or 0x4B00, 0x4D00, 0x4800, 0x5000, 0x3900 (Left, Right, Up, Down, Space).
void onFileList(std::uint16_t key);
void onPrevPage(Trigger trigger);
void onNextPage(Trigger trigger);

// True when slot (1-54) of the shown page holds a catalogue entry.
bool slotHoldsEntry(int slot);

} // namespace menu
