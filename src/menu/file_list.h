// The file-list panel: marking WAD files with mouse or cursor keys, and turning pages.
#pragma once

#include <cstdint>

namespace menu {

// key: 0 for the mouse, or 0x4B00, 0x4D00, 0x4800, 0x5000, 0x3900 (Left, Right, Up, Down, Space).
void onFileList(std::uint16_t key);
void onPrevPage(int byKey);
void onNextPage(int byKey);

// True when slot (1-54) of the shown page holds a catalogue entry.
bool slotHoldsEntry(int slot);

} // namespace menu
