// Placeholder until this stage is built.
#include "menu/file_list.h"

namespace menu {
void onFileList(std::uint16_t) {}
void onPrevPage(int) {}
void onNextPage(int) {}
bool slotHoldsEntry(int) { return false; }
}
