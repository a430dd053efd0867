// The file-list panel: the slot under the pointer or the keyboard cursor, marking WAD files,
// and turning the pages.
#include "menu/file_list.h"

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"
#include "core/text_format.h"
#include "menu/input.h"
#include "menu/layout.h"
#include "menu/screen.h"
#include "platform/process.h"

namespace menu {
namespace {

constexpr std::uint16_t KeyLeft = 0x4B00;
constexpr std::uint16_t KeyRight = 0x4D00;
constexpr std::uint16_t KeyUp = 0x4800;
constexpr std::uint16_t KeyDown = 0x5000;
constexpr std::uint16_t KeySpace = 0x3900;

bool mousePresent() {
    return core::menuKept.mousePresent;
}

// The page that holds the last entry; 0 for an empty catalogue.
int lastPage() {
    return catalogue::entryCount > 0 ? (catalogue::entryCount - 1) / SlotsPerPage : 0;
}

// The last slot that holds an entry on the shown page; 1 on a page without entries.
int lastSlotOfPage() {
    if (listPage < lastPage()) {
        return SlotsPerPage;
    }
    if (listPage == lastPage() && catalogue::entryCount > 0) {
        return (catalogue::entryCount - 1) % SlotsPerPage + 1;
    }
    return 1;
}

int topOfColumn(int slot) {
    return slot - (slot - 1) % SlotsPerColumn;
}
int rowInColumn(int slot) {
    return (slot - 1) % SlotsPerColumn;
}

// The slot of the name under the pointer: 0 off the names, -1 on a place past the last entry.
int slotUnderPointer() {
    int slot = slotAtNameCell(Place{mouseState.row + 1, mouseState.column + 1});
    if (listPage * SlotsPerPage + slot > catalogue::entryCount) {
        slot = -1;
    }
    return slot;
}

// Where a cursor key moves the keyboard cursor k.
int slotAfterKey(std::uint16_t key, int k) {
    switch (key) {
    case KeySpace:
        return k;
    case KeyUp:
        if (rowInColumn(k) > 0) {
            return k - 1;
        }
        return slotHoldsEntry(k + SlotsPerColumn - 1) ? k + SlotsPerColumn - 1 : lastSlotOfPage();
    case KeyDown:
        if (rowInColumn(k) == SlotsPerColumn - 1) {
            return topOfColumn(k);
        }
        return slotHoldsEntry(k + 1) ? k + 1 : topOfColumn(k);
    case KeyLeft:
        if (k > SlotsPerColumn) {
            return k - SlotsPerColumn;
        }
        if (slotHoldsEntry(k + 2 * SlotsPerColumn)) {
            return k + 2 * SlotsPerColumn;
        }
        return slotHoldsEntry(k + SlotsPerColumn) ? k + SlotsPerColumn : k;
    case KeyRight:
        if (k <= 2 * SlotsPerColumn && slotHoldsEntry(k + SlotsPerColumn)) {
            return k + SlotsPerColumn;
        }
        return rowInColumn(k) + 1;
    default:
        return k;
    }
}

void ringBell() {
    platform::writeStandardOutput(core::formatText("%c", 7));
}

// After a page change the cursor's entry on the new page is drawn highlighted, in its mark's
// colour: always without a mouse, and with one while the list holds the highlight (a page key
// or the wheel with the pointer on a name, or after a cursor key).
void showKeyboardCursor() {
    if (!mousePresent() || highlightedField == FieldFileList) {
        paintListEntry(core::menuKept.listCursor, true);
    }
}

// A cursor key or Space, with a mouse or without: the keyboard rules from listCursor (the
// entry the pointer last rested on, else the keyboard cursor's slot), the entry reached drawn
// highlighted. The next move of the pointer takes the highlight back.
void onFileListKey(std::uint16_t key) {
    const int oldSlot = core::menuKept.listCursor;
    hidePointer();
    int slot = slotAfterKey(key, oldSlot);
    if (key != KeySpace) {
        paintListEntry(oldSlot, false);
    }
    // A cursor left on an empty slot by a deletion acts on nothing.
    if (!slotHoldsEntry(slot)) {
        slot = 0;
    }
    if (slot > 0) {
        if (key == KeySpace) {
            catalogue::WadEntry& entry = *catalogue::entries[listPage * SlotsPerPage + slot - 1];
            entry.selected = !entry.selected;
        }
        paintListEntry(slot, true);
        highlightedField = FieldFileList;
        core::menuKept.listCursor = static_cast<std::uint8_t>(slot);
    } else {
        highlightedField = FieldNone;
    }
    showPointer();
}

} // namespace

bool slotHoldsEntry(int slot) {
    return slot >= 1 && slot <= SlotsPerPage &&
           listPage * SlotsPerPage + slot - 1 < catalogue::entryCount;
}

void onFileList(std::uint16_t key) {
    unhighlightField(FieldFileList);
    if (key != 0) {
        onFileListKey(key);
        return;
    }
    const int oldSlot = core::menuKept.listCursor;
    bool pointerHidden = false;
    const int slot = slotUnderPointer();
    // The highlight leaves the entry it was on: the one the pointer left, or the one a cursor
    // key moved it to while the pointer rested.
    if (highlightedField == FieldFileList && (mouseState.moved == 1 || slot != oldSlot)) {
        hidePointer();
        pointerHidden = true;
        paintListEntry(oldSlot, false);
    }

    bool markChanged = false;
    if (slot > 0 && freshClick()) {
        catalogue::WadEntry& entry = *catalogue::entries[listPage * SlotsPerPage + slot - 1];
        entry.selected = !entry.selected;
        markChanged = true;
    }

    if (slot > 0) {
        if (mouseState.moved == 1 || markChanged || slot != oldSlot ||
            highlightedField != FieldFileList) {
            if (!pointerHidden) {
                hidePointer();
                pointerHidden = true;
            }
            paintListEntry(slot, true);
        }
        highlightedField = FieldFileList;
        core::menuKept.listCursor = static_cast<std::uint8_t>(slot);
    } else {
        highlightedField = FieldNone;
    }
    if (pointerHidden) {
        showPointer();
    }
}

void onPrevPage(Trigger trigger) {
    hidePointer();
    if (trigger == Trigger::Pointer) {
        unhighlightField(FieldPage);
    }
    if (freshClick() || trigger == Trigger::Key) {
        if (listPage == 0) {
            ringBell();
        } else {
            --listPage;
            paintFileList();
            showKeyboardCursor();
        }
    }
    if (trigger == Trigger::Pointer) {
        paintPageArrows(1);
        highlightedField = FieldPage;
    }
    showPointer();
}

void onNextPage(Trigger trigger) {
    hidePointer();
    if (trigger == Trigger::Pointer) {
        unhighlightField(FieldPage);
    }
    if (freshClick() || trigger == Trigger::Key) {
        if (listPage >= lastPage()) {
            ringBell();
        } else {
            ++listPage;
            paintFileList();
            // A cursor past the last entry of the new page goes to that entry, with a mouse or
            // without, so that the keys always start from an entry.
            if (!slotHoldsEntry(core::menuKept.listCursor)) {
                core::menuKept.listCursor = static_cast<std::uint8_t>(lastSlotOfPage());
            }
            showKeyboardCursor();
        }
    }
    if (trigger == Trigger::Pointer) {
        paintPageArrows(2);
        highlightedField = FieldPage;
    }
    showPointer();
}

} // namespace menu
