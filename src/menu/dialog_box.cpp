// The dialog box over the file list, shared by the deletion and the launch-limits dialogs.
#include "menu/dialog_box.h"

#include <algorithm>
#include <string>

#include "catalogue/catalogue_records.h"
#include "core/launch_settings.h"
#include "menu/input.h"
#include "menu/screen.h"

namespace menu {
namespace {

constexpr int DialogTopRow = 15;
constexpr int DialogBottomRow = 25;
constexpr int FrameTopRow = 16;
constexpr int FrameBottomRow = 24;

constexpr char BoxTopLeft = '\xC9';
constexpr char BoxTopRight = '\xBB';
constexpr char BoxBottomLeft = '\xC8';
constexpr char BoxBottomRight = '\xBC';
constexpr char BoxHorizontal = '\xCD';
constexpr char BoxVertical = '\xBA';

// One frame row: a blank, the left piece, 35 fill characters, the right piece, a blank.
std::string frameRow(char left, char fill, char right) {
    return std::string(1, ' ') + left + std::string(DialogInnerWidth, fill) + right + ' ';
}

void blankDialogRow(int row) {
    printAt(Prefix::None, {row, DialogColumn}, ColourBlank, "%s",
            std::string(DialogWidth, ' ').c_str());
}

// A cursor left on an empty slot goes to the last entry of the page (an empty page keeps slot
// 1, where nothing acts), so that the keys start from an entry, with a mouse or without.
// Without a mouse the cursor is the player's only guide: its entry is drawn highlighted again
// after the repaint of the list; with one, the pointer's cell takes the highlight.
void placeKeyboardCursor() {
    if (entryAtCursor() < 0) {
        const int onPage = catalogue::entryCount - listPage * SlotsPerPage;
        core::menuKept.listCursor = static_cast<std::uint8_t>(std::clamp(onPage, 1, SlotsPerPage));
    }
    if (core::menuKept.mousePresent) {
        return;
    }
    highlightedField = FieldFileList;
    paintListEntry(core::menuKept.listCursor, true);
}

} // namespace

// The catalogue index of the entry at listCursor on the shown page, or -1 when that slot holds
// no entry.
int entryAtCursor() {
    const int slot = core::menuKept.listCursor;
    if (slot < 1 || slot > SlotsPerPage) {
        return -1;
    }
    const int index = listPage * SlotsPerPage + slot - 1;
    return index < catalogue::entryCount ? index : -1;
}

void beginDialog() {
    hidePointer();
    unhighlightField(FieldNone);
    highlightedField = FieldNone;
    mouseState.moved = 1;
}

void drawDialogBox() {
    blankDialogRow(DialogTopRow);
    for (int row = FrameTopRow; row <= FrameBottomRow; ++row) {
        std::string line;
        if (row == FrameTopRow) {
            line = frameRow(BoxTopLeft, BoxHorizontal, BoxTopRight);
        } else if (row == FrameBottomRow) {
            line = frameRow(BoxBottomLeft, BoxHorizontal, BoxBottomRight);
        } else {
            line = frameRow(BoxVertical, ' ', BoxVertical);
        }
        printAt(Prefix::None, {row, DialogColumn}, ColourYellow, "%s", line.c_str());
    }
    blankDialogRow(DialogBottomRow);
}

void printDialogLine(int row, Colour colour, std::string_view text) {
    const std::string line(text.substr(0, DialogInnerWidth));
    printAt(Prefix::None, {row, DialogCentreColumn - static_cast<int>(line.size()) / 2}, colour,
            "%s", line.c_str());
}

std::uint16_t takeDialogKey() {
    while (!keyReady()) {
    }
    const std::uint16_t key = readKey();
    for (int row = FrameTopRow; row <= FrameBottomRow; ++row) {
        blankDialogRow(row);
    }
    return key;
}

void endDialog() {
    paintFileList();
    placeKeyboardCursor();
    showPointer();
}

} // namespace menu
